#include "platform/backend/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/backend/Shaders.h"
#include "platform/loop/Engine.h"
#include "platform/render/UiParticleEffect.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace cr {
namespace {

constexpr float Pi = std::numbers::pi_v<float>;

enum ShapeCode { Plain = 0, RoundedRect = 1, Ellipse = 2 };
constexpr float kDotRadius = 8;  // UI particles: how many edge widths a dot's radius is

// A part of [0, 1] x [0, 1] as a rect: the whole sprite, or the part a fill shows.
UiRect Unit() { return {{0, 0}, {1, 1}}; }

UiRect Lerp(const UiRect& r, const UiRect& f) {
  return {r.min + r.size() * f.min, r.min + r.size() * f.max};
}

// The rect of a sprite of `aspect` (w / h) fitted inside `r`, centred.
UiRect Fit(const UiRect& r, float aspect) {
  Vec2 size = r.size();
  if (size.x / std::max(size.y, 1e-3f) > aspect)
    size.x = size.y * aspect;
  else
    size.y = size.x / std::max(aspect, 1e-3f);
  return {r.center() - size * 0.5f, r.center() + size * 0.5f};
}

}  // namespace

UiRenderer::UiRenderer(Textures& textures, TextRaster& text, StreamBuffer& stream)
    : textures_(textures),
      text_(text),
      stream_(stream),
      program_("ui", shaders::UiVertex, shaders::UiFragment, {"aPosition", "aNormal", "aUv", "aColor"}) {
  u_ = {program_.Uniform("uShape"), program_.Uniform("uHalfSize"),  program_.Uniform("uRadius"),
        program_.Uniform("uRadial"), program_.Uniform("uFill"), program_.Uniform("uFillStart"),
        program_.Uniform("uFillSign")};
}

void UiRenderer::Draw(Engine& engine, glm::ivec2 screen) {
  drawCalls_ = 0;
  gl::Viewport(0, 0, screen.x, screen.y);
  gl::Disable(GL_DEPTH_TEST);
  gl::Disable(GL_CULL_FACE);
  gl::Enable(GL_BLEND);
  gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  program_.Use();
  program_.Set("uScreen", Vec2(screen));
  program_.Set("uTexture", 0);
  gl::ActiveTexture(GL_TEXTURE0);

  bool depthTest = false;
  for (const UiDrawItem& item : UiSystem::BuildDrawList()) {
    if (item.color.a <= 0.001f) continue;
    placement_ = item.placement;
    // World-space UI is hidden by what is nearer the camera, and hides nothing.
    if (item.placement.inWorld != depthTest) {
      depthTest = item.placement.inWorld;
      if (depthTest) {
        gl::Enable(GL_DEPTH_TEST);
        gl::DepthFunc(GL_LEQUAL);
        gl::DepthMask(GL_FALSE);
      } else {
        gl::Disable(GL_DEPTH_TEST);
      }
    }
    if (item.clipped) {
      const UiRect c = item.clip;
      if (c.width() <= 0 || c.height() <= 0) continue;
      gl::Enable(GL_SCISSOR_TEST);
      gl::Scissor(GLint(std::floor(c.min.x)), GLint(std::floor(c.min.y)), GLsizei(std::ceil(c.width())),
                  GLsizei(std::ceil(c.height())));
    } else {
      gl::Disable(GL_SCISSOR_TEST);
    }
    if (const Image* image = item.image())
      DrawImage(*image, item);
    else if (const Text* text = item.text())
      DrawText(*text, item);
  }
  gl::Disable(GL_SCISSOR_TEST);
  gl::Disable(GL_DEPTH_TEST);
  gl::DepthMask(GL_TRUE);
  placement_ = {};
  DrawParticles(engine);
  text_.EndFrame();
}

