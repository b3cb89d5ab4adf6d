// WindowRenderer: the engine system that draws each frame into the attached window in
// the Render phase (the scene through its main camera, then the UI) and presents it.
// Until a window is attached, as in headless runs, it does nothing.
#pragma once

#include <memory>
#include <optional>

#include "platform/backend/Screenshot.h"
#include "platform/loop/Engine.h"

namespace cr {

class Window;
struct GlResources;

class WindowRenderer : public EngineSystem {
 public:
  WindowRenderer();
  ~WindowRenderer() override;

  // Makes the GL resources in the window's context and sizes the Screen to its
  // drawable. The window must outlive the attachment. Throws BackendError.
  void Attach(Window& window);
  // Frees the GL resources; call it while the window's context is still alive.
  void Detach();
  bool attached() const { return window_ != nullptr; }

  // The next frame drawn is also read back, for TakeCapture once it has been drawn.
  void RequestCapture() { captureRequested_ = true; }
  std::optional<RgbaImage> TakeCapture();

  struct Stats {
    int sceneDrawCalls = 0;
    int uiDrawCalls = 0;
  };
  const Stats& stats() const { return stats_; }

  void OnPhase(FramePhase phase, Engine& engine) override;

 private:
  // Waits, after presenting a frame, until the frame before it is drawn.
  void BoundFramesInFlight();
  static constexpr unsigned long long kFrameWaitLimitNs = 1'000'000'000;  // never hang on a lost driver

  Window* window_ = nullptr;
  void* frameDone_ = nullptr;  // the fence after the last frame presented
  std::unique_ptr<GlResources> gl_;
  bool captureRequested_ = false;
  std::optional<RgbaImage> capture_;
  Stats stats_;
};

}  // namespace cr
