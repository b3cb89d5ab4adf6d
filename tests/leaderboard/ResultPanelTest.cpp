// The board on a shipped level's result panel: the win sequence ranks it while the panel
// is still hidden, and the player's row flies into place once the panel shows.
#include <gtest/gtest.h>

#include <string>

#include "leaderboard/LeaderboardManager.h"
#include "leaderboard/RankUIData.h"
#include "platform/scene/Object.h"
#include "platform/scene/Template.h"
#include "platform/testing/Harness.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "puzzle/clock/Timer.h"
#include "puzzle/rules/LevelManager.h"
#include "race/RaceManager.h"
#include "screens/UiManager.h"

namespace cr {
namespace {

// Plays a win on a built level through to the shown result panel. SetUp loads the first two build
// scenes and puts the board template under the hidden panel; the test then sets the place and
// time, raises the win action and runs until the panel is active. The rows are read at that
// moment, and again once the player's row has had time to land. `board` points into the harness's
// world and is not owned.
class ResultPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.LoadBuildList();
    ASSERT_TRUE(h.LoadBuildScene(0));
    ASSERT_TRUE(h.LoadBuildScene(1));
    Object* room = h.Find("Level/HUD/Result Panel/Card/Leaderboard");
    ASSERT_NE(room, nullptr);
    ASSERT_FALSE(room->IsActiveInHierarchy());
    Instantiate(*Template::LoadFromFile(CELLRALLY_ASSETS_DIR "/templates/leaderboard/leaderboard.json"),
                &room->transform());
    h.Step();
    // The search includes inactive objects, because a board under a hidden panel has not yet set
    // its instance.
    board = h.world().FindComponent<LeaderboardManager>(true);
    ASSERT_NE(board, nullptr);
  }

  testing::Harness h{CELLRALLY_ASSETS_DIR};
  LeaderboardManager* board = nullptr;
};

TEST_F(ResultPanelTest, AQualifiedWinFillsTheHiddenBoardAndThePlayersRowLandsAsItShows) {
  RaceManager& race = *RaceManager::instance();
  race.playerPos = race.finalPlayerPos = 2;
  Timer::instance()->timeRemaining = 41;
  LevelManager::instance()->winAction.Raise();
  ASSERT_TRUE(h.RunUntil([&] { return h.Find("Level/HUD/Result Panel")->IsActiveInHierarchy(); }, 4));

  ASSERT_EQ(int(board->ranks.size()), race.totalPos);
  const RankUIData& player = *board->ranks[1];
  EXPECT_EQ(player.finishTimeTxt->text, "00 : 41");
  EXPECT_EQ(player.selectionBg->color, LeaderboardManager::Yellow);
  EXPECT_FALSE(player.object()->GetComponent<Image>()->enabled()) << "blanked for the floating row";
  const std::string ahead = board->ranks[0]->finishTimeTxt->text;
  // 41 s less 1 to 3 s lies between 38 and 40 s, and texts of equal width compare in the same
  // order as their times.
  EXPECT_TRUE(ahead >= "00 : 38" && ahead <= "00 : 40") << ahead << ": one place ahead is 1 to 3 s faster";

  h.RunSeconds(1.5);
  ASSERT_EQ(player.object()->transform().children().size(), 9u) << "the template's eight parts and the landed row";
  // The floating row is moved under the player's row last, so it is the final child.
  const Object* landed = player.object()->transform().children().back()->object();
  EXPECT_TRUE(landed->IsActiveInHierarchy());
  EXPECT_EQ(landed->GetComponent<RankUIData>()->positionTxt->text, "2");
}

}  // namespace
}  // namespace cr