void UiRenderer::Quad(UiRect r, UiRect uv, Vec4 color, Vec2 centre, float localScale) {
  auto v = [&](float fx, float fy) {
    const Vec2 p(fx ? r.max.x : r.min.x, fy ? r.max.y : r.min.y);
    const Vec2 t(fx ? uv.max.x : uv.min.x, fy ? uv.max.y : uv.min.y);
    const Vec2 screen = placement_.ToScreen(p);
    return StreamVertex{Vec3(screen, placement_.DepthAt(screen)), Vec3((p - centre) * localScale, 0), t,
                        color};
  };
  vertices_.insert(vertices_.end(), {v(0, 0), v(1, 0), v(1, 1), v(0, 0), v(1, 1), v(0, 1)});
}

void UiRenderer::Flush(GLuint texture) {
  gl::BindTexture(GL_TEXTURE_2D, texture);
  stream_.Draw(vertices_, GL_TRIANGLES);
  vertices_.clear();
  ++drawCalls_;
}

void UiRenderer::DrawImage(const Image& image, const UiDrawItem& item) {
  const Sprite* sprite = image.sprite.get();
  const Vec4 color(item.color.r, item.color.g, item.color.b, item.color.a);
  UiRect rect = item.rect;
  if (image.keepRatio && sprite && image.imageType != ImageType::Sliced)
    rect = Fit(rect, sprite->size.x / std::max(sprite->size.y, 1e-3f));
  const Vec2 half = rect.size() * 0.5f;

  // The shape: plain, or drawn with a signed distance for smooth rounded edges.
  int shape = Plain;
  float radius = 0;
  GLuint texture = textures_.white().id;
  if (sprite) {
    const float spriteToScreen = image.imageType == ImageType::Sliced
                                     ? item.pixelScale
                                     : std::min(rect.width() / sprite->size.x, rect.height() / sprite->size.y);
    switch (sprite->shape) {
      case SpriteShape::White: break;
      case SpriteShape::Rounded:
        shape = RoundedRect;
        radius = std::min(sprite->cornerRadius * spriteToScreen, std::min(half.x, half.y));
        break;
      case SpriteShape::Pill:
        shape = RoundedRect;
        radius = std::min(half.x, half.y);
        break;
      case SpriteShape::Circle: shape = Ellipse; break;
      case SpriteShape::Image: texture = textures_.Get(sprite->imagePath).id; break;
    }
  }

  // Linear fills cut the rect and its texture coordinates; the radial one is a mask.
  UiRect part = Unit();
  bool radial = false;
  const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
  if (image.imageType == ImageType::Filled) {
    if (fill <= 0) return;
    switch (image.fillMethod) {
      case FillMethod::Horizontal:
        part = image.fillOrigin == 1 ? UiRect{{1 - fill, 0}, {1, 1}} : UiRect{{0, 0}, {fill, 1}};
        break;
      case FillMethod::Vertical:
        part = image.fillOrigin == 1 ? UiRect{{0, 1 - fill}, {1, 1}} : UiRect{{0, 0}, {1, fill}};
        break;
      case FillMethod::Radial360: radial = fill < 1; break;
    }
  }

  gl::Uniform1i(u_.shape, shape);
  gl::Uniform2f(u_.halfSize, half.x, half.y);
  gl::Uniform1f(u_.radius, radius);
  gl::Uniform1i(u_.radial, radial ? 1 : 0);
  if (radial) {
    const float starts[4] = {-Pi / 2, 0, Pi / 2, Pi};  // bottom, right, top, left
    gl::Uniform1f(u_.fill, fill);
    gl::Uniform1f(u_.fillStart, starts[std::clamp(image.fillOrigin, 0, 3)]);
    gl::Uniform1f(u_.fillSign, image.fillClockwise ? -1.0f : 1.0f);
  }

  const bool nineSlice = image.imageType == ImageType::Sliced && sprite && sprite->shape == SpriteShape::Image &&
                         (sprite->border.x > 0 || sprite->border.y > 0 || sprite->border.z > 0 || sprite->border.w > 0);
  if (!nineSlice) {
    Quad(Lerp(rect, part), part, color, rect.center());
  } else {
    // Borders keep their size on the screen; the middle stretches.
    const Vec4 b = sprite->border;
    const float xs[4] = {rect.min.x, std::min(rect.min.x + b.x * item.pixelScale, rect.center().x),
                         std::max(rect.max.x - b.z * item.pixelScale, rect.center().x), rect.max.x};
    const float ys[4] = {rect.min.y, std::min(rect.min.y + b.y * item.pixelScale, rect.center().y),
                         std::max(rect.max.y - b.w * item.pixelScale, rect.center().y), rect.max.y};
    const float us[4] = {0, b.x / sprite->size.x, 1 - b.z / sprite->size.x, 1};
    const float vs[4] = {0, b.y / sprite->size.y, 1 - b.w / sprite->size.y, 1};
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i)
        Quad({{xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}}, {{us[i], vs[j]}, {us[i + 1], vs[j + 1]}}, color, rect.center());
  }
  Flush(texture);
}

