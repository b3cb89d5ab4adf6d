// OffscreenRender: a headless harness plus an offscreen GL window and the renderer, for
// tests that look at drawn pixels. Tests skip (not pass) when no GL context can be made.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/backend/Screenshot.h"
#include "platform/backend/Window.h"
#include "platform/backend/WindowRenderer.h"
#include "platform/testing/Harness.h"

namespace cr::testing {

class OffscreenRender {
 public:
  OffscreenRender(int width = 540, int height = 960) {
    WindowOptions options;
    options.width = width;
    options.height = height;
    options.offscreen = true;
    try {
      window_ = std::make_unique<Window>(options);
    } catch (const BackendError& e) {
      skipReason_ = e.what();
      return;
    }
    renderer().Attach(*window_);
  }
  ~OffscreenRender() {
    if (window_) renderer().Detach();
  }

  // Empty when the window and its context are there.
  const std::string& skipReason() const { return skipReason_; }
  Harness& harness() { return harness_; }
  WindowRenderer& renderer() { return *harness_.engine().System<WindowRenderer>(); }

  // Steps one more frame and returns what it drew.
  RgbaImage Frame() {
    renderer().RequestCapture();
    harness_.Step();
    return renderer().TakeCapture().value_or(RgbaImage{});
  }

 private:
  Harness harness_;  // first made, last gone: the renderer lives in its engine
  std::unique_ptr<Window> window_;
  std::string skipReason_;
};

// The colour at a pixel given with the origin at the bottom left, as the screen's.
inline Color PixelAt(const RgbaImage& image, int x, int y) {
  const size_t i = (size_t(image.height - 1 - y) * size_t(image.width) + size_t(x)) * 4;
  return {image.pixels[i] / 255.0f, image.pixels[i + 1] / 255.0f, image.pixels[i + 2] / 255.0f, 1};
}

}  // namespace cr::testing

#define CR_SKIP_WITHOUT_GL(render) \
  if (!(render).skipReason().empty()) GTEST_SKIP() << "no GL context: " << (render).skipReason()
