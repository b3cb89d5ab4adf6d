// Charger stands: the label, displays and stand through the reserve's states, the lights
// at the start, and the one-by-one reveal of a stack moved into an emptied place.
#include <gtest/gtest.h>

#include "../rules/PuzzleFixture.h"
#include "platform/render/Renderer.h"
#include "puzzle/board/ChargerStack.h"
#include "platform/testing/CaseName.h"

namespace cr::puzzletest {
namespace {

// Shortcuts to the parts of one stand. The board and extra lists keep the stacks in the order they
// were made, so a test can name a stack by index whatever the charger does with its own lists.
struct Stand {
  ChargerStack* charger;
  std::vector<StackSpawner*> board;
  std::vector<StackSpawner*> extra;
  Text* label;
  Renderer* display;
};

// Wires up a whole stand by hand. The tests call it before w.Begin(), so the charger starts with
// its label, displays and stacks already in place.
Stand MakeStand(PuzzleWorld& w, int onBoard, int reserve, bool lights = false) {
  World& world = w.engine.world();
  Object* o = world.NewObject("Charger", &w.board->transform());
  o->transform().SetPosition({6, 0, 0});
  Stand s;
  s.charger = o->AddComponent<ChargerStack>();
  s.label = world.NewObject("Label", &o->transform())->AddComponent<Text>();
  s.charger->extraStacksCountTxt = s.label;
  s.charger->chargingEffect = world.NewObject("Charge Effect", &o->transform())->AddComponent<ParticleEffect>();
  s.display = AddRenderer(world.NewObject("Display", &o->transform()));
  // Grey reads the material in slot 1, so the display needs a second material.
  s.display->materials.push_back(NewMaterial());
  s.charger->displays.push_back(s.display);
  s.charger->spawnLights = lights;
  s.charger->lightPrefab = EmptyTemplate("Light");
  s.charger->lightPosition = &world.NewObject("Lights", &o->transform())->transform();
  s.charger->lightPosition->SetPosition({6, 1, 0});
  for (int i = 0; i < onBoard; ++i) {
    StackSpawner* st = w.AddStack("On " + std::to_string(i), {2.0f * float(i), 0, 0}, {Floor(PieceColor::Red, 2)});
    // The link is set both ways: the stack knows its charger and the charger lists the stack.
    st->chargerStack = s.charger;
    s.charger->activeStacks.push_back(st);
    s.board.push_back(st);
  }
  for (int i = 0; i < reserve; ++i) {
    // The reserve waits at x 20, well away from the board stacks at x 0, 2 and 4, so a stack found
    // at a board position must have been moved there.
    StackSpawner* st = w.AddStack("Extra " + std::to_string(i), {20, 0, 2.0f * float(i)},
                                  {Floor(PieceColor::Blue, 2), Floor(PieceColor::Green, 1)});
    // Keeps the pieces hidden until the charger reveals them. Each reserve stack has three, two
    // blue and one green.
    st->showCoinsOnStart = false;
    st->chargerStack = s.charger;
    s.charger->extraStacks.push_back(st);
    s.extra.push_back(st);
  }
  return s;
}

bool Grey(const Renderer* r) { return r->materials[1]->GetColor("_BaseColor") == Color{0.5f, 0.5f, 0.5f, 1}; }

TEST(ChargerStand, StatesThroughTheReserve) {
  PuzzleWorld w;
  Stand s = MakeStand(w, 3, 2);
  w.Begin();
  EXPECT_EQ(s.label->text, "+2");
  EXPECT_EQ(w.log.Count("called"), 2);
  struct Step {
    int emptied;
    const char* label;
    bool labelOn;
    bool grey;
    bool standShown;
  };
  // Three stacks stand on the board and two wait in the reserve. The first two emptied places are
  // refilled, and the third finds the reserve used up: the label keeps its text "+0" but is
  // switched off.
  const Step steps[] = {
      {0, "+1", true, false, true},
      {1, "+0", true, true, true},  // the reserve is used up
      {2, "+0", false, true, true},  // wound down; stacks of the stand remain on the board
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.emptied);
    s.charger->SpawnNextStack(s.board[size_t(st.emptied)]->transform());
    w.Run(1.2);
    EXPECT_EQ(s.label->text, st.label);
    EXPECT_EQ(s.label->enabled(), st.labelOn);
    EXPECT_EQ(Grey(s.display), st.grey);
    EXPECT_EQ(s.charger->object()->IsActiveSelf(), st.standShown);
  }
  // The reserve is taken from the front, so the first extra stack goes to the first emptied place
  // and the second to the next.
  EXPECT_EQ(s.extra[0]->transform().position(), s.board[0]->transform().position());
  EXPECT_EQ(s.extra[1]->transform().position(), s.board[1]->transform().position());
  // The two placed stacks go too: the stand sinks and hides.
  s.charger->SpawnNextStack(s.extra[0]->transform());
  w.Run(1.2);
  // One placed stack is still on the board, so the stand has to stay.
  EXPECT_TRUE(s.charger->object()->IsActiveSelf());
  s.charger->SpawnNextStack(s.extra[1]->transform());
  w.Run(0.5);
  // Caught part of the way down. After 1.1 in all, the stand has reached y -4 and its object is
  // inactive.
  EXPECT_LT(s.charger->transform().position().y, 0);
  w.Run(0.6);
  EXPECT_NEAR(s.charger->transform().position().y, -4, 1e-4);
  EXPECT_FALSE(s.charger->object()->IsActiveSelf());
}

TEST(ChargerStand, EmptyReserveWindsDownAtTheFirstEmptiedStack) {
  PuzzleWorld w;
  Stand s = MakeStand(w, 1, 0);
  w.Begin();
  EXPECT_EQ(s.label->text, "+0");
  s.charger->SpawnNextStack(s.board[0]->transform());
  // Checked without running any time: the label goes off and the display turns grey within the
  // call itself. Only the sinking takes time.
  EXPECT_FALSE(s.label->enabled());
  EXPECT_TRUE(Grey(s.display));
  w.Run(1.1);
  EXPECT_FALSE(s.charger->object()->IsActiveSelf()) << "that was its only stack";
}

struct ChargerLightsCase {
  const char* name;
  int reserve;
  int lights;
};

class ChargerLights : public ::testing::TestWithParam<ChargerLightsCase> {};

// The number of lights is one less than the reserve: 0 for one stack, 1 for two and 3 for four.
TEST_P(ChargerLights, ForTheReserve) {
  const ChargerLightsCase& c = GetParam();
  PuzzleWorld w;
  Stand s = MakeStand(w, 1, c.reserve, true);
  w.Begin();
  std::vector<float> xs;
  for (Transform* child : s.charger->transform().children())
    if (child->object()->name() == "Light") xs.push_back(child->position().x);
  ASSERT_EQ(int(xs.size()), c.lights);
  // The lights stand in a row from lightPosition at x 6, spaced 0.3 apart and starting one space
  // along: 6.3, 6.6, 6.9.
  for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], 6 + 0.3f * float(i + 1), 1e-5);
  EXPECT_TRUE(s.charger->lights.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, ChargerLights, ::testing::Values(ChargerLightsCase{"a reserve of one", 1, 0}, ChargerLightsCase{"a reserve of two", 2, 1}, ChargerLightsCase{"a reserve of four", 4, 3}), test::NameOfCase());

