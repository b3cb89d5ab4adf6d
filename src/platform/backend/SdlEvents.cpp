/*
 * Drains SDL's event queue and turns each event into a call on Input, Screen or Engine. Pump polls
 * until the queue is empty and Handle sorts the events by type. Mouse points go through ToPixel,
 * while finger positions are scaled in Handle, as SDL gives those in other units. The one state
 * that changes between events is the table of fingers that are down.
 */
#include "platform/backend/SdlEvents.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "platform/backend/Window.h"
#include "platform/input/Input.h"
#include "platform/loop/Engine.h"
#include "platform/render/Screen.h"

namespace cr {

// The two range checks count on consecutive codes on both sides: SDLK_c is SDLK_a + 2, so it
// becomes KeyCode::A + 2.
KeyCode KeyFromSdl(int32_t k) {
  switch (k) {
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    default: break;
  }
  if (k >= SDLK_0 && k <= SDLK_9) return KeyCode(int(KeyCode::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_a && k <= SDLK_z) return KeyCode(int(KeyCode::A) + (k - SDLK_a));
  return KeyCode::None;
}

// A touch device may show up only once it is used, so Handle sets the same flag again at a finger
// event.
SdlEvents::SdlEvents(const Window* window, int screenHeight) : window_(window), screenHeight_(screenHeight) {
  if (SDL_GetNumTouchDevices() > 0) Input::SetTouchSupported(true);
}

Vec2 SdlEvents::ToPixel(float x, float y) const {
  if (!window_) return {x, float(screenHeight_) - y};
  // The point is scaled before the flip, as the height is in drawable pixels: at scale 2 and a
  // height of 1200, y = 100 becomes 1200 - 200 = 1000.
  const Vec2 scale = window_->PixelScale();
  return {x * scale.x, float(window_->DrawableSize().y) - y * scale.y};
}

int SdlEvents::FingerId(int64_t sdlFinger, bool release) {
  auto it = fingers_.find(sdlFinger);
  int id = 0;
  if (it != fingers_.end()) {
    id = it->second;
  } else {
    // The smallest id no finger down holds, as phones number their touches.
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == id; })) ++id;
    fingers_[sdlFinger] = id;
  }
  // Erased only after the id is read, so the ending touch still carries it. With 0 and 1 down,
  // lifting 0 frees it for the next finger while the other stays 1.
  if (release) fingers_.erase(sdlFinger);
  return id;
}

void SdlEvents::Pump(Engine& engine) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) Handle(e, engine);
}

void SdlEvents::Handle(const SDL_Event& e, Engine& engine) {
  switch (e.type) {
    case SDL_QUIT: engine.RequestQuit(); break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && window_) {
        const glm::ivec2 size = window_->DrawableSize();
        // An empty size is not passed on, so Screen keeps its last one.
        if (size.x > 0 && size.y > 0) Screen::SetResolution(size.x, size.y);
      }
      break;
    // Touches also arrive as made-up mouse events; Input turns the first finger into
    // the pointer itself, so those are dropped.
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      // SDL numbers the middle button 2 and the right one 3; Input gets them as 2 and 1. Other
      // buttons become -1 and are dropped.
      const int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
                         : e.button.button == SDL_BUTTON_MIDDLE                                      ? 2
                                                                                                      : -1;
      if (button < 0) break;
      const Vec2 p = ToPixel(float(e.button.x), float(e.button.y));
      if (e.type == SDL_MOUSEBUTTONDOWN)
        Input::QueuePointerDown(p, button);
      else
        Input::QueuePointerUp(p, button);
      break;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID) Input::QueuePointerMove(ToPixel(float(e.motion.x), float(e.motion.y)));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const glm::ivec2 size = window_ ? window_->DrawableSize() : glm::ivec2(Screen::width(), screenHeight_);
      // SDL gives finger positions as 0..1 from the top left, so PixelScale has no part here: y =
      // 0.25 on 800 pixels becomes 600.
      const Vec2 p(e.tfinger.x * float(size.x), (1 - e.tfinger.y) * float(size.y));
      const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                               : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                        : TouchPhase::Moved;
      Input::SetTouchSupported(true);
      Input::QueueTouch(FingerId(e.tfinger.fingerId, e.type == SDL_FINGERUP), phase, p);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // A held key sends repeated key-downs; only the first press and the release are queued.
      if (e.key.repeat) break;
      const KeyCode key = KeyFromSdl(e.key.keysym.sym);
      if (key != KeyCode::None) Input::QueueKey(key, e.type == SDL_KEYDOWN);
      break;
    }
    default: break;
  }
}

}  // namespace cr
