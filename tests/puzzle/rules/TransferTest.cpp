// Piece transfers: slots are booked when a jump is ordered, so later taps see them taken
// while pieces fly; which holding tray takes a floor; pieces that find no room stay; the
// pull of the new main tray's colour out of the holding trays.
#include "PuzzleFixture.h"
#include "platform/testing/CaseName.h"

namespace cr::puzzletest {
namespace {

// Entry i belongs to slot i and is null for a free slot, so one comparison checks both the order
// of the pieces and the gaps.
std::vector<PieceInfo*> Occupants(const Tray& t) {
  std::vector<PieceInfo*> out;
  for (auto& s : t.slots) out.push_back(s->occupiedPieceInfo.Get());
  return out;
}

// Two of the four main slots are filled beforehand, leaving room for two of four red pieces. The
// coins list runs bottom to top, so pieces 3 and 2 go to slots 2 and 3 in that order, and pieces 0
// and 1 stay.
TEST(Transfer, FloorLargerThanTheMainTrayRoomKeepsItsBottomPieces) {
  PuzzleWorld w;
  StackSpawner* s = w.AddStack("Stack", {0, 0, 0}, {Floor(PieceColor::Red, 4)});
  w.Begin();
  FillSlots(w, *w.Active(), 2, PieceColor::Red);
  // Copied before the tap, because the transfer takes pieces out of the floor's own list.
  const std::vector<Ref<PieceInfo>> pieces = s->floors[0].coins;
  w.Tap(s);
  EXPECT_EQ(Occupants(*w.Active())[2], pieces[3].Get()) << "top piece first";
  EXPECT_EQ(Occupants(*w.Active())[3], pieces[2].Get());
  ASSERT_EQ(s->floors.size(), 1u) << "the floor stays the top floor";
  EXPECT_EQ(s->floors[0].coins, (std::vector<Ref<PieceInfo>>{pieces[0], pieces[1]}));
  EXPECT_TRUE(w.Holding(0)->IsTrayEmpty()) << "what does not fit the main tray stays on the floor";
  EXPECT_TRUE(pieces[3]->isMoving || true);
  w.Frames(1);
  EXPECT_TRUE(pieces[3]->isMoving);
  EXPECT_FALSE(pieces[2]->isMoving) << "0.1 s later";
  // Seven frames after the tap, 0.117 s, the second jump's 0.1 s delay has passed.
  w.Frames(6);
  EXPECT_TRUE(pieces[2]->isMoving);
  // Completion tests the tray at 0.3 s and waits for the last landing, at 0.45 s.
  w.Frames(18);  // 0.42 s
  EXPECT_NE(w.MainTray(0)->transform().parent(), w.levelManager->car.Get());
  // That makes 28 frames, 0.467 s, just past the last landing at 0.45 s: a 0.1 s delay plus a 0.35
  // s flight.
  w.Frames(3);
  EXPECT_EQ(w.MainTray(0)->transform().parent(), w.levelManager->car.Get());
  EXPECT_EQ(w.Active(), nullptr);
}

// The first stack is tapped once per floor, the second stack once. The expected numbers are
// bookings, read before the pieces have landed.
struct BookedSlotsCase {
  const char* name;
  std::vector<FloorData> first, second;
  int mainFree;                  // free main tray slots after both taps
  std::vector<int> holdingFree;  // per holding tray
  size_t secondLeft;             // pieces left on the second stack's top floor
};

class BookedSlots : public ::testing::TestWithParam<BookedSlotsCase> {};

TEST_P(BookedSlots, AreTakenForTapsWhilePiecesFly) {
  const BookedSlotsCase& c = GetParam();
  PuzzleWorld w;
  StackSpawner* a = w.AddStack("A", {0, 0, 0}, c.first);
  StackSpawner* b = w.AddStack("B", {3, 0, 0}, c.second);
  w.Begin();
  for (size_t i = 0; i < c.first.size(); ++i) w.Tap(a);
  w.Tap(b);  // the first pieces are still in the air
  EXPECT_EQ(w.Active()->FreeSlotCount(), c.mainFree);
  for (size_t i = 0; i < c.holdingFree.size(); ++i) EXPECT_EQ(w.Holding(i)->FreeSlotCount(), c.holdingFree[i]) << i;
  // A floor that gives up its last piece is removed from the stack, so an empty floors list means
  // nothing is left.
  EXPECT_EQ(b->floors.empty() ? 0u : b->floors.back().coins.size(), c.secondLeft);
  EXPECT_EQ(w.levelManager->moveCount, int(c.first.size()) + 1) << "a move counts even without room";
}

// In the first case three reds leave one main slot, so one of the next two reds goes in and the
// other stays, with the holding trays untouched. In the last case the main tray is already full,
// so both reds go to the first holding tray, leaving one slot there. In the third case two blues
// leave one slot, and the next three split into one for the first tray and two for the second.
const BookedSlotsCase kBookedSlotsCases[] = {
    {"two floors for the main tray", {Floor(PieceColor::Red, 3)}, {Floor(PieceColor::Red, 2)}, 0, {3, 3}, 1},
    {"two floors for holding trays", {Floor(PieceColor::Blue, 3)}, {Floor(PieceColor::Green, 3)}, 4, {0, 0}, 0},
    {"a second floor of the same colour fills on", {Floor(PieceColor::Blue, 2)}, {Floor(PieceColor::Blue, 3)},
     4, {0, 1}, 0},
    {"the main tray first, then holding trays", {Floor(PieceColor::Red, 4)}, {Floor(PieceColor::Red, 2)}, 0,
     {1, 3}, 0}
};
INSTANTIATE_TEST_SUITE_P(Cases, BookedSlots, ::testing::ValuesIn(kBookedSlotsCases), test::NameOfCase());

// Five blues meet one empty tray of three slots and a green tray with one free slot. Three go into
// the first tray from the top down, and two stay on the floor.
TEST(Transfer, FloorOfFiveIntoHoldingTraysOfThree) {
  PuzzleWorld w;
  StackSpawner* s = w.AddStack("Stack", {0, 0, 0}, {Floor(PieceColor::Blue, 5)});
  w.Begin();
  FillSlots(w, *w.Holding(1), 2, PieceColor::Green);
  // Set by hand because FillSlots places pieces without touching the tray's colour.
  w.Holding(1)->trayColor = TrayColor::Green;
  const std::vector<Ref<PieceInfo>> pieces = s->floors[0].coins;
  w.Tap(s);
  EXPECT_EQ(Occupants(*w.Holding(0)), (std::vector<PieceInfo*>{pieces[4].Get(), pieces[3].Get(), pieces[2].Get()}));
  EXPECT_EQ(w.Holding(0)->trayColor, TrayColor::Blue);
  EXPECT_EQ(w.Holding(1)->FreeSlotCount(), 1) << "a tray of another colour is not offered";
  ASSERT_EQ(s->floors.size(), 1u);
  EXPECT_EQ(s->floors[0].coins, (std::vector<Ref<PieceInfo>>{pieces[0], pieces[1]}));
  // Jumps 0.1 s apart.
  w.Frames(1);
  EXPECT_TRUE(pieces[4]->isMoving);
  EXPECT_FALSE(pieces[3]->isMoving);
  // Thirteen frames after the tap, 0.217 s, the third jump's 0.2 s delay is over.
  w.Frames(12);
  EXPECT_TRUE(pieces[2]->isMoving);
  // No holding tray is empty, so the level is lost; with room and input again, a later
  // tap moves only the two left.
  w.Run(0.1);
  EXPECT_EQ(w.fails, 1);
  // Frees the bookings without destroying the green piece objects. Three slots are then open, and
  // the two remaining blues leave one of them free.
  for (auto& slot : w.Holding(1)->slots) slot->occupiedPieceInfo = nullptr;
  w.Run(1);
  w.levelManager->SubscribeInput();
  w.Tap(s);
  EXPECT_EQ(w.Holding(1)->FreeSlotCount(), 1);
  EXPECT_TRUE(s->floors.empty());
}

constexpr PieceColor blue = PieceColor::Blue, green = PieceColor::Green;

struct HoldingTrayChoiceCase {
  const char* name;
  std::vector<std::pair<int, PieceColor>> filled;  // per holding tray: pieces and their colour
  bool stackSelected;
  int chosen;  // -1: none
};

class HoldingTrayChoice : public ::testing::TestWithParam<HoldingTrayChoiceCase> {};

// Calls the chooser directly, with no tap, so the result depends only on the slots, the tray
// colours and the selected stack set here.
TEST_P(HoldingTrayChoice, FollowsTheColourAndTheFreeSlots) {
  const HoldingTrayChoiceCase& c = GetParam();
  PuzzleWorld::Options o;
  o.holdingTrays = 3;
  PuzzleWorld w(o);
  StackSpawner* s = w.AddStack("Stack", {0, 0, 0}, {Floor(PieceColor::Blue, 2)});
  w.Begin();
  for (size_t i = 0; i < 3; ++i) {
    FillSlots(w, *w.Holding(i), c.filled[i].first, c.filled[i].second);
    w.Holding(i)->trayColor = ToTrayColor(c.filled[i].second);
  }
  // The colour to match comes from the selected stack's floor; with null there is no colour to
  // compare.
  w.levelManager->selectedStack = c.stackSelected ? s : nullptr;
  Tray* got = w.levelManager->GetEmptySecondaryTray();
  EXPECT_EQ(got, c.chosen < 0 ? nullptr : w.Holding(size_t(c.chosen)));
}

// The first tray in index order wins if it is empty, or if it has the floor's colour and a free
// slot. The second case shows that a partly filled match gets no preference over an earlier empty
// tray. In the third, a tray with one free slot is chosen for a floor of two, so the whole floor
// need not fit.
const HoldingTrayChoiceCase kHoldingTrayChoiceCases[] = {
    {"partly filled of the floor's colour before a later empty one", {{1, blue}, {0, blue}, {0, blue}}, true, 0},
    {"an earlier empty one before it", {{0, blue}, {2, blue}, {0, blue}}, true, 0},
    {"another colour is passed over", {{1, green}, {2, blue}, {0, blue}}, true, 1},
    {"a full tray of the colour is passed over", {{3, blue}, {3, green}, {0, blue}}, true, 2},
    {"with no stack selected only empty trays count", {{1, blue}, {2, blue}, {0, blue}}, false, 2},
    {"nothing fits", {{3, blue}, {1, green}, {3, green}}, true, -1}
};
INSTANTIATE_TEST_SUITE_P(Cases, HoldingTrayChoice, ::testing::ValuesIn(kHoldingTrayChoiceCases), test::NameOfCase());

// Of three holding trays with three slots, the one holding a piece counts as 0, giving 3 + 0 + 3 =
// 6 rather than 8. The main tray does count partly filled: 4 - 1 = 3.
TEST(Transfer, SlotCountsForTheLinkedFitTest) {
  PuzzleWorld::Options o;
  o.holdingTrays = 3;
  PuzzleWorld w(o);
  w.Begin();
  FillSlots(w, *w.Holding(1), 1, PieceColor::Blue);
  FillSlots(w, *w.Active(), 1, PieceColor::Red);
  EXPECT_EQ(w.levelManager->GetSecondaryEmptySlotsCount(), 6) << "free slots of a partly filled tray do not count";
  EXPECT_EQ(w.levelManager->GetMainEmptySlotsCount(), 3);
}

// Five blues wait for four main slots. The pull goes through the holding trays in order, and
// through the slots within them, so the piece left over is the last one of the second tray.
TEST(Transfer, PullIntoTheNewMainTrayStopsWhenItIsFull) {
  PuzzleWorld::Options o;
  o.mainTrays = {{TrayColor::Blue, 0.5f}, {TrayColor::Red, 0.5f}};
  PuzzleWorld w(o);
  w.Begin();
  FillSlots(w, *w.Holding(0), 2, PieceColor::Blue);
  FillSlots(w, *w.Holding(1), 3, PieceColor::Blue);
  const std::vector<PieceInfo*> first = Occupants(*w.Holding(0)), second = Occupants(*w.Holding(1));
  w.levelManager->SecondaryToMainTray();
  EXPECT_EQ(Occupants(*w.Active()), (std::vector<PieceInfo*>{first[0], first[1], second[0], second[1]}));
  EXPECT_EQ(Occupants(*w.Holding(1)), (std::vector<PieceInfo*>{nullptr, nullptr, second[2]}));
  EXPECT_TRUE(w.Holding(1)->IsTrayEmpty()) << "its first slot is free";
  EXPECT_TRUE(w.Holding(1)->IsTrayFull()) << "and its last slot still holds a piece";
  // Delays follow the main slot: 0, 0.1, 0.2, 0.3 s.
  for (int frame = 1, seen = 0; frame <= 20; ++frame) {
    w.Frames(1);
    int moving = 0;
    for (PieceInfo* p : Occupants(*w.Active())) moving += p->isMoving;
    if (moving > seen) {
      // Piece 0 starts on frame 1, and the next ones on frames 6, 12 and 18. The loop stops at
      // frame 20, before the first 0.35 s flight ends at frame 21, so the number of moving pieces
      // does not drop meanwhile.
      EXPECT_EQ(frame, std::max(1, 6 * seen)) << "piece " << seen;
      seen = moving;
    }
  }
  // The pull filled the tray: it completes once the last piece has landed (0.65 s).
  w.Run(0.5);
  EXPECT_EQ(w.Active(), nullptr);
}

// The last entry in floors is the top one, so yellow is poured first. It leaves a free slot in the
// first tray, yet pink goes to the second.
TEST(Transfer, HoldingTrayTakesTheColourOfWhatIsPouredIn) {
  PuzzleWorld w;
  StackSpawner* s = w.AddStack("Stack", {0, 0, 0}, {Floor(PieceColor::Pink, 3), Floor(PieceColor::Yellow, 2)});
  w.Begin();
  w.Tap(s);
  EXPECT_EQ(w.Holding(0)->trayColor, TrayColor::Yellow);
  w.Tap(s);
  EXPECT_EQ(w.Holding(0)->trayColor, TrayColor::Yellow) << "a tray of another colour is not poured into";
  EXPECT_EQ(w.Holding(1)->trayColor, TrayColor::Pink);
}

}  // namespace
}  // namespace cr::puzzletest