TEST(ChargerStand, RevealShowsPiecesBottomFirstThenTheStackCanBeTapped) {
  PuzzleWorld w;
  Stand s = MakeStand(w, 1, 1);
  w.Begin();
  StackSpawner& extra = *s.extra[0];
  auto* box = extra.GetComponent<BoxCollider>();
  EXPECT_FALSE(box->enabled()) << "a stack in the reserve cannot be tapped";
  s.charger->SpawnNextStack(s.board[0]->transform());
  // Lists the pieces floor by floor from the bottom, and in coin order within a floor, so the
  // flags should turn true from left to right.
  auto shown = [&] {
    std::vector<bool> v;
    for (FloorData& f : extra.floors)
      for (auto& p : f.coins) v.push_back(p->object()->IsActiveSelf());
    return v;
  };
  EXPECT_EQ(shown(), (std::vector<bool>{false, false, false})) << "the reveal begins at the end of the frame";
  w.Frames(1);
  EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
  EXPECT_TRUE(s.charger->chargingEffect->IsPlaying());
  EXPECT_EQ(w.Sounds("Charge"), 1);
  // The effect is moved to the piece that has just appeared, here the lowest one.
  EXPECT_EQ(s.charger->chargingEffect->transform().position(), extra.floors[0].coins[0]->transform().position());
  // One more piece appears in each run of 0.08. After the third, one more wait has to pass before
  // the collider is enabled, so a stack cannot be tapped while it is still being revealed.
  w.Run(0.08);
  EXPECT_EQ(shown(), (std::vector<bool>{true, true, false}));
  w.Run(0.08);
  EXPECT_EQ(shown(), (std::vector<bool>{true, true, true}));
  EXPECT_FALSE(box->enabled()) << "the wait after the last piece comes first";
  w.Run(0.09);
  EXPECT_TRUE(box->enabled());
  EXPECT_FALSE(s.charger->chargingEffect->IsEmitting());
}

}  // namespace
}  // namespace cr::puzzletest
