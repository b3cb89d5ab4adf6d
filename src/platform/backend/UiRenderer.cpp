#include "platform/backend/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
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

GLuint NewBuffer() {
  GLuint b = 0;
  gl::GenBuffers(1, &b);
  return b;
}

}  // namespace

UiRenderer::UiRenderer(Textures& textures, TextRaster& text)
    : textures_(textures),
      text_(text),
      programs_("ui", shaders::UiVertex, shaders::UiFragment,
                {{"aPosition", 0}, {"aLocal", 1}, {"aUv", 2}, {"aColor", 3}, {"aShape", 4}, {"aFill", 5}},
                {"ROUNDED", "ELLIPSE", "RADIAL", "TEXT", "PICTURE"}),
      indices_(NewBuffer()),
      stream_(sizeof(UiVertex),
              {{0, 3, GL_FLOAT, offsetof(UiVertex, position)},
               {1, 2, GL_FLOAT, offsetof(UiVertex, local)},
               {2, 2, GL_FLOAT, offsetof(UiVertex, uv)},
               {3, 4, GL_UNSIGNED_BYTE, offsetof(UiVertex, color)},
               {4, 4, GL_FLOAT, offsetof(UiVertex, shape)},
               {5, 4, GL_FLOAT, offsetof(UiVertex, fill)}},
              indices_) {}

UiRenderer::~UiRenderer() { gl::DeleteBuffers(1, &indices_); }

