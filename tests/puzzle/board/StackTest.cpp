// Stacks: floors and pieces built from the authored floors, the stand and collider sized
// to the pile, hidden and dead pieces, wires of a wired stand, and the front cover.
#include <gtest/gtest.h>

#include "../rules/PuzzleFixture.h"
#include "platform/render/Renderer.h"
#include "puzzle/board/DoubleBattery.h"
#include "platform/testing/CaseName.h"

namespace cr::puzzletest {
namespace {

// The tests author floors, let the world build them, and compare the resulting objects with worked
// numbers. AddStack takes the floors and Begin builds the pieces, so whatever the build depends
// on, such as the palette, showCoinsOnStart or the battery, is set between those two calls. Piece
// heights are gathered floor by floor from the bottom, which lets one flat list describe a whole
// pile. The front cover test goes on from a built board and follows the fade over time.
std::vector<float> PieceHeights(StackSpawner& s) {
  std::vector<float> out;
  for (FloorData& f : s.floors)
    for (auto& p : f.coins) out.push_back(p->transform().position().y);
  return out;
}

struct StackHeightsCase {
  const char* name;
  std::vector<int> floors;  // coinCount per floor
  float standScale;
  bool warnsFewPieces;
  // With fewer than two pieces the box is left as authored, so these cases expect height 1 and
  // centre 0.
  float colliderHeight;  // 1: the authored box
  float colliderCenterY;
};

class StackHeights : public ::testing::TestWithParam<StackHeightsCase> {};

TEST_P(StackHeights, StandAndCollider) {
  const StackHeightsCase& c = GetParam();
  PuzzleWorld w;
  std::vector<FloorData> floors;
  for (int n : c.floors) floors.push_back(Floor(PieceColor::Red, n));
  StackSpawner* s = w.AddStack("Stack", {3, 0, 2}, floors);
  w.Begin();
  EXPECT_NEAR(s->mainCellStand->transform().localScale().y, c.standScale, 1e-5);
  EXPECT_EQ(w.log.Count("Number of objects must be greater than zero."), c.warnsFewPieces ? 1 : 0);
  auto* box = s->GetComponent<BoxCollider>();
  EXPECT_NEAR(box->size.y, c.colliderHeight, 1e-5);
  // The centre is stored in the stack's local space and is converted, because the case gives a
  // world height.
  EXPECT_NEAR(s->transform().TransformPoint(box->center).y, c.colliderCenterY, 1e-5);
  // Floors of no pieces still get a floor object.
  EXPECT_EQ(s->transform().childCount(), 3 + int(c.floors.size()));
  // A stack without a single piece is still listed with the manager.
  EXPECT_EQ(w.stacks->stacks.size(), 1u);
}

// The stand grows by 0.085 for each piece, whatever floor it is on: two pieces give 0.17, and
// three floors of two give 6 * 0.085 = 0.51. No floors and only empty floors come out alike, with
// a stand of height 0.
const StackHeightsCase kStackHeightsCases[] = {
    {"one piece", {1}, 0.085f, true, 1, 0},
    {"no floors", {}, 0, true, 1, 0},
    {"only empty floors", {0, 0}, 0, true, 1, 0},
    {"two pieces", {2}, 0.17f, false, 0.2f, -0.11f},
    {"three floors of two", {2, 2, 2}, 0.51f, false, 1.0f, 0.25f}
};
INSTANTIATE_TEST_SUITE_P(Cases, StackHeights, ::testing::ValuesIn(kStackHeightsCases), test::NameOfCase());

TEST(StackBuild, ThreeFloorsOfTwoPlacesFloorsAndPiecesAbsolutely) {
  PuzzleWorld w;
  StackSpawner* s = w.AddStack("Stack", {3, 0.5f, 2}, {Floor(PieceColor::Red, 2), Floor(PieceColor::Blue, 2),
                                                      Floor(PieceColor::Green, 2)});
  w.Begin();
  std::vector<float> floorHeights;
  // The stack has other children besides its floors, so they are picked by name.
  for (Transform* child : s->transform().children())
    if (child->object()->name() == "Floor") floorHeights.push_back(child->position().y);
  EXPECT_EQ(floorHeights, (std::vector<float>{0.25f, 1.25f, 2.25f})) << "not relative to the stack's own height";
  // Pieces rise by 0.15 straight through the floor boundaries. The first piece of the second floor
  // is at -0.05 + 2 * 0.15 = 0.25, although its floor object is at 1.25, so a piece's height does
  // not follow from its parent's.
  const std::vector<float> expected = {-0.05f, 0.1f, 0.25f, 0.4f, 0.55f, 0.7f};
  const std::vector<float> got = PieceHeights(*s);
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], 1e-5) << i;
  EXPECT_EQ(s->floors[1].coins[0]->transform().parent()->position().y, 1.25f) << "pieces live under their floor";
  // Only the height ignores the stack's position; x still comes from it.
  EXPECT_FLOAT_EQ(s->floors[1].coins[0]->transform().position().x, 3);
}

