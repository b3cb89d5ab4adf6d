// The race as the shipped level scenes author it: every field set, the rivals spawned,
// and the road theme each build index takes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/Animator.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"
#include "platform/testing/Harness.h"
#include "race/CarMovement.h"
#include "race/RaceManager.h"

namespace cr {
namespace {

TEST(RaceLevels, EachLevelRacesItsRivalsOnTheRoadOfItsBuildIndex) {
  const std::pair<int, const char*> cases[] = {
      {1, "materials/race_road_city.png"},   {3, "materials/race_road_city.png"},
      {4, "materials/race_road_desert.png"}, {7, "materials/race_road_desert.png"},
      {8, "materials/race_road_night.png"},  {10, "materials/race_road_night.png"},
  };
  for (auto [buildIndex, road] : cases) {
    SCOPED_TRACE(buildIndex);
    testing::Harness h;
    h.LoadBuildList();
    ASSERT_TRUE(h.LoadBuildScene(buildIndex));
    h.Step();
    RaceManager* race = RaceManager::instance();
    ASSERT_NE(race, nullptr);
    EXPECT_EQ(race->npcCars.size(), size_t(race->totalPos));
    for (const Ref<Object>& car : race->npcCars) EXPECT_FALSE(car->IsActiveSelf());
    for (Transform* tile : race->roadAnimator->transform().children())
      EXPECT_EQ(tile->object()->GetComponent<Renderer>()->material()->GetTexture("_BaseMap"), road);
    EXPECT_EQ(h.log().Errors(), std::vector<std::string>{});
  }
}

// How far a car's meshes reach along z on either side of its position.
std::pair<float, float> ZReach(Object& car) {
  float lo = 0, hi = 0;
  const float at = car.transform().position().z;
  std::vector<Transform*> open{&car.transform()};
  while (!open.empty()) {
    Transform* t = open.back();
    open.pop_back();
    for (Transform* child : t->children()) open.push_back(child);
    const Renderer* r = t->object()->GetComponent<Renderer>();
    if (!r) continue;
    for (int corner = 0; corner < 8; ++corner) {
      const Vec3 local = r->size * 0.5f * Vec3(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
      const float z = t->TransformPoint(local).z - at;
      lo = std::min(lo, z);
      hi = std::max(hi, z);
    }
  }
  return {lo, hi};
}

// Rivals pass the player at full speed: their lanes (the slot ahead and 2 beyond it) must
// lie clear of the player's own lane, its idle drift included, and beyond the 4.5 line,
// so that a boost always swerves the player away from them.
TEST(RaceLevels, RivalLanesLeaveThePlayersLaneClear) {
  testing::Harness h;
  h.LoadBuildList();
  ASSERT_TRUE(h.LoadBuildScene(1));
  h.Step();
  RaceManager* race = RaceManager::instance();
  ASSERT_NE(race, nullptr);
  const float lane = race->carMidPos->position().z;
  const float player = race->playerCarStartPos->position().z;
  EXPECT_GT(lane, 4.5f) << "the near rival lane counts as the far one for the swerve";
  EXPECT_LT(player, 4.5f);
  const CarMovement* drift = race->playerCar->GetComponent<CarMovement>();
  ASSERT_NE(drift, nullptr);
  const float playerReach = player + ZReach(*race->playerCar).second + std::abs(drift->movementPos.z);
  for (const Ref<Object>& car : race->npcCars) {
    const float rivalReach = lane + ZReach(*car).first;
    EXPECT_LT(playerReach, rivalReach) << car->name() << " would brush the player's car";
  }
}

}  // namespace
}  // namespace cr