void UiRenderer::DrawText(const Text& text, const UiDrawItem& item) {
  if (text.text.empty()) return;
  const UiRect rect = item.rect;
  const Vec2 anchor = AnchorFraction(text.alignment);
  TextRequest request;
  request.text = text.text;
  request.bold = text.bold;
  request.align = anchor.x == 0 ? 0 : anchor.x == 1 ? 2 : 1;
  request.wrapWidth = text.wrap ? std::max(1, int(std::floor(rect.width()))) : 0;
  const int size = std::max(1, int(std::lround(text.fontSize * item.pixelScale)));
  request.pixelSize =
      text.bestFit ? text_.FitSize(request, int(std::lround(text.minFontSize * item.pixelScale)), size, rect.size())
                   : size;
  const GlTexture& t = text_.Get(request);
  if (!t.id) return;
  // Whole pixels, so glyphs stay crisp.
  const Vec2 size2(float(t.width), float(t.height));
  const Vec2 at = glm::round(rect.min + (rect.size() - size2) * anchor);
  gl::Uniform1i(u_.shape, Plain);
  gl::Uniform1i(u_.radial, 0);
  const Color& c = item.color;
  Quad({at, at + size2}, Unit(), Vec4(c.r, c.g, c.b, c.a), at);
  Flush(t.id);
}

void UiRenderer::DrawParticles(Engine& engine) {
  for (UiParticleEffect* e : engine.world().FindComponents<UiParticleEffect>()) {
    if (!e->IsActiveAndEnabled() || e->particles().empty()) continue;
    // Particles move in the effect's own units about its object; on the screen they are
    // placed about the centre of its rect, in canvas units.
    auto* rt = e->object()->GetComponent<RectTransform>();
    const Vec2 centre = rt ? rt->GetScreenRect().center() : Vec2(0);
    const float scale = rt ? rt->PixelsPerUnit().x : 1;
    const Vec3 origin = e->transform().position();
    const float alpha = CanvasGroup::Of(e->object()).alpha;
    for (const Particle& p : e->particles()) {
      const Vec2 at = centre + Vec2(p.position - origin) * scale;
      const float r = p.size * scale * 0.5f;
      const float fade = e->lifetime > 0 ? 1 - std::clamp(p.age / e->lifetime, 0.0f, 1.0f) : 1;
      // Local coordinates in units of kDotRadius, so dots of any size share one shape.
      Quad({at - Vec2(r), at + Vec2(r)}, Unit(),
           Vec4(p.color.r, p.color.g, p.color.b, p.color.a * alpha * std::min(1.0f, fade * 3)), at,
           kDotRadius / std::max(r, 1e-3f));
    }
    gl::Uniform1i(u_.shape, Ellipse);
    gl::Uniform1i(u_.radial, 0);
    gl::Uniform2f(u_.halfSize, kDotRadius, kDotRadius);
    Flush(textures_.white().id);
  }
}

}  // namespace cr
