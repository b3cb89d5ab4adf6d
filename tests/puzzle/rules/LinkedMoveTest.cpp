// Linked floors: the partner floor on top, the fit test against the empty holding trays
// and its two fail timings, the pair moving together, wires, and the linked sink.
#include "PuzzleFixture.h"

namespace cr::puzzletest {
namespace {

// Builds two linked stacks, taps one and checks whether both floors leave together. A linked move
// needs the partner floor on top, an active main tray, and enough slots in the empty holding trays
// for the pieces of both floors. A failed fit loses the level, at once or after a short delay,
// while the other two conditions only cancel the move. Afterwards the emptied tapped stack sinks,
// through its parent or, for a wire stack, by itself.
struct Pair {
  StackSpawner* tapped;
  StackSpawner* partner;
};

// A tapped stack whose top floor links to the partner's floor `partnerFloor`.
Pair MakePair(PuzzleWorld& w, FloorData tappedTop, std::vector<FloorData> partnerFloors, int partnerFloor) {
  tappedTop.isConnected = true;
  // The link is an index into the partner's floors, counted from the bottom, so it names the top
  // floor only when it equals the floor count minus one.
  tappedTop.connectedFloorInt = partnerFloor;
  Pair p;
  p.tapped = w.AddStack("Tapped", {0, 0, 0}, {tappedTop});
  p.partner = w.AddStack("Partner", {4, 0, 0}, partnerFloors);
  // The link runs one way: the partner gets no stack to point back to.
  p.tapped->connectedStack = p.partner;
  return p;
}

TEST(LinkedMove, DoesNotFit) {
  struct Case {
    const char* name;
    PieceColor tapped, partner;
    bool delayed;  // the active tray's colour is on either floor
  };
  const Case cases[] = {
      {"the tapped floor has the tray's colour", PieceColor::Red, PieceColor::Blue, true},
      {"the partner floor has it", PieceColor::Blue, PieceColor::Red, true},
      {"neither has it", PieceColor::Blue, PieceColor::Green, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PuzzleWorld::Options o;
    o.holdingTrays = 3;
    PuzzleWorld w(o);
    Pair p = MakePair(w, Floor(c.tapped, 3), {Floor(c.partner, 4)}, 0);
    w.Begin();
    // Only completely empty trays count in the fit. The two slots left beside the Pink piece would
    // make 8, enough for the 7 pieces, and so would the main tray for the Red floor, yet the pair
    // is refused in all three cases.
    FillSlots(w, *w.Holding(2), 1, PieceColor::Pink);  // 6 slots in empty trays, 7 pieces
    const Vec3 place = p.partner->transform().parent()->position();
    ASSERT_TRUE(w.powerUpButton->interactable);
    w.Tap(p.tapped);
    EXPECT_FALSE(w.levelManager->connectedCanMove);
    EXPECT_FALSE(w.powerUpButton->interactable) << "the lost level takes no extra tray";
    EXPECT_EQ(w.fails, c.delayed ? 0 : 1);
    EXPECT_EQ(w.log.Count("cantmove"), c.delayed ? 1 : 0);
    EXPECT_EQ(Haptics::Played(), std::vector<HapticType>{HapticType::MediumImpact});
    EXPECT_EQ(w.log.Count("vibrate"), 1);
    w.Frames(2);
    EXPECT_NE(p.partner->transform().parent()->position(), place) << "the partner's parent shakes";
    EXPECT_EQ(p.partner->transform().localPosition(), Vec3(4, 0, 0)) << "the partner itself is not shaken";
    w.Frames(12);  // 0.23 s
    EXPECT_EQ(w.fails, c.delayed ? 0 : 1);
    // The delayed loss falls between frame 14 (0.23 s) and frame 16 (0.27 s) after the tap; the
    // other case has lost inside the tap itself.
    w.Frames(2);
    EXPECT_EQ(w.fails, 1);
    EXPECT_EQ(p.tapped->floors[0].coins.size(), 3u) << "nothing moved";
    EXPECT_EQ(w.levelManager->moveCount, 0);
    w.Run(1);
    EXPECT_EQ(w.fails, 1);
  }
}

TEST(LinkedMove, FitsAndMovesAsOne) {
  PuzzleWorld::Options o;
  o.holdingTrays = 3;
  PuzzleWorld w(o);
  // The pair has 4 + 3 = 7 pieces for 9 slots in three empty holding trays, so it fits. The main
  // tray has four slots, which the tapped floor uses up, leaving the partner's three pieces to
  // fill one holding tray.
  Pair p = MakePair(w, Floor(PieceColor::Red, 4), {Floor(PieceColor::Green, 1), Floor(PieceColor::Red, 3)}, 1);
  Object* partnerWire = w.engine.world().NewObject("Partner Wire");
  p.partner->connectedWire = partnerWire;
  w.Begin();
  // The top pieces are taken before the tap because the move removes their floors from both
  // stacks.
  const Ref<PieceInfo> tappedTop = p.tapped->floors[0].coins[3];
  const Ref<PieceInfo> partnerTop = p.partner->floors[1].coins[2];
  w.Tap(p.tapped);
  EXPECT_TRUE(w.Active()->IsTrayFull()) << "the tapped floor books the main tray first";
  EXPECT_EQ(w.Holding(0)->FreeSlotCount(), 0) << "the partner's Red pieces find it full";
  EXPECT_EQ(w.levelManager->moveCount, 1) << "a pair is one move";
  EXPECT_EQ(w.levelManager->selectedStack.Get(), nullptr);
  EXPECT_TRUE(p.tapped->floors.empty());
  ASSERT_EQ(p.partner->floors.size(), 1u);
  EXPECT_FALSE(partnerWire->IsActiveSelf());
  w.Frames(1);
  EXPECT_TRUE(tappedTop->isMoving && partnerTop->isMoving) << "both batches start together";
  EXPECT_TRUE(w.levelManager->connectedCanMove);
  // The tapped stack was emptied by a linked move: its parent sinks, without turning.
  Transform& place = *p.tapped->transform().parent();
  w.Run(0.55);
  EXPECT_FALSE(p.tapped->GetComponent<BoxCollider>()->enabled());
  // About 1.6 s after the tap, the 0.5 s wait and the sinking are both over, so the parent is at
  // its final depth and switched off.
  w.Run(1.05);
  EXPECT_NEAR(place.position().y, -4, 1e-4);
  EXPECT_FALSE(place.object()->IsActiveSelf());
  EXPECT_NEAR(p.tapped->transform().eulerAngles().y, 0, 1e-3);
  EXPECT_TRUE(p.partner->object()->IsActiveSelf()) << "no emptiness test for the partner";
}

TEST(LinkedMove, WireStackEmptiedByALinkedMoveTurnsAndSinksByItself) {
  PuzzleWorld w;
  // Three Red pieces leave one of the main tray's four slots free, so no tray completion mixes
  // with the sinking.
  Pair p = MakePair(w, Floor(PieceColor::Red, 2), {Floor(PieceColor::Red, 1)}, 0);
  p.tapped->stackType = PieceType::Wire;
  w.Begin();
  w.Tap(p.tapped);
  w.Run(1.6);
  EXPECT_FALSE(p.tapped->object()->IsActiveSelf());
  EXPECT_TRUE(p.tapped->transform().parent()->object()->IsActiveSelf());
  EXPECT_NEAR(p.tapped->transform().eulerAngles().y, 180, 1e-2);
}

// The two cases show the order of the tests: a covered partner floor stops the tap before the wire
// is switched off, while a missing main tray stops it only afterwards, with the wire already gone
// and its name logged.
TEST(LinkedMove, TapsThatMoveNothing) {
  struct Case {
    const char* name;
    bool covered;     // the partner floor is not on top
    bool noMainTray;  // a full tray is leaving
    bool shakes;
  };
  const Case cases[] = {
      {"partner floor covered", true, false, true},
      {"no active main tray", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PuzzleWorld w;
    Pair p = MakePair(w, Floor(PieceColor::Red, 2), {Floor(PieceColor::Blue, 1), Floor(PieceColor::Green, 1)},
                      c.covered ? 0 : 1);
    Object* wire = w.engine.world().NewObject("Top Wire");
    p.partner->floors.back().connectedWire = wire;
    w.Begin();
    // Clearing the pointer gives the state between two main trays without playing a completion
    // first.
    if (c.noMainTray) w.levelManager->mainActiveTray = nullptr;
    const Vec3 at = p.tapped->transform().position();
    w.Tap(p.tapped);
    w.Frames(2);
    EXPECT_EQ(p.tapped->transform().position() != at, c.shakes);
    EXPECT_EQ(p.tapped->floors[0].coins.size(), 2u);
    EXPECT_EQ(w.levelManager->moveCount, 0);
    EXPECT_EQ(wire->IsActiveSelf(), c.covered) << "the partner's top wire goes once the tap is past the tests";
    EXPECT_EQ(w.log.Count("Top Wire"), c.covered ? 0 : 1);
    EXPECT_EQ(w.fails, 0);
  }
}

TEST(LinkedMove, WireFloorTakesItsPartnerFromItsOwnField) {
  PuzzleWorld w;
  FloorData top = Floor(PieceColor::Red, 1, PieceType::Wire);
  top.isConnected = true;
  StackSpawner* tapped = w.AddStack("Tapped", {0, 0, 0}, {top});
  StackSpawner* wired = w.AddStack("Wired", {4, 0, 0}, {Floor(PieceColor::Red, 2)});
  StackSpawner* other = w.AddStack("Other", {-4, 0, 0}, {Floor(PieceColor::Blue, 1), Floor(PieceColor::Blue, 1)});
  // The partner is set after both stacks exist, since the floor needs a pointer to the second one.
  tapped->floors[0].connectedFloor = wired;
  // This stack is a decoy: if the tap took its partner from here, the covered floor would stop the
  // move and the count would stay 0.
  tapped->connectedStack = other;  // covered there, but not asked
  w.Begin();
  w.Tap(tapped);
  EXPECT_EQ(w.levelManager->moveCount, 1);
  EXPECT_TRUE(wired->floors.empty());
  // One piece from the tapped floor and two from the wired stack fill three of the four slots,
  // which proves that both floors moved.
  EXPECT_EQ(w.Active()->FreeSlotCount(), 1);
}

}  // namespace
}  // namespace cr::puzzletest
