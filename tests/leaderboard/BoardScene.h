// BoardScene: the results board fixture (tests/leaderboard/data/board.scene.json: a race
// of five places with unseen rivals, and the shipped board template in a small panel that
// scrolls) loaded into a headless engine and started.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "leaderboard/LeaderboardManager.h"
#include "leaderboard/RankUIData.h"
#include "platform/core/Random.h"
#include "platform/scene/Object.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/World.h"
#include "platform/testing/Harness.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "race/NpcCarInfo.h"
#include "race/RaceManager.h"

namespace cr::boardtest {

constexpr double Frame = 1.0 / 64;

inline bool Same(const Color& a, const Color& b) {
  return std::abs(a.r - b.r) < 1e-5f && std::abs(a.g - b.g) < 1e-5f && std::abs(a.b - b.b) < 1e-5f &&
         std::abs(a.a - b.a) < 1e-5f;
}

struct BoardScene {
  testing::Harness h{CELLRALLY_ASSETS_DIR, Frame};
  RaceManager* race = nullptr;
  LeaderboardManager* board = nullptr;

  // `author` runs after every OnCreate and before the start steps; with `hidden` the
  // board's panel starts inactive, as on a result panel not yet shown.
  explicit BoardScene(const std::function<void(BoardScene&)>& author = {}, bool hidden = false, uint64_t seed = 5) {
    Random::Seed(seed);
    World& w = h.world();
    auto roots = w.Adopt(ReadSceneFile(CELLRALLY_TEST_DATA_DIR "/board.scene.json", CELLRALLY_ASSETS_DIR), nullptr,
                         w.currentSceneId());
    if (hidden) h.Find("HUD/Panel")->SetActive(false);
    w.Awaken(roots);
    race = RaceManager::instance();
    board = LeaderboardManager::instance();
    if (author) author(*this);
    h.Step();  // the start steps
    if (race) race->qualifyPosition = 3;  // five places would make it 4
  }

  RankUIData& Row(int i) const { return *board->ranks.at(size_t(i)); }
  NpcCarInfo& Car(int i) const { return *race->npcCars.at(size_t(i))->GetComponent<NpcCarInfo>(); }
  Object& Content() const { return *board->scrollViewContent->object(); }
  // The floating row: the row made after the list's own rows.
  RankUIData* Floating() {
    for (RankUIData* r : h.world().FindComponents<RankUIData>(true)) {
      bool own = false;
      for (const Ref<RankUIData>& row : board->ranks) own = own || row.Get() == r;
      if (!own) return r;
    }
    return nullptr;
  }
};

}  // namespace cr::boardtest
