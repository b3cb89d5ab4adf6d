// The dead-stack reveal: a move from a stack whose partner shows a dead top floor sends a
// spark there, and the partner's lowest locked floor takes its colour piece by piece.
#include "PuzzleFixture.h"

namespace cr::puzzletest {
namespace {

const Color Grey{0.5f, 0.5f, 0.5f, 1};

Color Shown(const Ref<PieceInfo>& p) { return p->pieceRenderer->material()->GetColor("_BaseColor"); }

FloorData LockedDead(PieceColor c, int n) {
  FloorData f = Floor(c, n, PieceType::Dead);
  f.immovable = true;
  return f;
}

TEST(DeadReveal, LowestLockedFloorTakesItsColourOneByOne) {
  PuzzleWorld w;
  StackSpawner* tapped = w.AddStack("Tapped", {0, 0, 0}, {Floor(PieceColor::Blue, 2)});
  StackSpawner* dead = w.AddStack("Dead", {4, 0, 4}, {LockedDead(PieceColor::Cyan, 3)});
  Object* deadWire = w.engine.world().NewObject("Dead Wire");
  tapped->connectedStack = dead;
  dead->connectedStack = tapped;
  dead->connectedWire = deadWire;
  w.Begin();
  Object& spark = *w.levelManager->electricEffect->object();
  w.Tap(dead);
  EXPECT_EQ(w.levelManager->moveCount, 0) << "a locked floor only shakes";
  w.Run(0.2);  // the spark flies to where the stack stands, so the shake ends first
  w.Tap(tapped);
  EXPECT_EQ(w.Sounds("Reveal"), 1);
  EXPECT_TRUE(spark.IsActiveSelf());
  const std::vector<Ref<PieceInfo>> pieces = dead->floors[0].coins;
  w.Frames(12);  // 0.2 s: the spark dips on its way
  EXPECT_LT(spark.transform().position().y, 0);
  EXPECT_EQ(Shown(pieces[0]), Grey);
  w.Frames(13);  // the jump has ended: the first piece shows its colour
  EXPECT_FALSE(spark.IsActiveSelf());
  EXPECT_EQ(spark.transform().position(), dead->transform().position());
  EXPECT_FALSE(dead->floors[0].immovable);
  EXPECT_EQ(dead->floors[0].pieceType, PieceType::Dead);
  w.Frames(1);
  EXPECT_EQ(Shown(pieces[0]), Palette[6]);
  EXPECT_EQ(Shown(pieces[1]), Grey);
  w.Frames(6);
  EXPECT_EQ(Shown(pieces[1]), Palette[6]);
  w.Run(1);
  EXPECT_EQ(Shown(pieces[2]), Grey) << "only as many pieces as the move took";
  EXPECT_EQ(dead->connectedStack.Get(), nullptr) << "the revealed floor was the top one";
  EXPECT_FALSE(deadWire->IsActiveSelf());
  // Unlocked, it moves whole.
  w.Tap(dead);
  EXPECT_TRUE(dead->floors.empty());
}

TEST(DeadReveal, EveryMoveWhileTheTopIsDeadRevealsTheNextLockedFloor) {
  PuzzleWorld::Options o;
  o.holdingTrays = 3;
  PuzzleWorld w(o);
  StackSpawner* tapped = w.AddStack("Tapped", {0, 0, 0}, {Floor(PieceColor::Blue, 1), Floor(PieceColor::Blue, 2)});
  StackSpawner* dead =
      w.AddStack("Dead", {4, 0, 4}, {LockedDead(PieceColor::Green, 2), LockedDead(PieceColor::Yellow, 2)});
  tapped->connectedStack = dead;
  dead->connectedStack = tapped;
  w.Begin();
  w.Tap(tapped);
  w.Run(1);
  EXPECT_EQ(Shown(dead->floors[0].coins[0]), Palette[2]);
  EXPECT_EQ(Shown(dead->floors[0].coins[1]), Palette[2]);
  EXPECT_FALSE(dead->floors[0].immovable);
  EXPECT_TRUE(dead->floors[1].immovable);
  EXPECT_EQ(dead->connectedStack.Get(), tapped) << "the lowest floor is not the top one";
  w.Tap(tapped);
  w.Run(1);
  EXPECT_EQ(w.Sounds("Reveal"), 2);
  EXPECT_EQ(Shown(dead->floors[1].coins[0]), Palette[5]);
  EXPECT_EQ(Shown(dead->floors[1].coins[1]), Grey) << "the second move took one piece";
  EXPECT_FALSE(dead->floors[1].immovable);
  EXPECT_EQ(dead->connectedStack.Get(), nullptr);
}

TEST(DeadReveal, NoLockedFloorLeftRevealsFloorZero) {
  PuzzleWorld w;
  StackSpawner* tapped = w.AddStack("Tapped", {0, 0, 0}, {Floor(PieceColor::Blue, 1), Floor(PieceColor::Blue, 1)});
  StackSpawner* dead = w.AddStack("Dead", {4, 0, 4}, {Floor(PieceColor::Pink, 1), Floor(PieceColor::Cyan, 1, PieceType::Dead)});
  tapped->connectedStack = dead;
  w.Begin();
  w.Tap(tapped);
  w.Run(1);
  EXPECT_EQ(Shown(dead->floors[1].coins[0]), Grey);
  EXPECT_EQ(Shown(dead->floors[0].coins[0]), Palette[3]);
}

}  // namespace
}  // namespace cr::puzzletest
