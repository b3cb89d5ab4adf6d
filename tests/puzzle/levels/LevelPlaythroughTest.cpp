// The shipped levels, played headless: every level scene of the build list is won by the
// taps of its playthrough script, every board fills its main trays exactly, and the wrong
// taps of its fail script run it out of holding room.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/input/InputScript.h"
#include "platform/testing/Harness.h"
#include "puzzle/board/StackManager.h"
#include "puzzle/board/StackSpawner.h"
#include "puzzle/rules/LevelManager.h"

namespace cr {
namespace {

const std::string Assets = CELLRALLY_ASSETS_DIR;

// "scenes/levels/level_03.scene.json" -> "scripts/level_03_<ending>.script"
std::string ScriptFor(const std::string& scene, const std::string& ending) {
  const std::string stem = std::filesystem::path(scene).stem().stem().string();
  return "scripts/" + stem + "_" + ending + ".script";
}

std::vector<std::string> BuildList() {
  testing::Harness h{Assets};
  h.LoadBuildList();
  return h.scenes().buildList();
}

// One level scene of the build list, loaded into a headless engine of its own.
class LevelRun {
 public:
  explicit LevelRun(int buildIndex) {
    h.LoadBuildList();
    path = h.scenes().buildList().at(size_t(buildIndex));
    loaded = h.LoadBuildScene(buildIndex) && LevelManager::instance();
    if (!loaded) return;
    LevelManager::instance()->winAction.Subscribe([this] { won = true; });
    LevelManager::instance()->failAction.Subscribe([this] { ++fails; });
    h.Step();  // the start step: stacks build, trays are made
  }

  // Taps the script's stacks at the script's times, counted from now; the first
  // problem, or an empty string.
  std::string PlayTaps(const std::string& script) {
    const InputScript s = InputScript::LoadFile(Assets + "/" + script);
    const double start = h.engine().time().unscaledTime;
    for (const InputStep& step : s.steps) {
      if (step.kind != InputStep::Kind::TapObject) return s.Where(step) + ": a playthrough only taps stacks";
      h.RunUntil([&] { return h.engine().time().unscaledTime >= start + step.at; }, step.at + 1);
      if (!h.TapObject(step.path)) return s.Where(step) + ": no \"" + step.path + "\" on screen";
    }
    return "";
  }

  testing::Harness h{Assets};
  std::string path;
  bool loaded = false;
  bool won = false;
  int fails = 0;
};

TEST(LevelPlaythroughTest, EveryShippedLevelIsWonByItsPlaythrough) {
  const int count = int(BuildList().size());
  ASSERT_GE(count, 5) << "the boot scene and at least four level scenes ship";
  for (int index = 1; index < count; ++index) {
    auto run = std::make_unique<LevelRun>(index);
    SCOPED_TRACE(run->path);
    ASSERT_TRUE(run->loaded);
    EXPECT_EQ(run->PlayTaps(ScriptFor(run->path, "win")), "");
    EXPECT_TRUE(run->h.RunUntil([&] { return run->won; }, 15)) << "the last main tray never left";
    EXPECT_EQ(run->fails, 0);
    EXPECT_TRUE(run->h.log().Contains("level complete"));
  }
}

// A colour with pieces left over, or short of a tray, makes a level that cannot be won
// or that leaves cells behind; the playthroughs would not tell which tray is off.
TEST(LevelPlaythroughTest, EveryBoardFillsItsMainTraysExactly) {
  const int count = int(BuildList().size());
  for (int index = 1; index < count; ++index) {
    LevelRun run(index);
    SCOPED_TRACE(run.path);
    ASSERT_TRUE(run.loaded);
    std::map<int, int> pieces, slots;
    for (const Ref<StackSpawner>& stack : StackManager::instance()->stacks)
      for (const FloorData& floor : stack->floors) pieces[int(floor.coinColor)] += int(floor.coins.size());
    for (const Ref<Tray>& tray : LevelManager::instance()->mainTrays)
      slots[int(tray->trayColor)] += int(tray->slots.size());
    EXPECT_EQ(pieces, slots) << "pieces of each colour against the main tray slots of that colour";
    EXPECT_FALSE(run.h.log().Contains("Number of objects")) << "every stack holds at least two cells";
  }
}

// Every level leaves a real choice: its fail script plays a wrong order that fills the
// holding trays, the level is lost once, and taps no longer reach the board.
TEST(LevelPlaythroughTest, EveryLevelIsLostByFillingItsHoldingTrays) {
  const int count = int(BuildList().size());
  for (int index = 1; index < count; ++index) {
    LevelRun run(index);
    SCOPED_TRACE(run.path);
    ASSERT_TRUE(run.loaded);
    const std::string script = ScriptFor(run.path, "fail");
    ASSERT_TRUE(std::filesystem::exists(Assets + "/" + script)) << script << " ships beside the win";
    EXPECT_EQ(run.PlayTaps(script), "");
    run.h.RunSeconds(1);
    EXPECT_EQ(run.fails, 1);
    EXPECT_FALSE(run.won);
    EXPECT_EQ(run.h.log().Count("Level Fail"), 1);
    for (const Ref<Tray>& tray : LevelManager::instance()->secondaryTrays) EXPECT_FALSE(tray->IsTrayEmpty());

    // A stack that still holds a movable floor keeps it when tapped.
    StackSpawner* stack = nullptr;
    for (const Ref<StackSpawner>& s : StackManager::instance()->stacks)
      if (s && s->object()->IsActiveInHierarchy() && !s->floors.empty() && !s->floors.back().immovable &&
          s->floors.back().coins.front()->object()->IsActiveSelf()) {
        stack = s.Get();
        break;
      }
    ASSERT_NE(stack, nullptr) << "no stack is left to tap";
    const size_t floors = stack->floors.size();
    const size_t pieces = stack->floors.back().coins.size();
    ASSERT_TRUE(run.h.TapObject(stack->object()->Path()));
    run.h.RunSeconds(1);
    EXPECT_EQ(stack->floors.size(), floors);
    EXPECT_EQ(stack->floors.back().coins.size(), pieces);
    EXPECT_EQ(run.fails, 1);
  }
}

}  // namespace
}  // namespace cr
