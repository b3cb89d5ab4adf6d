// The piece jump: its timeline (trail, flight, landing), haptics under the vibration
// switch, the wire it breaks, and the delayed recolour of a dead piece.
#include <gtest/gtest.h>

#include "../rules/PuzzleFixture.h"
#include "platform/testing/CaseName.h"

namespace cr::puzzletest {
namespace {

// The tests fly pieces from one red stack of three to a tray slot and read the outcome from the
// piece, the haptics record and the log. Build comes first, then MovePiece, then stepped frames,
// because a jump plays out over later frames and not inside the call. The reveal test skips Build
// and makes a world of its own.
class PieceTest : public ::testing::Test {
 protected:
  // The stack is added before Begin, and the slot is looked up after it. Both stack and slot point
  // into the world, so a second Build invalidates every piece reference taken before it.
  void Build(bool vibration = true) {
    PuzzleWorld::Options o;
    o.vibration = vibration;
    w.reset();  // one engine at a time
    // make_unique would construct the new world before the assignment destroyed the old one, so
    // the reset has to come first.
    w = std::make_unique<PuzzleWorld>(o);
    stack = w->AddStack("Stack", {0, 0, 0}, {Floor(PieceColor::Red, 3)});
    w->Begin();
    slot = &w->Holding(0)->slots[0]->transform();
  }
  // Counts from the bottom of the pile: 2 is the top piece.
  PieceInfo& Piece(size_t i) { return *stack->floors[0].coins[i]; }

