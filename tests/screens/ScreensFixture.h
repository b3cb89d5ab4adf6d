// What the screens tests share: a headless engine on the shipped assets, a fresh store
// and SDK, the boot scene or a level scene started, and short ways to the screens' parts.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "leaderboard/LeaderboardManager.h"
#include "platform/loop/Time.h"
#include "platform/scene/Object.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/Sdk.h"
#include "platform/store/Prefs.h"
#include "platform/testing/CaseName.h"
#include "platform/testing/Harness.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/UiParticleEffect.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "puzzle/clock/Timer.h"
#include "puzzle/rules/LevelManager.h"
#include "race/RaceManager.h"
#include "screens/ResultsBoard.h"
#include "screens/SettingsManager.h"
#include "screens/UiManager.h"
#include "shell/GameManager.h"

namespace cr::test {

// Stands in for the leaderboard: keeps every ranking the result panel asks for.
class RecordingBoard : public Component, public ResultsBoard {
 public:
  std::vector<std::pair<int, float>> calls;
  void AssignLeaderboardRanks(int rank, float finishTime) override { calls.emplace_back(rank, finishTime); }
};

inline const std::string Hud = "Level/HUD/";

class ScreensTest : public ::testing::Test {
 protected:

  // The game as it boots: the boot scene, then the level its counter names.
  void Boot() {
    h.LoadBuildList();
    ASSERT_TRUE(h.LoadBuildScene(0));
    Sdk::RaiseInitialized();
    h.Step(2);  // the load at the end of the first frame, the start steps in the next
    ASSERT_NE(UiManager::instance(), nullptr);
  }
  // A level scene loaded as the game would, after the boot scene (its GameManager at
  // level 0 and its AudioManager stay); `beforeStart` runs after every creation step and
  // before the start steps.
  template <class F = void (*)()>
  void LoadLevel(int index = 1, F beforeStart = [] {}) {
    h.LoadBuildList();
    ASSERT_TRUE(h.LoadBuildScene(0));
    ASSERT_TRUE(h.LoadBuildScene(index));
    ASSERT_NE(UiManager::instance(), nullptr);
    beforeStart();
    h.Step();
  }
  // Replaces the scene's results board by one that records what it is told.
  RecordingBoard& AddBoard() {
    if (auto* real = h.world().FindComponent<LeaderboardManager>(true)) Object::Destroy(real->object());
    return *h.world().NewObject("Board Stand-in")->AddComponent<RecordingBoard>();
  }

  UiManager& ui() { return *UiManager::instance(); }
  LevelManager& level() { return *LevelManager::instance(); }
  RaceManager& race() { return *RaceManager::instance(); }
  Timer& timer() { return *Timer::instance(); }
  SettingsManager& settings() { return *ui().settingsManager; }
  int SortingOrder() { return ui().GetComponent<Canvas>()->sortingOrder; }
  bool Shows(const std::string& hudPath) {
    Object* o = h.Find(Hud + hudPath);
    EXPECT_NE(o, nullptr) << hudPath;
    return o && o->IsActiveInHierarchy();
  }
  int Events(MissionEventKind kind) const {
    int n = 0;
    for (const MissionEvent& e : Analytics::Sent()) n += e.kind == kind;
    return n;
  }
  // Steps until `done`, for at most `seconds` of game time; the time it took.
  double SecondsUntil(const std::function<bool()>& done, double seconds) {
    const double start = Time::time();
    EXPECT_TRUE(h.RunUntil(done, seconds));
    return Time::time() - start;
  }

  testing::Harness h{CELLRALLY_ASSETS_DIR};
};

}  // namespace cr::test
