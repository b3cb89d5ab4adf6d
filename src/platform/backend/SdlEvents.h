// SdlEvents: SDL's events into the engine before each frame: mouse, touch and keys into
// Input (screen pixels, origin bottom left, high-DPI scaled), a resize into the Screen
// size, and a close of the window into a quit request.
#pragma once

#include <cstdint>
#include <map>

#include "platform/core/Math.h"
#include "platform/input/KeyCode.h"

union SDL_Event;

namespace cr {

class Engine;
class Window;

// The game's key for an SDL key code; KeyCode::None for keys the game does not use.
KeyCode KeyFromSdl(int32_t sdlKey);

class SdlEvents {
 public:
  // `window` may be null (made-up events in tests): points then map 1:1 with the y
  // axis flipped over `screenHeight`.
  SdlEvents(const Window* window, int screenHeight);

  // Drains SDL's queue into the running engine.
  void Pump(Engine& engine);
  void Handle(const SDL_Event& event, Engine& engine);

  // A window point (top-left origin) as a screen pixel (bottom-left origin).
  Vec2 ToPixel(float x, float y) const;

 private:
  int FingerId(int64_t sdlFinger, bool release);

  const Window* window_;
  int screenHeight_;
  std::map<int64_t, int> fingers_;
};

}  // namespace cr