void UiRenderer::EnsureIndices(size_t quads) {
  if (quads <= indexedQuads_) return;
  indexedQuads_ = std::max(quads, indexedQuads_ * 2);
  std::vector<uint32_t> indices;
  indices.reserve(indexedQuads_ * 6);
  for (uint32_t q = 0; q < indexedQuads_; ++q)
    for (uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(q * 4 + corner);
  gl::BindVertexArray(0);
  gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
  gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
}

void UiRenderer::Build(Engine& engine) {
  vertices_.clear();
  batches_.clear();
  for (const UiDrawItem& item : UiSystem::BuildDrawList()) {
    if (item.color.a <= 0.001f) continue;
    if (item.clipped && (item.clip.width() <= 0 || item.clip.height() <= 0)) continue;
    placement_ = item.placement;
    if (const Image* image = item.image())
      AddImage(*image, item);
    else if (const Text* text = item.text())
      AddText(*text, item);
  }
  placement_ = {};
  AddParticles(engine);
}

void UiRenderer::Draw(Engine& engine, glm::ivec2 screen) {
  drawCalls_ = 0;
  // A text that did not fit packs the atlas afresh, moving the texts already placed:
  // the frame is then listed again.
  const int packings = text_.packings();
  Build(engine);
  if (text_.packings() != packings) Build(engine);
  text_.EndFrame();
  if (vertices_.empty()) return;

  EnsureIndices(vertices_.size() / 4);
  stream_.Upload(vertices_.data(), vertices_.size() * sizeof(UiVertex));
  stream_.BindVertices();
  gl::Viewport(0, 0, screen.x, screen.y);
  gl::Disable(GL_DEPTH_TEST);
  gl::DepthMask(GL_FALSE);
  gl::Disable(GL_CULL_FACE);
  gl::Enable(GL_BLEND);
  gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  gl::ActiveTexture(GL_TEXTURE1);
  gl::BindTexture(GL_TEXTURE_2D, text_.atlas());
  gl::ActiveTexture(GL_TEXTURE0);
  GLuint bound = 0;
  bool clipped = false, depth = false;
  const GlProgram* used = nullptr;
  for (const Batch& b : batches_) {
    GlProgram& program = programs_.Get(b.features);
    if (&program != used) {
      program.Use();
      program.Set("uScreen", Vec2(screen));
      program.Set("uTexture", 0);
      program.Set("uText", 1);
      used = &program;
    }
    if (b.clipped) {
      gl::Enable(GL_SCISSOR_TEST);
      gl::Scissor(GLint(std::floor(b.clip.min.x)), GLint(std::floor(b.clip.min.y)), GLsizei(std::ceil(b.clip.width())),
                  GLsizei(std::ceil(b.clip.height())));
    } else if (clipped) {
      gl::Disable(GL_SCISSOR_TEST);
    }
    clipped = b.clipped;
    // World-space UI is hidden by what is nearer the camera, and hides nothing.
    if (b.inWorld != depth) {
      depth = b.inWorld;
      if (depth) {
        gl::Enable(GL_DEPTH_TEST);
        gl::DepthFunc(GL_LEQUAL);
      } else {
        gl::Disable(GL_DEPTH_TEST);
      }
    }
    if (b.texture && b.texture != bound) {
      gl::BindTexture(GL_TEXTURE_2D, b.texture);
      bound = b.texture;
    }
    gl::DrawElements(GL_TRIANGLES, GLsizei(b.quads * 6), GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(b.firstQuad * 6 * sizeof(uint32_t)));
    ++drawCalls_;
  }
  gl::Disable(GL_SCISSOR_TEST);
  gl::Disable(GL_DEPTH_TEST);
  gl::DepthMask(GL_TRUE);
  gl::BindVertexArray(0);
}

void UiRenderer::Need(unsigned features, GLuint texture, bool clipped, const UiRect& clip, bool inWorld) {
  if (!batches_.empty()) {
    const Batch& b = batches_.back();
    if (b.features == features && b.texture == texture && b.clipped == clipped && (!clipped || b.clip == clip) &&
        b.inWorld == inWorld)
      return;
  }
  Batch b;
  b.firstQuad = vertices_.size() / 4;
  b.features = features;
  b.texture = texture;
  b.clipped = clipped;
  b.clip = clip;
  b.inWorld = inWorld;
  batches_.push_back(b);
}

void UiRenderer::Quad(UiRect r, UiRect uv, Vec4 color, Vec2 centre, Vec4 shape, Vec4 fill, float localScale) {
  UiVertex v;
  for (int c = 0; c < 4; ++c) v.color[c] = std::uint8_t(std::lround(std::clamp(color[c], 0.0f, 1.0f) * 255));
  v.shape = shape;
  v.fill = fill;
  // Corners counter-clockwise from the bottom left.
  for (int corner = 0; corner < 4; ++corner) {
    const bool fx = corner == 1 || corner == 2, fy = corner >= 2;
    const Vec2 p(fx ? r.max.x : r.min.x, fy ? r.max.y : r.min.y);
    const Vec2 screen = placement_.ToScreen(p);
    v.position = Vec3(screen, placement_.DepthAt(screen));
    v.local = (p - centre) * localScale;
    v.uv = Vec2(fx ? uv.max.x : uv.min.x, fy ? uv.max.y : uv.min.y);
    vertices_.push_back(v);
  }
  ++batches_.back().quads;
}

void UiRenderer::AddImage(const Image& image, const UiDrawItem& item) {
  const Sprite* sprite = image.sprite.get();
  const Vec4 color(item.color.r, item.color.g, item.color.b, item.color.a);
  UiRect rect = item.rect;
  if (image.keepRatio && sprite && image.imageType != ImageType::Sliced)
    rect = Fit(rect, sprite->size.x / std::max(sprite->size.y, 1e-3f));
  const Vec2 half = rect.size() * 0.5f;

  // The shape: plain, or drawn with a signed distance for smooth rounded edges.
  unsigned features = 0;
  float radius = 0;
  GLuint texture = 0;
  if (sprite) {
    const float spriteToScreen = image.imageType == ImageType::Sliced
                                     ? item.pixelScale
                                     : std::min(rect.width() / sprite->size.x, rect.height() / sprite->size.y);
    switch (sprite->shape) {
      case SpriteShape::White: break;
      case SpriteShape::Rounded:
        features = UiRounded;
        radius = std::min(sprite->cornerRadius * spriteToScreen, std::min(half.x, half.y));
        break;
      case SpriteShape::Pill:
        features = UiRounded;
        radius = std::min(half.x, half.y);
        break;
      case SpriteShape::Circle: features = UiEllipse; break;
      case SpriteShape::Image:
        features = UiPicture;
        texture = textures_.Get(sprite->imagePath).id;
        break;
    }
  }

  // Linear fills cut the rect and its texture coordinates; the radial one is a mask.
  UiRect part = Unit();
  Vec4 fill(0);
  const float amount = std::clamp(image.fillAmount, 0.0f, 1.0f);
  if (image.imageType == ImageType::Filled) {
    if (amount <= 0) return;
    switch (image.fillMethod) {
      case FillMethod::Horizontal:
        part = image.fillOrigin == 1 ? UiRect{{1 - amount, 0}, {1, 1}} : UiRect{{0, 0}, {amount, 1}};
        break;
      case FillMethod::Vertical:
        part = image.fillOrigin == 1 ? UiRect{{0, 1 - amount}, {1, 1}} : UiRect{{0, 0}, {1, amount}};
        break;
      case FillMethod::Radial360:
        if (amount < 1) {
          const float starts[4] = {-Pi / 2, 0, Pi / 2, Pi};  // bottom, right, top, left
          features |= UiRadial;
          fill.x = amount;
          fill.y = starts[std::clamp(image.fillOrigin, 0, 3)];
          fill.z = image.fillClockwise ? -1.0f : 1.0f;
        }
        break;
    }
  }

  Need(features, texture, item.clipped, item.clip, item.placement.inWorld);
  const Vec4 shapeData(0, radius, half.x, half.y);
  const bool nineSlice = image.imageType == ImageType::Sliced && sprite && sprite->shape == SpriteShape::Image &&
                         (sprite->border.x > 0 || sprite->border.y > 0 || sprite->border.z > 0 || sprite->border.w > 0);
  if (!nineSlice) {
    Quad(Lerp(rect, part), part, color, rect.center(), shapeData, fill);
    return;
  }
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
      Quad({{xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}}, {{us[i], vs[j]}, {us[i + 1], vs[j + 1]}}, color, rect.center(),
           shapeData, fill);
}

void UiRenderer::AddText(const Text& text, const UiDrawItem& item) {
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
  const TextImage image = text_.Get(request);
  if (image.width <= 0) return;
  // Whole pixels, so glyphs stay crisp.
  const Vec2 size2(float(image.width), float(image.height));
  const Vec2 at = glm::round(rect.min + (rect.size() - size2) * anchor);
  const Color& c = item.color;
  Need(UiText, 0, item.clipped, item.clip, item.placement.inWorld);
  Quad({at, at + size2}, image.uv, Vec4(c.r, c.g, c.b, c.a), at);
}

void UiRenderer::AddParticles(Engine& engine) {
  for (UiParticleEffect* e : engine.world().FindComponents<UiParticleEffect>()) {
    if (!e->IsActiveAndEnabled() || e->particles().empty()) continue;
    // Particles move in the effect's own units about its object; on the screen they are
    // placed about the centre of its rect, in canvas units.
    auto* rt = e->object()->GetComponent<RectTransform>();
    const Vec2 centre = rt ? rt->GetScreenRect().center() : Vec2(0);
    const float scale = rt ? rt->PixelsPerUnit().x : 1;
    const Vec3 origin = e->transform().position();
    const float alpha = CanvasGroup::Of(e->object()).alpha;
    Need(UiEllipse, 0, false, {}, false);
    for (const Particle& p : e->particles()) {
      const Vec2 at = centre + Vec2(p.position - origin) * scale;
      const float r = p.size * scale * 0.5f;
      const float fade = e->lifetime > 0 ? 1 - std::clamp(p.age / e->lifetime, 0.0f, 1.0f) : 1;
      // Local coordinates in units of kDotRadius, so dots of any size share one shape.
      Quad({at - Vec2(r), at + Vec2(r)}, Unit(),
           Vec4(p.color.r, p.color.g, p.color.b, p.color.a * alpha * std::min(1.0f, fade * 3)), at,
           Vec4(0, 0, kDotRadius, kDotRadius), Vec4(0), kDotRadius / std::max(r, 1e-3f));
    }
  }
}

}  // namespace cr
