// RaceScene: the race strip fixture (tests/race/data/race.scene.json: the shipped strip,
// rival templates and player car, and a RaceManager authored over them) loaded into a
// headless engine, with a clock that steps to times measured from a mark.
#pragma once

#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/Random.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/testing/Harness.h"
#include "race/CarMovement.h"
#include "race/NpcCarInfo.h"
#include "race/RaceManager.h"

namespace cr::racetest {

// Powers of two keep the waits of the runs exact.
constexpr double Frame = 1.0 / 64;

// A headless engine whose clock steps to times measured from a mark.
struct SteppedScene {
  testing::Harness h{CELLRALLY_ASSETS_DIR, Frame};

  // Times below are counted from here.
  void Mark() { frames_ = 0; }
  void RunTo(double seconds) {
    const long target = std::lround(seconds / Frame);
    if (target > frames_) h.Step(int(target - frames_));
    frames_ = std::max(frames_, target);
  }

 private:
  long frames_ = 0;
};

struct RaceScene : SteppedScene {
  RaceManager* race = nullptr;

  // `author` runs after every OnCreate and before the start step, as a scene's
  // authored values would stand.
  explicit RaceScene(const std::function<void(RaceManager&)>& author = {}, uint64_t seed = 7) {
    Random::Seed(seed);
    World& w = h.world();
    auto roots = w.Adopt(ReadSceneFile(CELLRALLY_TEST_DATA_DIR "/race.scene.json", CELLRALLY_ASSETS_DIR), nullptr,
                         w.currentSceneId());
    w.Awaken(roots);
    race = RaceManager::instance();
    if (author) author(*race);
    h.Step();  // the start step
    Mark();
  }

  Vec3 Point(const std::string& name) const { return h.Find("Race/Points/" + name)->transform().position(); }
  Object* Car(int i) const { return race->npcCars.at(size_t(i)).Get(); }
  Transform& PlayerCar() const { return race->playerCar->transform(); }
  CarMovement& Wobble() const { return *race->playerCar->GetComponent<CarMovement>(); }
};

inline void ExpectNear(const Vec3& got, const Vec3& want, const char* what, float eps = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, eps) << what;
  EXPECT_NEAR(got.y, want.y, eps) << what;
  EXPECT_NEAR(got.z, want.z, eps) << what;
}

// A rival stands on the point in one of the two lanes: z offset 0 or 2.
inline void ExpectInALane(const Vec3& got, const Vec3& point, const char* what) {
  EXPECT_NEAR(got.x, point.x, 1e-3f) << what;
  EXPECT_TRUE(std::abs(got.z - point.z) < 1e-3f || std::abs(got.z - point.z - RaceManager::LaneOffset) < 1e-3f)
      << what << ": z " << got.z;
}

}  // namespace cr::racetest
