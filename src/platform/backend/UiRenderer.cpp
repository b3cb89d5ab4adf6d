/*
 * Turns the UI draw list into batched quads and issues their GL draws. Prepare has Build append
 * quads to pending_, one Group per element or piece of one, then Arrange gives the groups layers
 * and copies them into vertices_ as Batch runs, with occluder quads at the end. One upload and one
 * index buffer then serve both DrawOccluders and Draw, so Prepare comes first in a frame, and
 * DrawOccluders before the scene if its shading is to be spared. The vectors are rebuilt on each
 * Prepare and group indices last only until the next Build.
 */
#include "platform/backend/UiRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>

#include "platform/backend/DepthLayers.h"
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

// A quad's corners counter-clockwise from the bottom left, the order of the shared index
// buffer (EnsureIndices).
Vec2 Corner(const UiRect& r, int corner) {
  // Corners 0 to 3 run bottom left, bottom right, top right, top left: x is at its maximum for 1
  // and 2, y for 2 and 3.
  const bool fx = corner == 1 || corner == 2, fy = corner >= 2;
  return {fx ? r.max.x : r.min.x, fy ? r.max.y : r.min.y};
}

// Maps the fractions `f` onto `r`: with r from x = 100 to 300 and f from 0.75 to 1, the result
// runs from 250 to 300.
UiRect Lerp(const UiRect& r, const UiRect& f) {
  return {r.min + r.size() * f.min, r.min + r.size() * f.max};
}

// The rect of a sprite of `aspect` (w / h) fitted inside `r`, centred.
UiRect Fit(const UiRect& r, float aspect) {
  // Only one side shrinks: a 200 x 100 rect with aspect 1 is wider than needed, so its width
  // becomes 100 and the height stays. The small floors keep a flat rect or a zero aspect from
  // dividing by zero.
  Vec2 size = r.size();
  if (size.x / std::max(size.y, 1e-3f) > aspect)
    size.x = size.y * aspect;
  else
    size.y = size.x / std::max(aspect, 1e-3f);
  return {r.center() - size * 0.5f, r.center() + size * 0.5f};
}

// Returns the name by value so that indices_ can be made in the constructor's initializer list,
// ahead of stream_, which is handed it.
GLuint NewBuffer() {
  GLuint b = 0;
  gl::GenBuffers(1, &b);
  return b;
}

}  // namespace

// Both references are kept, so the textures and the text raster must outlive the renderer. The
// attribute numbers given to the programs are the locations the stream's layout uses, and the
// variant names stand in the order of the UiFeature bits; change either side of a pair together.
// indices_ has to stay declared before stream_, as members are initialized in declaration order.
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

// Deleting the buffer takes a current GL context, so the renderer has to go before the window's
// context does.
UiRenderer::~UiRenderer() { gl::DeleteBuffers(1, &indices_); }

