#include "platform/backend/WindowRenderer.h"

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
  StreamBuffer stream;
  TextRaster text;
  SceneRenderer scene{meshes, textures, stream};
  UiRenderer ui{textures, text, stream};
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
  gl_.reset();
  window_ = nullptr;
}

std::optional<RgbaImage> WindowRenderer::TakeCapture() { return std::exchange(capture_, std::nullopt); }

void WindowRenderer::OnPhase(FramePhase phase, Engine& engine) {
  if (phase != FramePhase::Render || !window_) return;
  const glm::ivec2 size = window_->DrawableSize();
  if (size.x < 1 || size.y < 1 || !window_->IsVisible()) return;  // minimised: nothing to draw
  if (size.x != Screen::width() || size.y != Screen::height()) Screen::SetResolution(size.x, size.y);
  gl_->scene.Draw(engine, size);
  gl_->ui.Draw(engine, size);
  stats_ = {gl_->scene.drawCalls(), gl_->ui.drawCalls()};
  if (captureRequested_) {
    capture_ = ReadFramebuffer(size);
    captureRequested_ = false;
  }
  window_->Present();
}

}  // namespace cr
