// The level-fail check after a move, as a table of tray states; what a loss does; and
// that a lost level is not lost again by checks of earlier moves still waiting.
#include "PuzzleFixture.h"

namespace cr::puzzletest {
namespace {

// Fills tray slots directly, runs the fail check as a routine and counts the losses. One test
// starts the check by hand on a table of tray states, another reaches it through a tap, and two
// show that a lost level is counted once. A check without delay gives its result a frame later, so
// a frame must pass before the outcome is tested.
struct Holding {
  int pieces;
  PieceColor color;
  int from = 0;  // first slot filled
};

// `holding` has an entry for each of the three holding trays, and an entry with zero pieces leaves
// its tray empty.
struct FailCase {
  const char* name;
  int mainFilled;  // of 4 slots
  bool lastMainTray;
  bool noTray;     // the move came while no main tray was active
  std::vector<Holding> holding;
  bool fails;
};

// While the main tray has room, only a completely empty holding tray saves the level: counts 3, 1
// and 1 lose although four slots are free. Once it is full the queue decides: Blue follows Red, so
// a Blue piece in a first slot saves the level, while the lone Blue piece in slot 1 does not.
TEST(LevelFail, CheckAfterAMove) {
  const PieceColor g = PieceColor::Green, b = PieceColor::Blue;
  const FailCase cases[] = {
      {"last holding tray empty, the others full", 1, false, false, {{3, g}, {3, g}, {0, g}}, false},
      {"one empty holding tray anywhere, room in the main tray", 1, false, false, {{3, g}, {0, g}, {1, g}}, false},
      {"no empty holding tray, room in the main tray", 1, false, false, {{3, g}, {1, g}, {1, g}}, true},
      {"full main tray, the next tray's colour first in a full holding tray", 4, false, false,
       {{3, g}, {3, b}, {3, g}}, false},
      {"full main tray, the next colour only in a second slot", 4, false, false, {{3, g}, {1, b, 1}, {3, g}}, true},
      {"full main tray, no piece of the next colour", 4, false, false, {{3, g}, {2, g}, {1, g}}, true},
      {"full last main tray", 4, true, false, {{3, g}, {3, g}, {3, g}}, false},
      {"a move while no main tray was active", 1, false, true, {{3, g}, {3, g}, {3, g}}, false},
  };
  for (const FailCase& c : cases) {
    SCOPED_TRACE(c.name);
    PuzzleWorld::Options o;
    o.holdingTrays = 3;
    // With a single main tray there is no next colour to look for, so filling it must not count as
    // a loss.
    if (c.lastMainTray) o.mainTrays = {{TrayColor::Red, 1}};
    PuzzleWorld w(o);
    w.Begin();
    FillSlots(w, *w.Active(), c.mainFilled, PieceColor::Red);
    for (size_t i = 0; i < c.holding.size(); ++i)
      FillSlots(w, *w.Holding(i), c.holding[i].pieces, c.holding[i].color, c.holding[i].from);
    w.levelManager->StartRoutine(
        w.levelManager->CheckForLevelFail(c.noTray ? nullptr : w.levelManager->mainActiveTray, 0));
    EXPECT_EQ(w.fails, 0) << "the check resumes on a later frame, never inside the move";
    w.Frames(1);
    EXPECT_EQ(w.fails, c.fails ? 1 : 0);
    EXPECT_EQ(w.log.Count("Level Fail"), c.fails ? 1 : 0);
    EXPECT_EQ(w.powerUpButton->interactable, !c.fails);
    EXPECT_EQ(w.levelManager->IsInputOn(), !c.fails);
  }
}

// Pink does not match the Red main tray and both holding trays are full, so the tap counts as a
// move but the floor keeps its two pieces.
TEST(LevelFail, MoveWithoutRoomStillCountsAndTheCheckLosesTheLevel) {
  PuzzleWorld w;
  StackSpawner* s = w.AddStack("Stack", {0, 0, 0}, {Floor(PieceColor::Pink, 2)});
  w.Begin();
  FillSlots(w, *w.Holding(0), 3, PieceColor::Green);
  FillSlots(w, *w.Holding(1), 3, PieceColor::Blue);
  w.Tap(s);
  EXPECT_EQ(w.levelManager->moveCount, 1);
  EXPECT_EQ(s->floors[0].coins.size(), 2u);
  w.Frames(1);
  EXPECT_EQ(w.fails, 1);
  // Taps reach the board no more.
  w.Tap(s);
  EXPECT_EQ(w.levelManager->moveCount, 1);
}

TEST(LevelFail, ALostLevelIsNotLostAgain) {
  PuzzleWorld::Options o;
  o.holdingTrays = 3;
  PuzzleWorld w(o);
  w.Begin();
  // Counts 3, 1 and 1 leave no holding tray empty, so each of the three checks would lose the
  // level if it ran alone.
  FillSlots(w, *w.Holding(0), 3, PieceColor::Green);
  FillSlots(w, *w.Holding(1), 1, PieceColor::Green);
  FillSlots(w, *w.Holding(2), 1, PieceColor::Green);
  LevelManager& lm = *w.levelManager;
  // Checks of three moves, waiting when the level is lost.
  lm.StartRoutine(lm.CheckForLevelFail(lm.mainActiveTray, 0));
  lm.StartRoutine(lm.CheckForLevelFail(lm.mainActiveTray, 0.2f));
  lm.StartRoutine(lm.CheckForLevelFail(lm.mainActiveTray, 0.5f));
  w.Run(1);
  EXPECT_EQ(w.fails, 1);
  EXPECT_EQ(w.log.Count("Level Fail"), 1);
  EXPECT_TRUE(lm.IsLevelLost());
}

TEST(LevelFail, CheckAfterALinkedMoveLossSwitchesOffWithoutALossOfItsOwn) {
  PuzzleWorld w;
  w.Begin();
  // With a piece in both holding trays the check would find a loss of its own, so only the earlier
  // loss can keep it quiet.
  FillSlots(w, *w.Holding(0), 1, PieceColor::Green);
  FillSlots(w, *w.Holding(1), 1, PieceColor::Green);
  LevelManager& lm = *w.levelManager;
  lm.DelayAfterFail();  // the delayed branch of a linked pair that did not fit
  EXPECT_EQ(w.fails, 1);
  EXPECT_FALSE(w.powerUpButton->interactable) << "every loss switches the power-up off";
  lm.StartRoutine(lm.CheckForLevelFail(lm.mainActiveTray, 0));
  w.Frames(1);
  EXPECT_EQ(w.fails, 1);
  EXPECT_EQ(w.log.Count("Level Fail"), 0);
  EXPECT_FALSE(w.powerUpButton->interactable);
  EXPECT_FALSE(lm.IsInputOn());
}

}  // namespace
}  // namespace cr::puzzletest