struct StackPiecesCase {
  const char* name;
  PieceType type;
  bool showOnStart;
  // Expected on both the piece and its trail.
  Color shown;
};

class StackPieces : public ::testing::TestWithParam<StackPiecesCase> {};

TEST_P(StackPieces, ColoursKindsAndVisibility) {
  const StackPiecesCase& c = GetParam();
  PuzzleWorld w;
  StackSpawner* s = w.AddStack("Stack", {0, 0, 0}, {Floor(PieceColor::Cyan, 3, c.type)});
  s->showCoinsOnStart = c.showOnStart;
  w.Begin();
  ASSERT_EQ(s->floors[0].coins.size(), 3u);
  for (auto& p : s->floors[0].coins) {
    // A dead piece keeps its authored colour here; the grey is only in the materials.
    EXPECT_EQ(p->pieceColor, PieceColor::Cyan);
    EXPECT_EQ(p->pieceType, c.type);
    EXPECT_EQ(p->pieceRenderer->material()->GetColor("_BaseColor"), c.shown);
    EXPECT_EQ(p->trailRenderer->material->GetColor("_Color"), c.shown);
    EXPECT_EQ(p->object()->IsActiveSelf(), c.showOnStart);
  }
}

// Palette[6] is the entry for Cyan, whose value is 6. Hidden pieces are coloured at build time
// too, so they need no recolouring when they are switched on.
const StackPiecesCase kStackPiecesCases[] = {
    {"normal", PieceType::Normal, true, Palette[6]},
    {"wire", PieceType::Wire, true, Palette[6]},
    {"dead shows grey", PieceType::Dead, true, Color{0.5f, 0.5f, 0.5f, 1}},
    {"hidden until charged", PieceType::Normal, false, Palette[6]}
};
INSTANTIATE_TEST_SUITE_P(Cases, StackPieces, ::testing::ValuesIn(kStackPiecesCases), test::NameOfCase());

TEST(StackBuild, MaterialsArePerPiece) {
  PuzzleWorld w;
  StackSpawner* s = w.AddStack("Stack", {0, 0, 0}, {Floor(PieceColor::Red, 1), Floor(PieceColor::Blue, 1)});
  w.Begin();
  // With one shared material, the colour set last would show on both pieces and one of these two
  // checks would fail.
  EXPECT_EQ(s->floors[0].coins[0]->pieceRenderer->material()->GetColor("_BaseColor"), Palette[0]);
  EXPECT_EQ(s->floors[1].coins[0]->pieceRenderer->material()->GetColor("_BaseColor"), Palette[1]);
}

TEST(StackBuild, PaletteWithoutTheColourIsAnErrorNamingTheStack) {
  PuzzleWorld w;
  // Two entries cover the values 0 and 1 only, so Cyan, value 6, has none.
  w.level->colors.resize(2);
  w.AddStack("Stack", {0, 0, 0}, {Floor(PieceColor::Cyan, 1)});
  w.Begin();
  bool named = false;
  // One single line has to be an error and hold both the stack's path and the colour value; parts
  // spread over several lines do not count.
  for (const LogLine& l : w.log.Lines())
    named |= l.level == LogLevel::Error && l.text.find("Board/Stack Place/Stack") != std::string::npos &&
             l.text.find("colour value 6") != std::string::npos;
  EXPECT_TRUE(named);
}

