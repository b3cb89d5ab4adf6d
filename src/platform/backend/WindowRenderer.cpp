#include "platform/backend/WindowRenderer.h"

#include "platform/backend/Gl.h"
#include "platform/backend/GpuMeshes.h"
#include "platform/backend/SceneRenderer.h"
#include "platform/backend/TextRaster.h"
#include "platform/backend/Textures.h"
#include "platform/backend/UiRenderer.h"
#include "platform/backend/Window.h"
#include "platform/render/Screen.h"

namespace cr {

CR_ENGINE_SYSTEM(WindowRenderer);

// Everything that lives in the GL context, made and freed together.
struct GlResources {
  GpuMeshes meshes;
  Textures textures;
  TextRaster text;
  SceneRenderer scene{meshes, textures};
  UiRenderer ui{textures, text};
};

WindowRenderer::WindowRenderer() = default;
WindowRenderer::~WindowRenderer() { Detach(); }

void WindowRenderer::Attach(Window& window) {
  Detach();
  gl_ = std::make_unique<GlResources>();
  window_ = &window;
  const glm::ivec2 size = window.DrawableSize();
  Screen::SetResolution(size.x, size.y);
}

void WindowRenderer::Detach() {
  if (frameDone_) gl::DeleteSync(static_cast<GLsync>(frameDone_));
  frameDone_ = nullptr;
  gl_.reset();
  window_ = nullptr;
}

void WindowRenderer::BoundFramesInFlight() {
  // A software driver queues whole frames when nothing waits for them (an offscreen
  // surface never blocks in its swap): on a busy machine its queue and the memory of
  // every frame in it grow without end. One frame may still be drawing while the next
  // is built; the one before it must be done.
  GLsync done = gl::FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  if (frameDone_) {
    auto previous = static_cast<GLsync>(frameDone_);
    gl::ClientWaitSync(previous, GL_SYNC_FLUSH_COMMANDS_BIT, kFrameWaitLimitNs);
    gl::DeleteSync(previous);
  }
  frameDone_ = done;
}

std::optional<RgbaImage> WindowRenderer::TakeCapture() { return std::exchange(capture_, std::nullopt); }

void WindowRenderer::OnPhase(FramePhase phase, Engine& engine) {
  if (phase != FramePhase::Render || !window_) return;
  const glm::ivec2 size = window_->DrawableSize();
  if (size.x < 1 || size.y < 1 || !window_->IsVisible()) return;  // minimised: nothing to draw
  if (size.x != Screen::width() || size.y != Screen::height()) Screen::SetResolution(size.x, size.y);
  gl_->ui.Prepare(engine);
  gl_->scene.Draw(engine, size, gl_->ui.covered(), [&] { gl_->ui.DrawOccluders(size); });
  gl_->ui.Draw(size);
  stats_ = {gl_->scene.drawCalls(), gl_->ui.drawCalls()};
  if (captureRequested_) {
    capture_ = ReadFramebuffer(size);
    captureRequested_ = false;
  }
  window_->Present();
  BoundFramesInFlight();
}

}  // namespace cr
