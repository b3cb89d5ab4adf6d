// SDL's events as the game sees them: the y axis flipped to the bottom-left origin,
// touches numbered from 0 and not doubled as mouse clicks, keys mapped, a close quits.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/backend/SdlEvents.h"
#include "platform/input/Input.h"
#include "platform/scene/Component.h"
#include "platform/testing/CaseName.h"
#include "platform/testing/Harness.h"

namespace cr::testing {
namespace {

// Builds SDL events by hand and passes them to SdlEvents::Handle along with a Harness's engine, so
// no real window or device takes part. Handle alone does not make input visible: a Step has to
// follow before the static Input getters show it. The 960 given to SdlEvents is the height from
// which y is flipped. The key table skips this path and calls KeyFromSdl directly.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode key, int repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  e.key.repeat = Uint8(repeat);
  return e;
}

TEST(SdlEvents, MouseClicksArriveWithTheOriginAtTheBottomLeft) {
  Harness h;
  SdlEvents events(nullptr, 960);
  events.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20), h.engine());
  h.Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  // SDL counts y from the top, so 20 becomes 960 - 20 = 940, while x stays 10.
  EXPECT_EQ(Input::mousePosition(), Vec2(10, 940));
  events.Handle(MouseButton(SDL_MOUSEBUTTONUP, 10, 20), h.engine());
  h.Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST(SdlEvents, TouchesAreNumberedFromZeroAndTheirMadeUpClicksDropped) {
  Harness h;
  SdlEvents events(nullptr, 960);
  // SDL gives finger positions as fractions of the window: y 0.25 from the top becomes 0.75 * 960
  // = 720 from the bottom, and x 0.5 becomes 270.
  events.Handle(Finger(SDL_FINGERDOWN, 7001, 0.5f, 0.25f), h.engine());
  // SDL_TOUCH_MOUSEID marks a click SDL made up from a touch. It lies on the first finger's point,
  // since 0.25 * 960 = 240 from the top, and must not add to the count of 2 below.
  events.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 270, 240, SDL_TOUCH_MOUSEID), h.engine());
  events.Handle(Finger(SDL_FINGERDOWN, 42, 0.1f, 0.9f), h.engine());
  h.Step();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(270, 720));
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  EXPECT_TRUE(Input::touchSupported());

  // The first finger lifts; the next new finger takes its free number.
  events.Handle(Finger(SDL_FINGERUP, 7001, 0.5f, 0.25f), h.engine());
  // Stepping here puts the lift and the next press in different frames.
  h.Step();
  events.Handle(Finger(SDL_FINGERDOWN, 99, 0.3f, 0.3f), h.engine());
  h.Step();
  bool sawZero = false;
  // Searches the whole list, so the order of touches does not matter. Finger 42 still holds number
  // 1, so the 0 must belong to finger 99.
  for (int i = 0; i < Input::touchCount(); ++i) sawZero = sawZero || Input::GetTouch(i).fingerId == 0;
  EXPECT_TRUE(sawZero);
}

struct KeyCase {
  const char* name;
  SDL_Keycode sdl;
  KeyCode key;
};

class SdlKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(SdlKeys, MapToTheGamesKeys) { EXPECT_EQ(KeyFromSdl(GetParam().sdl), GetParam().key); }

// The keypad's enter shares KeyCode::Return with the main key, and a key without a mapping gives
// KeyCode::None.
INSTANTIATE_TEST_SUITE_P(Keys, SdlKeys,
                         ::testing::Values(KeyCase{"up", SDLK_UP, KeyCode::UpArrow},
                                           KeyCase{"down", SDLK_DOWN, KeyCode::DownArrow},
                                           KeyCase{"left", SDLK_LEFT, KeyCode::LeftArrow},
                                           KeyCase{"right", SDLK_RIGHT, KeyCode::RightArrow},
                                           KeyCase{"escape", SDLK_ESCAPE, KeyCode::Escape},
                                           KeyCase{"keypad enter", SDLK_KP_ENTER, KeyCode::Return},
                                           KeyCase{"digit 7", SDLK_7, KeyCode::Alpha7},
                                           KeyCase{"letter q", SDLK_q, KeyCode::Q},
                                           KeyCase{"F5 is not one", SDLK_F5, KeyCode::None}),
                         test::NameOfCase());

TEST(SdlEvents, KeysReachTheGameAndRepeatsAreIgnored) {
  Harness h;
  SdlEvents events(nullptr, 960);
  events.Handle(Key(SDL_KEYDOWN, SDLK_RIGHT), h.engine());
  h.Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::RightArrow));
  // A held key sends further key downs with repeat set. With no release in between, the key must
  // still read as held but not as newly pressed.
  events.Handle(Key(SDL_KEYDOWN, SDLK_RIGHT, 1), h.engine());
  h.Step();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::RightArrow));
  EXPECT_TRUE(Input::GetKey(KeyCode::RightArrow));
}

class QuitProbe : public Component {
 public:
  bool quitCalled = false;
  void OnQuit() override { quitCalled = true; }
};

TEST(SdlEvents, ClosingTheWindowQuitsTheEngineWithItsQuitCallbacks) {
  Harness h;
  auto* probe = h.world().NewObject("Probe")->AddComponent<QuitProbe>();
  SdlEvents events(nullptr, 960);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  events.Handle(quit, h.engine());
  // The request shows as soon as Handle returns; the quit itself and the OnQuit callbacks are
  // checked after the next Step.
  EXPECT_TRUE(h.engine().quitRequested());
  h.Step();
  EXPECT_TRUE(h.engine().hasQuit());
  EXPECT_TRUE(probe->quitCalled);
}

}  // namespace
}  // namespace cr::testing
