// Window: the SDL window and its OpenGL 3.3 core context. With no display it runs on
// SDL's offscreen video driver (EGL on Mesa's software renderer), so pictures can be
// taken in CI; the drawable is then exactly the requested size.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/core/Math.h"

struct SDL_Window;

namespace cr {

// Why the window backend could not start: no video driver, no GL 3.3 context, no font.
class BackendError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct WindowOptions {
  int width = 540;   // in window points; the drawable may be larger on high-DPI screens
  int height = 960;
  std::string title = "Cell Rally";
  bool offscreen = false;  // SDL's offscreen driver, no display needed
  bool vsync = true;
};

class Window {
 public:
  // Throws BackendError naming what failed.
  explicit Window(const WindowOptions& options);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Whether a display is there to open a real window on (or SDL_VIDEODRIVER says which).
  static bool DisplayAvailable();

  // The size GL draws to, in pixels.
  glm::ivec2 DrawableSize() const;
  // Drawable pixels per window point, per axis (2 on a typical high-DPI screen).
  Vec2 PixelScale() const;
  void Present();
  bool offscreen() const { return offscreen_; }
  bool vsync() const { return vsync_; }
  // Whether the window is shown and not minimised (nothing is drawn while it is hidden).
  bool IsVisible() const;
  SDL_Window* sdl() const { return window_; }
  std::string RendererName() const;

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool offscreen_ = false;
  bool vsync_ = false;
};

}  // namespace cr