TEST(StackBuild, WiredStackGivesEveryPieceAWire) {
  PuzzleWorld w;
  StackSpawner* s = w.AddStack("Stack", {2, 0, 0}, {Floor(PieceColor::Red, 2), Floor(PieceColor::Blue, 1)});
  Object* anchor = w.engine.world().NewObject("Anchor", &s->transform());
  anchor->transform().SetPosition({2, 1, -1});
  auto* battery = s->object()->AddComponent<DoubleBattery>();
  battery->wirePrefab = EmptyTemplate("Wire");
  battery->wireTransform = &anchor->transform();
  // Linked before Begin, since the wires are expected as soon as the build is done.
  s->doubleBattery = battery;
  w.Begin();
  ASSERT_EQ(battery->wire.size(), 3u);
  // Offsets above the anchor, which is at height 1: the wires sit at 1.1, 1.25 and 1.4, with the
  // same 0.15 step as the pieces.
  const float heights[] = {0.1f, 0.25f, 0.4f};
  // A copy, so appending the second floor's piece leaves the stack's own list alone. Its bottom-up
  // order pairs pieces[i] with wire[i].
  std::vector<Ref<PieceInfo>> pieces = s->floors[0].coins;
  pieces.push_back(s->floors[1].coins[0]);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    Transform& wire = battery->wire[i]->transform();
    EXPECT_NEAR(wire.position().y, 1 + heights[i], 1e-5);
    EXPECT_NEAR(wire.position().z, -1 + 0.15f, 1e-5);
    // The anchor only gives the position; the wires hang under the stack itself.
    EXPECT_EQ(wire.parent(), &s->transform());
    EXPECT_NEAR(wire.eulerAngles().y, 180, 1e-3);
    EXPECT_EQ(pieces[i]->connectedWire.Get(), battery->wire[i].Get());
  }
}

TEST(StackBuild, AdjustHeightWithNothingActiveBelow) {
  PuzzleWorld w;
  StackSpawner* s = w.AddStack("Stack", {0, 0, 0}, {});
  w.Begin();
  // The children stay attached but inactive, and inactive ones do not count for the height.
  for (Transform* child : s->transform().children()) child->object()->SetActive(false);
  w.log.Clear();
  // The 4 has no effect: without an active child the box keeps its authored height of 1.
  s->AdjustHeight(4);
  EXPECT_EQ(w.log.Count("No child objects found to adjust the BoxCollider height."), 1);
  EXPECT_FLOAT_EQ(s->GetComponent<BoxCollider>()->size.y, 1);
}

TEST(StackReveal, FrontCoverFadesToThePropColourAndHides) {
  PuzzleWorld w;
  StackSpawner* a = w.AddStack("A", {0, 0, 0}, {Floor(PieceColor::Red, 1)});
  StackSpawner* b = w.AddStack("B", {2, 0, 0}, {Floor(PieceColor::Red, 1)});
  w.Begin();
  w.stacks->RevealStacks();
  w.Run(0.1);
  Material* front = a->cellStandfront->GetComponent<Renderer>()->material();
  // At 0.1 s the fade is still under way, so the cover must be both visible and active. By 0.3 s
  // it has ended.
  EXPECT_GT(front->GetColor("_BaseColor").a, 0);
  EXPECT_TRUE(a->cellStandfront->IsActiveSelf());
  w.Run(0.2);
  const Color end = front->GetColor("_BaseColor");
  EXPECT_NEAR(end.r, 0.2f, 1e-5);
  EXPECT_NEAR(end.b, 0.4f, 1e-5);
  EXPECT_NEAR(end.a, 0, 1e-5);
  EXPECT_FALSE(a->cellStandfront->IsActiveSelf());
  EXPECT_FALSE(b->cellStandfront->IsActiveSelf());
  // A repeated reveal changes nothing that shows.
  w.stacks->RevealStacks();
  // As long as the first reveal took, so a second fade would have ended too. Only the end state is
  // checked, not the frames between.
  w.Run(0.3);
  EXPECT_FALSE(a->cellStandfront->IsActiveSelf());
}

}  // namespace
}  // namespace cr::puzzletest