// Makes the shared index buffer cover at least `quads` quads. The pattern never varies, so it is
// rewritten only to grow, and at least doubling keeps a slowly growing UI from rebuilding it every
// frame.
void UiRenderer::EnsureIndices(size_t quads) {
  if (quads <= indexedQuads_) return;
  indexedQuads_ = std::max(quads, indexedQuads_ * 2);
  std::vector<uint32_t> indices;
  indices.reserve(indexedQuads_ * 6);
  // Two triangles a quad, sharing the diagonal from corner 0 to corner 2: quad 1 gives 4, 5, 6 and
  // 4, 6, 7.
  for (uint32_t q = 0; q < indexedQuads_; ++q)
    for (uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(q * 4 + corner);
  // The element buffer binding belongs to the bound vertex array, so that is unbound first, or
  // another one's indices would be replaced. BufferData keeps the buffer's name, so vertex arrays
  // that already refer to it see the new contents.
  gl::BindVertexArray(0);
  gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
  gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
}

// Lists the frame from nothing, which lets Prepare call it twice. The order in which items are
// added is the painting order that Arrange has to preserve.
void UiRenderer::Build(Engine& engine) {
  pending_.clear();
  groups_.clear();
  occluderGroups_.clear();
  covered_.clear();
  for (const UiDrawItem& item : UiSystem::BuildDrawList()) {
    // Items too faint to see, or clipped away entirely, are dropped here, so they neither push
    // later elements up a layer nor reach Draw with an empty scissor rect.
    if (item.color.a <= 0.001f) continue;
    if (item.clipped && (item.clip.width() <= 0 || item.clip.height() <= 0)) continue;
    // Begin and Quad read the placement from this member, so it must be set before the item adds
    // anything.
    placement_ = item.placement;
    if (const Image* image = item.image())
      AddImage(*image, item);
    else if (const Text* text = item.text())
      AddText(*text, item);
  }
  // Particles are already in screen pixels; the last item's placement must not move them.
  placement_ = {};
  AddParticles(engine);
}

void UiRenderer::Prepare(Engine& engine) {
  drawCalls_ = 0;
  // A text that did not fit packs the atlas afresh, moving the texts already placed:
  // the frame is then listed again.
  const int packings = text_.packings();
  // Listing the UI is also what asks text_ for its images, so a repacking can show up only once
  // Build has run.
  Build(engine);
  if (text_.packings() != packings) Build(engine);
  text_.EndFrame();
  Arrange();
  if (vertices_.empty()) return;
  // The count includes the occluder quads at the end of vertices_, which are drawn with the same
  // index buffer.
  EnsureIndices(vertices_.size() / 4);
  stream_.Upload(vertices_.data(), vertices_.size() * sizeof(UiVertex));
}

// Copies a group's quads from pending_ to the end of vertices_. It extends the last batch if the
// state is equal and starts a new one otherwise, so the number of UI draws depends on the order in
// which Arrange calls this.
void UiRenderer::Emit(const Group& g, float depth) {
  if (g.quads == 0) return;
  if (batches_.empty() || !(batches_.back().state == g.state)) {
    Batch b;
    b.state = g.state;
    b.firstQuad = vertices_.size() / 4;
    batches_.push_back(b);
  }
  // Where the copied vertices begin; only these take the layer's depth. World-space quads keep the
  // depth that Quad gave them.
  const size_t at = vertices_.size();
  vertices_.insert(vertices_.end(), pending_.begin() + long(g.firstQuad * 4),
                   pending_.begin() + long((g.firstQuad + g.quads) * 4));
  if (!g.state.inWorld)
    for (size_t v = at; v < vertices_.size(); ++v) vertices_[v].position.z = depth;
  batches_.back().quads += g.quads;
}

void UiRenderer::Arrange() {
  vertices_.clear();
  batches_.clear();
  // The comparisons are strict, so rects that merely share an edge do not overlap. A group without
  // quads, whose bounds are still inverted, overlaps nothing.
  auto overlap = [](const UiRect& a, const UiRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
  };
  // World-space elements first, as listed; then the overlay, layered.
  std::vector<size_t> overlay;
  int layers = 0;
  for (size_t i = 0; i < groups_.size(); ++i) {
    // Each overlay group is tested against every earlier one, so the cost grows with the square of
    // their number. For example, a plain panel gets layer 0, a label on it layer 1, and a second
    // panel beside both layer 0 again, where it joins the first panel's run. An equal state needs
    // no step up, because groups of one state are emitted in list order within a layer.
    Group& g = groups_[i];
    if (g.state.inWorld) {
      Emit(g, 0);
      continue;
    }
    if (g.onTop) continue;
    for (size_t j : overlay)
      if (overlap(g.bounds, groups_[j].bounds))
        g.layer = std::max(g.layer, groups_[j].layer + (groups_[j].state == g.state ? 0 : 1));
    layers = std::max(layers, g.layer + 1);
    overlay.push_back(i);
  }
  // One layer more than the elements use: the last is for the particles, which skip the overlap
  // test.
  std::vector<std::vector<size_t>> byLayer(size_t(layers) + 1);
  for (size_t i : overlay) byLayer[size_t(groups_[i].layer)].push_back(i);
  for (size_t i = 0; i < groups_.size(); ++i)
    if (groups_[i].onTop) {
      groups_[i].layer = layers;
      byLayer.back().push_back(i);
    }
  // Within a layer nothing overlaps: each state's groups go together, in order, and
  // the state the layer below ended with goes first, to carry its run on.
  std::vector<bool> emitted(groups_.size(), false);
  for (size_t layer = 0; layer < byLayer.size(); ++layer) {
    // The layer count passed here must match the one used for the occluders below, or an element
    // and its own occluder would get different depths.
    const float depth = OverlayClipDepth(int(layer), layers + 1);
    const std::vector<size_t>& members = byLayer[layer];
    // Emits the layer's remaining groups of one state in list order, which keeps overlapping
    // elements of the same state painted correctly.
    auto emitState = [&](const State& state) {
      for (size_t m : members)
        if (!emitted[m] && groups_[m].state == state) {
          Emit(groups_[m], depth);
          emitted[m] = true;
        }
    };
    // If layer 0 ends with text and layer 1 holds a picture and more text, layer 1's text goes
    // first and lengthens the same batch, saving a draw.
    if (!batches_.empty()) emitState(batches_.back().state);
    for (size_t m : members)
      if (!emitted[m]) emitState(groups_[m].state);
  }
  // The occluders, after the quads, at their elements' depths.
  firstOccluder_ = vertices_.size() / 4;
  // These quads belong to no batch, so Draw leaves them out; DrawOccluders finds them from
  // firstOccluder_ to the end of vertices_.
  for (size_t i = 0; i < covered_.size(); ++i) {
    UiVertex v{};
    v.color[3] = 255;
    const float depth = OverlayClipDepth(groups_[occluderGroups_[i]].layer, layers + 1);
    for (int corner = 0; corner < 4; ++corner) {
      v.position = Vec3(Corner(covered_[i], corner), depth);
      vertices_.push_back(v);
    }
  }
}

// The state both passes share. LEQUAL matters: a panel's own quad has exactly the depth its
// occluder wrote, and would be rejected by LESS.
void UiRenderer::BindForDrawing(glm::ivec2 screen) {
  stream_.BindVertices();
  gl::Viewport(0, 0, screen.x, screen.y);
  gl::Disable(GL_CULL_FACE);
  gl::Disable(GL_SCISSOR_TEST);
  gl::Enable(GL_DEPTH_TEST);
  gl::DepthFunc(GL_LEQUAL);
}

void UiRenderer::DrawOccluders(glm::ivec2 screen) {
  const size_t quads = vertices_.size() / 4 - firstOccluder_;
  if (quads == 0) return;
  BindForDrawing(screen);
  // Depth is the only output: blending is off and the colour mask keeps the picture as it was.
  gl::DepthMask(GL_TRUE);
  gl::Disable(GL_BLEND);
  gl::ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  GlProgram& plain = programs_.Get(0);
  plain.Use();
  plain.Set("uScreen", Vec2(screen));
  // The offset is in bytes into the index buffer, six indices a quad: with 10 UI quads before
  // them, the occluders start at index 60, byte 240.
  gl::DrawElements(GL_TRIANGLES, GLsizei(quads * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(firstOccluder_ * 6 * sizeof(uint32_t)));
  ++drawCalls_;
  // The colour mask also governs clears and later drawing, so it is put back at once.
  gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  gl::BindVertexArray(0);
}

void UiRenderer::Draw(glm::ivec2 screen) {
  if (batches_.empty()) return;
  BindForDrawing(screen);
  // Nothing writes depth: world-space UI is hidden by what is nearer the camera, and
  // overlay elements by the occluders drawn after them.
  gl::DepthMask(GL_FALSE);
  // Alpha has its own factors so that coverage accumulates: half-transparent over opaque gives 0.5
  // + 1 x 0.5 = 1, where the colour factors would leave 0.75.
  gl::Enable(GL_BLEND);
  gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  gl::ActiveTexture(GL_TEXTURE1);
  gl::BindTexture(GL_TEXTURE_2D, text_.atlas());
  // Unit 0 is left active, so the loop's texture binds replace the picture and not the text atlas
  // on unit 1.
  gl::ActiveTexture(GL_TEXTURE0);
  // These mirror the GL state so that only changes are issued. They must agree with what was just
  // set: blending on and scissor off. inWorld starts at -1 so that the first batch sets the depth
  // range whichever kind it is.
  GLuint bound = 0;
  bool clipped = false, opaque = false;
  int inWorld = -1;
  const GlProgram* used = nullptr;
  for (const Batch& b : batches_) {
    GlProgram& program = programs_.Get(b.state.features);
    // The uniforms are set again on each change of program, since each program holds its own
    // values.
    if (&program != used) {
      program.Use();
      program.Set("uScreen", Vec2(screen));
      program.Set("uTexture", 0);
      program.Set("uText", 1);
      used = &program;
    }
    if (b.state.clipped) {
      const UiRect& c = b.state.clip;
      gl::Enable(GL_SCISSOR_TEST);
      gl::Scissor(GLint(std::floor(c.min.x)), GLint(std::floor(c.min.y)), GLsizei(std::ceil(c.width())),
                  GLsizei(std::ceil(c.height())));
    } else if (clipped) {
      gl::Disable(GL_SCISSOR_TEST);
    }
    clipped = b.state.clipped;
    // World-space quads are squeezed into depths from kOverlayDepths to 1, while overlay quads use
    // the whole range, as the occluders' depths do.
    if (int(b.state.inWorld) != inWorld) {
      inWorld = b.state.inWorld;
      gl::DepthRange(b.state.inWorld ? kOverlayDepths : 0, 1);
    }
    if (b.state.opaque != opaque) {
      opaque = b.state.opaque;
      if (opaque)
        gl::Disable(GL_BLEND);
      else
        gl::Enable(GL_BLEND);
    }
    // Batches without a picture leave the old binding in place, so a later batch with the same
    // texture needs no new bind.
    if (b.state.texture && b.state.texture != bound) {
      gl::BindTexture(GL_TEXTURE_2D, b.state.texture);
      bound = b.state.texture;
    }
    gl::DrawElements(GL_TRIANGLES, GLsizei(b.quads * 6), GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(b.firstQuad * 6 * sizeof(uint32_t)));
    ++drawCalls_;
  }
  // Puts back what the loop may have changed. The depth mask and the scissor test matter most, as
  // both also limit what a clear reaches.
  gl::DepthRange(0, 1);
  gl::Enable(GL_BLEND);
  gl::Disable(GL_SCISSOR_TEST);
  gl::Disable(GL_DEPTH_TEST);
  gl::DepthMask(GL_TRUE);
  gl::BindVertexArray(0);
}

// Call it straight after Begin, because it reads and records the last group. It returns without
// effect for a blended group or a rect that is too small.
void UiRenderer::AddOccluder(UiRect r, const UiDrawItem& item) {
  constexpr float kSmallest = 24;  // pixels a side: below, a draw saves less than it costs
  if (!groups_.back().state.opaque) return;  // the group it joins, just begun
  if (item.clipped) r = r.Intersect(item.clip);
  // Rounds inwards, so a partly covered pixel is never counted: 10.3 to 50.7 becomes 11 to 50.
  // Clipping comes first, since what is clipped away hides nothing.
  r = {glm::ceil(r.min), glm::floor(r.max)};  // whole pixels only
  if (r.width() < kSmallest || r.height() < kSmallest) return;
  occluderGroups_.push_back(groups_.size() - 1);
  covered_.push_back(r);
}

// Opens a group at the end of pending_. A group's quads must be contiguous, so each Begin also
// ends the group before it.
void UiRenderer::Begin(unsigned features, GLuint texture, bool clipped, const UiRect& clip, bool opaque) {
  Group g;
  g.state = {features, texture, clipped, clip, placement_.inWorld, opaque};
  g.firstQuad = pending_.size() / 4;
  // Inverted bounds, so the first corner added sets both the minimum and the maximum.
  g.bounds = {Vec2(std::numeric_limits<float>::max()), Vec2(std::numeric_limits<float>::lowest())};
  groups_.push_back(g);
}

// Adds to the group opened last, so a Begin must come first.
void UiRenderer::Quad(UiRect r, UiRect uv, Vec4 color, Vec2 centre, Vec4 shape, Vec4 fill, float localScale) {
  UiVertex v;
  // Clamped before scaling, since tints can leave [0, 1] and a byte would wrap; 0.5 becomes 128.
  for (int c = 0; c < 4; ++c) v.color[c] = std::uint8_t(std::lround(std::clamp(color[c], 0.0f, 1.0f) * 255));
  v.shape = shape;
  v.fill = fill;
  Group& g = groups_.back();
  // Corners counter-clockwise from the bottom left.
  for (int corner = 0; corner < 4; ++corner) {
    const Vec2 p = Corner(r, corner);
    // Only the position goes through the placement. The local coordinates come from the unplaced
    // point, so a turned element keeps its rounded shape, while the bounds grow to the upright box
    // around it.
    const Vec2 screen = placement_.ToScreen(p);
    v.position = Vec3(screen, placement_.DepthAt(screen));
    v.local = (p - centre) * localScale;
    v.uv = Corner(uv, corner);
    pending_.push_back(v);
    g.bounds.min = glm::min(g.bounds.min, screen);
    g.bounds.max = glm::max(g.bounds.max, screen);
  }
  ++g.quads;
}

void UiRenderer::AddImage(const Image& image, const UiDrawItem& item) {
  const Sprite* sprite = image.sprite.get();
  const Vec4 color(item.color.r, item.color.g, item.color.b, item.color.a);
  UiRect rect = item.rect;
  // Sliced images are left out: they are meant to stretch.
  if (image.keepRatio && sprite && image.imageType != ImageType::Sliced)
    rect = Fit(rect, sprite->size.x / std::max(sprite->size.y, 1e-3f));
  const Vec2 half = rect.size() * 0.5f;

  // The shape: plain, or drawn with a signed distance for smooth rounded edges.
  unsigned features = 0;
  float radius = 0;
  GLuint texture = 0;
  if (sprite) {
    // A sliced sprite keeps its corner size on the screen however far it stretches; others scale
    // with the rect, by the smaller ratio.
    const float spriteToScreen = image.imageType == ImageType::Sliced
                                     ? item.pixelScale
                                     : std::min(rect.width() / sprite->size.x, rect.height() / sprite->size.y);
    switch (sprite->shape) {
      case SpriteShape::White: break;
      case SpriteShape::Rounded:
        features = UiRounded;
        // Capped at half the shorter side, so opposite corners cannot cross: a 100 x 20 rect has a
        // radius of at most 10.
        radius = std::min(sprite->cornerRadius * spriteToScreen, std::min(half.x, half.y));
        break;
      case SpriteShape::Pill:
        features = UiRounded;
        radius = std::min(half.x, half.y);
        break;
      case SpriteShape::Circle:
        features = UiEllipse;
        break;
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
    // An empty fill leaves before any Begin, so it adds no group.
    if (amount <= 0) return;
    switch (image.fillMethod) {
      case FillMethod::Horizontal:
        // Origin 1 fills from the far side: an amount of 0.25 shows x from 0.75 to 1, any other
        // origin 0 to 0.25.
        part = image.fillOrigin == 1 ? UiRect{{1 - amount, 0}, {1, 1}} : UiRect{{0, 0}, {amount, 1}};
        break;
      case FillMethod::Vertical:
        part = image.fillOrigin == 1 ? UiRect{{0, 1 - amount}, {1, 1}} : UiRect{{0, 0}, {1, amount}};
        break;
      case FillMethod::Radial360:
        // A full circle needs no mask, so at 1 the image keeps its plainer and cheaper program.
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

  // Half size and centre come from the whole rect, not the part shown, so a half-filled pill keeps
  // its round end and is cut straight at the fill's edge.
  const Vec4 shapeData(0, radius, half.x, half.y);
  const bool nineSlice = image.imageType == ImageType::Sliced && sprite && sprite->shape == SpriteShape::Image &&
                         (sprite->border.x > 0 || sprite->border.y > 0 || sprite->border.z > 0 || sprite->border.w > 0);
  const UiRect drawn = Lerp(rect, part);
  // Whole-pixel splitting and occluders work along the screen's axes, so turned and world-space
  // elements take the general path at the end.
  const bool upright = !item.placement.turned && !item.placement.inWorld;
  const bool opaque = upright && color.a >= 1;
  if (features == 0 && upright) {  // a plain rectangle: opaque ones need no blending
    Begin(0, 0, item.clipped, item.clip, opaque);
    AddOccluder(drawn, item);
    Quad(drawn, part, color, rect.center(), shapeData, fill);
    return;
  }
  if (features == UiRounded && upright) {
    // Clear of the corners and a pixel in from the straight edges, the shape is solid:
    // either a band across (a tall panel) or a band down (a wide row), whichever is
    // larger, is drawn plain (and, being whole pixels, hides what is under it); the
    // frame around it, in whole pixels too so each pixel is drawn once, with the rounded
    // edge.
    const float r = radius + 1;
    const UiRect across{glm::ceil(drawn.min + Vec2(1, r)), glm::floor(drawn.max - Vec2(1, r))};
    const UiRect down{glm::ceil(drawn.min + Vec2(r, 1)), glm::floor(drawn.max - Vec2(r, 1))};
    auto area = [](const UiRect& u) { return std::max(u.width(), 0.0f) * std::max(u.height(), 0.0f); };
    const bool wide = area(down) >= area(across);
    const UiRect inner = wide ? down : across;
    // A small middle is not worth splitting off; such shapes are drawn whole below.
    if (inner.width() >= 8 && inner.height() >= 8) {
      Begin(0, 0, item.clipped, item.clip, opaque);
      AddOccluder(inner, item);
      Quad(inner, part, color, rect.center(), shapeData, fill);
      // Two full sides of the rectangle, and two strips between them.
      const std::array<UiRect, 4> frame =
          wide ? std::array<UiRect, 4>{UiRect{drawn.min, {inner.min.x, drawn.max.y}},
                                       UiRect{{inner.max.x, drawn.min.y}, drawn.max},
                                       UiRect{{inner.min.x, drawn.min.y}, {inner.max.x, inner.min.y}},
                                       UiRect{{inner.min.x, inner.max.y}, {inner.max.x, drawn.max.y}}}
               : std::array<UiRect, 4>{UiRect{drawn.min, {drawn.max.x, inner.min.y}},
                                       UiRect{{drawn.min.x, inner.max.y}, drawn.max},
                                       UiRect{{drawn.min.x, inner.min.y}, {inner.min.x, inner.max.y}},
                                       UiRect{{inner.max.x, inner.min.y}, {drawn.max.x, inner.max.y}}};
      // Each strip is a group of its own. A single group's bounds would span the whole panel and
      // overlap the middle, forcing the frame up a layer; separate strips only touch it and can
      // share its layer.
      for (const UiRect& f : frame) {
        Begin(UiRounded, 0, item.clipped, item.clip, false);
        Quad(f, part, color, rect.center(), shapeData, fill);
      }
      return;
    }
  }
  Begin(features, texture, item.clipped, item.clip, false);
  if (!nineSlice) {
    Quad(drawn, part, color, rect.center(), shapeData, fill);
    return;
  }
  // Borders keep their size on the screen; the middle stretches.
  const Vec4 b = sprite->border;
  // Borders stop at the centre, so they never cross in a small rect: a 30 pixel left border in a
  // rect 40 wide becomes 20. The border holds left, bottom, right and top in x, y, z and w.
  const float xs[4] = {rect.min.x, std::min(rect.min.x + b.x * item.pixelScale, rect.center().x),
                       std::max(rect.max.x - b.z * item.pixelScale, rect.center().x), rect.max.x};
  const float ys[4] = {rect.min.y, std::min(rect.min.y + b.y * item.pixelScale, rect.center().y),
                       std::max(rect.max.y - b.w * item.pixelScale, rect.center().y), rect.max.y};
  // The texture cuts depend on the sprite alone: a border of 16 in a sprite 64 wide cuts at 0.25
  // at any screen size.
  const float us[4] = {0, b.x / sprite->size.x, 1 - b.z / sprite->size.x, 1};
  const float vs[4] = {0, b.y / sprite->size.y, 1 - b.w / sprite->size.y, 1};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      Quad({{xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}}, {{us[i], vs[j]}, {us[i + 1], vs[j + 1]}}, color,
           rect.center(), shapeData, fill);
}

void UiRenderer::AddText(const Text& text, const UiDrawItem& item) {
  if (text.text.empty()) return;
  const UiRect rect = item.rect;
  const Vec2 anchor = AnchorFraction(text.alignment);
  TextRequest request;
  request.text = text.text;
  request.bold = text.bold;
  // An anchor of 0 gives 0, 1 gives 2, and anything between gives 1.
  request.align = anchor.x == 0 ? 0 : anchor.x == 1 ? 2 : 1;
  // 0 means no wrapping, so a rect narrower than a pixel asks for 1 instead.
  request.wrapWidth = text.wrap ? std::max(1, int(std::floor(rect.width()))) : 0;
  const int size = std::max(1, int(std::lround(text.fontSize * item.pixelScale)));
  request.pixelSize =
      text.bestFit ? text_.FitSize(request, int(std::lround(text.minFontSize * item.pixelScale)), size, rect.size())
                   : size;
  const TextImage image = text_.Get(request);
  // Leaves before Begin, so a text without an image adds no group.
  if (image.width <= 0) return;
  // Whole pixels, so glyphs stay crisp.
  const Vec2 size2(float(image.width), float(image.height));
  // A text 40 wide centred in a rect of 100.5 starts at 30.25, rounded to 30. One larger than its
  // rect overflows on the sides its anchor allows, both if centred.
  const Vec2 at = glm::round(rect.min + (rect.size() - size2) * anchor);
  const Color& c = item.color;
  Begin(UiText, 0, item.clipped, item.clip, false);
  Quad({at, at + size2}, image.uv, Vec4(c.r, c.g, c.b, c.a), at);
}

void UiRenderer::AddParticles(Engine& engine) {
  for (UiParticleEffect* e : engine.world().FindComponents<UiParticleEffect>()) {
    if (!e->IsActiveAndEnabled() || e->particles().empty()) continue;
    // Particles move in the effect's own units about its object; on the screen they are
    // placed about the centre of its rect, in canvas units.
    auto* rt = e->object()->GetComponent<RectTransform>();
    // Without a RectTransform the effect is placed about the screen's origin at one pixel a unit.
    const Vec2 centre = rt ? rt->GetScreenRect().center() : Vec2(0);
    const float scale = rt ? rt->PixelsPerUnit().x : 1;
    const Vec3 origin = e->transform().position();
    const float alpha = CanvasGroup::Of(e->object()).alpha;
    Begin(UiEllipse, 0, false, {}, false);
    // Keeps Arrange from layering it among the elements. Effects share one state, so they are
    // drawn in a single run, in the order found.
    groups_.back().onTop = true;
    for (const Particle& p : e->particles()) {
      const Vec2 at = centre + Vec2(p.position - origin) * scale;
      const float r = p.size * scale * 0.5f;
      // Tripled below, this keeps a dot at full strength for two thirds of its life: at age 2.5 of
      // 3 it is 1/6, so the alpha is halved. A lifetime of 0 means no fading.
      const float fade = e->lifetime > 0 ? 1 - std::clamp(p.age / e->lifetime, 0.0f, 1.0f) : 1;
      // Local coordinates in units of kDotRadius, so dots of any size share one shape.
      Quad({at - Vec2(r), at + Vec2(r)}, Unit(),
           Vec4(p.color.r, p.color.g, p.color.b, p.color.a * alpha * std::min(1.0f, fade * 3)), at,
           Vec4(0, 0, kDotRadius, kDotRadius), Vec4(0), kDotRadius / std::max(r, 1e-3f));
    }
  }
}

}  // namespace cr
