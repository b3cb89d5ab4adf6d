/*
 * Opens an SDL window with an OpenGL 3.3 core context, or a hidden one on SDL's offscreen driver,
 * and closes both again. The constructor runs in a fixed order, from video through window and
 * context to the GL functions, and undoes the finished steps before it throws. The other methods
 * rely on that complete setup.
 */
#include "platform/backend/Window.h"

#include <SDL2/SDL.h>

#include <cstdlib>

#include "platform/backend/Gl.h"
#include "platform/core/Log.h"

namespace cr {
namespace {

std::string SdlError(const std::string& what) { return what + ": " + SDL_GetError(); }

}  // namespace

// Looks only for a variable that is set and not empty; it does not try to connect to a display.
bool Window::DisplayAvailable() {
  for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* v = std::getenv(name);
    if (v && *v) return true;
  }
  return false;
}

Window::Window(const WindowOptions& options) : offscreen_(options.offscreen) {
  if (options.width < 1 || options.height < 1)
    throw BackendError("the window size " + std::to_string(options.width) + "x" + std::to_string(options.height) +
                       " is not positive");
  // SDL picks its video driver during initialization, so the hint has to come first.
  if (offscreen_) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw BackendError(SdlError("cannot start SDL video"));

  // These must precede the window, whose pixel format is chosen from them.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);

  // With high DPI allowed, the drawable can have more pixels than the size asked for, so viewports
  // need DrawableSize.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
  if (offscreen_) flags |= SDL_WINDOW_HIDDEN;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                             options.height, flags);
  if (!window_) {
    // The message is taken before cleaning up, as further SDL calls may replace the error. The
    // cleanup is done by hand because a destructor does not run for an object whose constructor
    // throws.
    const std::string reason = SdlError("cannot open a window");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw BackendError(reason);
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    const std::string reason = SdlError("cannot make an OpenGL 3.3 core context");
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw BackendError(reason);
  }
  const char* missing = "";
  // Needs the context that SDL_GL_CreateContext has just made current; `missing` is there to name
  // what could not be found.
  if (!gl::Load(&missing)) {
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw BackendError(std::string("the OpenGL context lacks ") + missing);
  }
  // Adaptive vsync first (a late frame tears instead of waiting a whole refresh).
  vsync_ = options.vsync && !offscreen_ && (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0);
  // Covers vsync not wanted, refused in both forms, or offscreen: Present then does not wait for a
  // refresh.
  if (!vsync_) SDL_GL_SetSwapInterval(0);
  Log::Info("window: " + RendererName() + (offscreen_ ? " (offscreen)" : "") + (vsync_ ? ", vsync" : ""));
}

// Takes things down in the reverse of the order they were made, as the context depends on the
// window.
Window::~Window() {
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::DrawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

// Drawable pixels per window unit, for converting window positions: a window 1280 wide with a
// drawable of 2560 gives 2. A zero size gives 1 instead of dividing by zero.
Vec2 Window::PixelScale() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  const glm::ivec2 d = DrawableSize();
  return {w > 0 ? float(d.x) / float(w) : 1.0f, h > 0 ? float(d.y) / float(h) : 1.0f};
}

void Window::Present() { SDL_GL_SwapWindow(window_); }

bool Window::IsVisible() const {
  const Uint32 f = SDL_GetWindowFlags(window_);
  // An offscreen window is created hidden, so its flags would say no; it counts as visible. A
  // minimized window does not.
  return offscreen_ || ((f & SDL_WINDOW_SHOWN) && !(f & SDL_WINDOW_MINIMIZED));
}

std::string Window::RendererName() const {
  const auto* renderer = reinterpret_cast<const char*>(gl::GetString(GL_RENDERER));
  const auto* version = reinterpret_cast<const char*>(gl::GetString(GL_VERSION));
  // GetString can return null, which must not reach std::string, so a question mark stands in.
  return std::string(renderer ? renderer : "?") + ", OpenGL " + (version ? version : "?");
}

}  // namespace cr
