// The player-row effect: the player's row blanked in place, a floating copy that pops,
// rises while the list scrolls to the player's place and lands in the blank row; on last
// place the copy takes the last slot and pulses.
#include <algorithm>

#include "BoardScene.h"
#include "leaderboard/UiPlacement.h"
#include "platform/testing/CaseName.h"

namespace cr::boardtest {
namespace {

bool Blank(const RankUIData& row) {
  for (Transform* c : row.object()->transform().children())
    if (c->object()->IsActiveSelf()) return false;
  return !row.object()->GetComponent<Image>()->enabled();
}
bool Outlined(const RankUIData& row) { return row.redOutlineImg->object()->IsActiveSelf(); }
float Scale(const RankUIData& row) { return row.object()->transform().localScale().x; }
Vec2 Pivot(const RankUIData& row) { return PivotOnScreen(*row.object()->GetComponent<RectTransform>()); }

struct FlightCase {
  int rank;
  bool outline;
  float scrollY;
};

class FlightTest : public ::testing::TestWithParam<FlightCase> {};

TEST_P(FlightTest, TheFloatingRowRisesAndLandsInTheBlankedRow) {
  const FlightCase c = GetParam();
  BoardScene s;
  s.board->AssignLeaderboardRanks(c.rank, 40);
  RankUIData& slot = s.Row(c.rank - 1);
  RankUIData* floating = s.Floating();
  ASSERT_NE(floating, nullptr);
  EXPECT_TRUE(Blank(slot)) << "blanked in the same call";
  EXPECT_TRUE(slot.object()->IsActiveSelf()) << "the blank row keeps its slot";
  EXPECT_EQ(s.Content().transform().children().back(), &floating->object()->transform());
  EXPECT_TRUE(Same(floating->selectionBg->color, LeaderboardManager::Yellow));
  EXPECT_EQ(floating->positionTxt->text, std::to_string(c.rank));
  EXPECT_EQ(floating->finishTimeTxt->text, "00 : 40");
  EXPECT_EQ(floating->carImage->sprite, s.board->carImages[0]);
  EXPECT_EQ(Outlined(*floating), c.outline);

  s.h.Step();  // laid out
  const bool rowBelow = c.rank < 5;
  const Vec2 below = rowBelow ? Pivot(s.Row(c.rank)) : Vec2(0, 0);
  s.h.RunSeconds(0.5);  // popped, out of the list, not yet rising
  EXPECT_EQ(floating->object()->transform().parent(), &s.board->viewPortTransform->object()->transform());
  EXPECT_NEAR(Scale(*floating), 1.1f, 1e-4f);
  if (rowBelow) {
    EXPECT_NEAR(Pivot(s.Row(c.rank)).y, below.y, 0.01f) << "the rows below keep their places while it flies";
  }

  s.h.RunSeconds(1.0);
  EXPECT_NEAR(s.board->scrollRect->verticalNormalizedPosition(), c.scrollY, 1e-3f);
  EXPECT_EQ(floating->object()->transform().parent(), &slot.object()->transform());
  EXPECT_NEAR(Scale(*floating), 1, 1e-4f);
  EXPECT_NEAR(Pivot(*floating).x, Pivot(slot).x, 0.05f);
  EXPECT_NEAR(Pivot(*floating).y, Pivot(slot).y, 0.05f);
  EXPECT_EQ(Outlined(*floating), c.outline);
}

INSTANTIATE_TEST_SUITE_P(Ranks, FlightTest,
                         ::testing::Values(FlightCase{1, false, 1}, FlightCase{3, false, 0.5f},
                                           FlightCase{4, true, 0.25f}));

// Last place, qualified or not: the blank row leaves the list, the copy takes the last
// slot with the red outline, pulses to 1.1 and back, and the list does not scroll.
struct LastPlaceCase {
  const char* name;
  int places, qualify;
};

class LastPlace : public ::testing::TestWithParam<LastPlaceCase> {};

TEST_P(LastPlace, TheFloatingRowTakesTheLastSlotAndPulses) {
  const LastPlaceCase& c = GetParam();
  BoardScene s([&](BoardScene& b) { b.race->totalPos = c.places; });
  s.race->qualifyPosition = c.qualify;
  const float scrolled = s.board->scrollRect->verticalNormalizedPosition();
  s.board->AssignLeaderboardRanks(c.places, 40);
  RankUIData& slot = s.Row(c.places - 1);
  RankUIData* floating = s.Floating();
  ASSERT_NE(floating, nullptr);
  EXPECT_FALSE(slot.object()->IsActiveSelf());
  EXPECT_TRUE(Blank(slot));
  EXPECT_TRUE(Outlined(*floating));
  float peak = 0;
  for (int frame = 0; frame < 45; ++frame) {
    s.h.Step();
    peak = std::max(peak, Scale(*floating));
  }
  EXPECT_NEAR(peak, 1.1f, 0.005f);
  EXPECT_NEAR(Scale(*floating), 1, 1e-4f);
  EXPECT_EQ(s.Content().transform().children().back(), &floating->object()->transform());
  EXPECT_FLOAT_EQ(s.board->scrollRect->verticalNormalizedPosition(), scrolled);
}

INSTANTIATE_TEST_SUITE_P(Cases, LastPlace, ::testing::Values(LastPlaceCase{"five places qualifying at 3", 5, 3}, LastPlaceCase{"five places qualifying at 5", 5, 5}, LastPlaceCase{"one place", 1, 1}), test::NameOfCase());

// A board on a result panel that is still hidden when the result comes makes its rows
// then, and plays the effect as the panel shows it.
TEST(HiddenBoardTest, ARankingWhileHiddenFillsTheRowsAndPlaysAsThePanelShows) {
  BoardScene s({}, true);
  ASSERT_EQ(LeaderboardManager::instance(), nullptr) << "not created while hidden";
  LeaderboardManager* board = s.h.world().FindComponent<LeaderboardManager>(true);
  ASSERT_NE(board, nullptr);
  s.board = board;
  board->AssignLeaderboardRanks(2, 40);
  ASSERT_EQ(board->ranks.size(), 5u);
  EXPECT_TRUE(Same(s.Row(1).selectionBg->color, LeaderboardManager::Yellow));
  EXPECT_EQ(s.Floating(), nullptr) << "the effect waits for the panel";
  s.h.Find("HUD/Panel")->SetActive(true);
  EXPECT_NE(s.Floating(), nullptr);
  EXPECT_TRUE(Blank(s.Row(1)));
  s.h.Step();
  EXPECT_EQ(board->ranks.size(), 5u) << "the start step makes no second set of rows";
  s.h.RunSeconds(1.5);
  EXPECT_EQ(s.Floating()->object()->transform().parent(), &s.Row(1).object()->transform());
}

}  // namespace
}  // namespace cr::boardtest