  std::unique_ptr<PuzzleWorld> w;
  StackSpawner* stack = nullptr;
  Transform* slot = nullptr;
};

TEST_F(PieceTest, TimelineOfOneJump) {
  Build();
  PieceInfo& p = Piece(2);
  p.MovePiece(*slot, 0.5f, {-90, 0, 0}, {1.3f, 1, 1}, 3);
  EXPECT_TRUE(p.trailRenderer->enabled()) << "the trail is on from the call";
  EXPECT_FALSE(p.isMoving);
  // At 60 frames a second, 29 frames are 0.483 s, one frame short of the delay. The piece joins
  // the slot when the flight starts, not at the call.
  w->Frames(29);
  EXPECT_FALSE(p.isMoving);
  EXPECT_NE(p.transform().parent(), slot);
  w->Frames(1);  // 0.5 s
  EXPECT_TRUE(p.isMoving);
  EXPECT_EQ(p.transform().parent(), slot);
  // Frame 42 is 0.7 s. The flight of 0.2 s has put the piece on the slot, yet isMoving holds
  // through the landing until frame 51.
  w->Frames(12);  // landed at 0.7
  EXPECT_NEAR(glm::distance(p.transform().position(), slot->position()), 0, 1e-4);
  EXPECT_TRUE(p.isMoving);
  w->Frames(8);  // 0.83: still landing
  EXPECT_TRUE(p.isMoving);
  w->Frames(1);  // 0.85: landed
  EXPECT_FALSE(p.isMoving);
  EXPECT_FALSE(p.trailRenderer->enabled());
  EXPECT_NEAR(p.transform().localScale().x, 1.3f, 1e-4);
  // The -90 degrees asked for read back as 270.
  EXPECT_NEAR(p.transform().eulerAngles().x, 270, 1e-2);
}

TEST_F(PieceTest, ZeroDelayStillJumpsOnALaterFrame) {
  Build();
  PieceInfo& p = Piece(2);
  p.MovePiece(*slot, 0, {-90, 0, 0}, {1, 1, 1}, 3);
  EXPECT_FALSE(p.isMoving);
  EXPECT_TRUE(Haptics::Played().empty());
  w->Frames(1);
  EXPECT_TRUE(p.isMoving);
}

struct BatchCase {
  const char* name;
  bool vibration;
  size_t haptics;
};

class PieceBatch : public PieceTest, public ::testing::WithParamInterface<BatchCase> {};

TEST_P(PieceBatch, PlaysOneHapticPerPieceATenthApart) {
  const BatchCase& c = GetParam();
  Build(c.vibration);
  // From the top down: piece 2 jumps at 0 s, piece 1 at 0.1 s and piece 0 at 0.2 s. The checks at
  // 0.02, 0.12 and 0.22 s each fall just after a jump.
  for (int i = 0; i < 3; ++i) Piece(size_t(2 - i)).MovePiece(*slot, 0.1f * float(i), {0, 0, 0}, {1, 1, 1}, 3);
  w->Run(0.02);
  EXPECT_EQ(Haptics::Played().size(), c.haptics ? 1u : 0u);
  w->Run(0.1);
  EXPECT_EQ(Haptics::Played().size(), c.haptics ? 2u : 0u);
  w->Run(0.1);
  EXPECT_EQ(Haptics::Played().size(), c.haptics);
  EXPECT_EQ(w->log.Count("vibrate"), int(c.haptics));
  for (HapticType h : Haptics::Played()) EXPECT_EQ(h, HapticType::LightImpact);
}

INSTANTIATE_TEST_SUITE_P(Switch, PieceBatch,
                         ::testing::Values(BatchCase{"vibration on", true, 3}, BatchCase{"vibration off", false, 0}),
                         test::NameOfCase());

TEST_F(PieceTest, WiredPieceBreaksItsWireOnEveryJump) {
  Build();
  Object* wire = w->engine.world().NewObject("Wire");
  wire->transform().SetPosition({4, 1, 0});
  PieceInfo& wired = Piece(2);
  wired.connectedWire = wire;
  wired.wireBreakEffect = EmptyTemplate("Wire Break");
  PieceInfo& plain = Piece(1);
  auto breaks = [&] {
    int n = 0;
    for (Object* o : w->engine.world().AllObjects()) n += o->name() == "Wire Break";
    return n;
  };
  plain.MovePiece(*slot, 0, {0, 0, 0}, {1, 1, 1}, 3);
  w->Run(0.5);
  EXPECT_EQ(breaks(), 0) << "a piece without a wire breaks none";
  wired.MovePiece(*slot, 0, {0, 0, 0}, {1, 1, 1}, 3);
  w->Run(0.5);
  EXPECT_EQ(breaks(), 1);
  EXPECT_FALSE(wire->IsActiveSelf());
  // The wire is already inactive from the previous jump, so the break effect must not depend on an
  // active wire.
  wired.MovePiece(w->MainTray(0)->slots[0]->transform(), 0, {0, 0, 0}, {1, 1, 1}, 3);
  w->Run(0.5);
  ASSERT_EQ(breaks(), 2) << "the piece keeps its wire and breaks it again";
  for (Object* o : w->engine.world().AllObjects())
    if (o->name() == "Wire Break") {
      EXPECT_EQ(o->transform().position(), Vec3(4, 1, 0));
      EXPECT_EQ(o->transform().parent(), nullptr);
    }
}

TEST_F(PieceTest, RevealShowsTheColourAfterItsDelayAtOnce) {
  PuzzleWorld w;
  StackSpawner* s = w.AddStack("Stack", {0, 0, 0}, {Floor(PieceColor::Cyan, 1, PieceType::Dead)});
  w.Begin();
  PieceInfo& p = *s->floors[0].coins[0];
  p.RevealPieces(0.3f, Palette[6]);
  // 0.28 s and 0.32 s bracket the 0.3 s delay, which leaves no time for a slow fade.
  w.Run(0.28);
  EXPECT_EQ(p.pieceRenderer->material()->GetColor("_BaseColor"), (Color{0.5f, 0.5f, 0.5f, 1}));
  w.Run(0.04);
  EXPECT_EQ(p.pieceRenderer->material()->GetColor("_BaseColor"), Palette[6]);
  EXPECT_EQ(p.trailRenderer->material->GetColor("_Color"), (Color{0.5f, 0.5f, 0.5f, 1})) << "the trail stays grey";
  EXPECT_EQ(p.pieceType, PieceType::Dead);
}

}  // namespace
}  // namespace cr::puzzletest
