#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/Object.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Canvas.h"

namespace cr {
namespace {

// Below this, a map's cross terms are rounding, not a turn.
constexpr float kTurnEpsilon = 1e-5f;

RectTransform::Area ScreenArea(float unitScale) {
  return {{{0, 0}, {float(Screen::width()), float(Screen::height())}}, unitScale};
}

// What a world-space canvas lays its children out in: its own size (`own`, its rect, if
// any), in canvas units.
RectTransform::Area WorldArea(const RectTransform* own) {
  return {{{0, 0}, own ? own->sizeDelta : Vec2(100, 100)}, 1};
}

RectTransform::Frame FrameOver(const RectTransform::Area& area) {
  RectTransform::Frame f;
  f.rect = area.rect;
  f.unitScale = area.unitScale;
  return f;
}

RectTransform::Frame ScreenFrame(float unitScale) { return FrameOver(ScreenArea(unitScale)); }

// A world-space canvas: its rect in canvas units, through its Transform into the world
// and through the main camera onto the screen. The map is the camera's view of the
// canvas at its centre (exact for a flat canvas seen straight on, and close for labels
// a few units across); the depth plane is exact, as clip depth is linear across a plane
// on the screen.
RectTransform::Frame WorldFrame(const Canvas& canvas) {
  const auto* own = canvas.object()->GetComponent<RectTransform>();
  RectTransform::Frame f = FrameOver(WorldArea(own));
  const Vec2 size = f.rect.size();
  const Vec2 pivot = own ? own->pivot : Vec2(0.5f, 0.5f);
  f.inWorld = true;
  const Camera* camera = Camera::main();
  if (!camera || size.x <= 0 || size.y <= 0) {
    f.visible = false;
    return f;
  }
  const Mat4 toClip = camera->ViewProjectionMatrix() * canvas.transform().LocalToWorld();
  const Vec4 px = camera->pixelRect();
  bool behind = false;
  auto project = [&](Vec2 u) {
    const Vec4 clip = toClip * Vec4(u - pivot * size, 0, 1);
    if (clip.w <= 1e-4f) behind = true;
    const Vec3 ndc = Vec3(clip) / std::max(clip.w, 1e-4f);
    return Vec3(px.x + (ndc.x * 0.5f + 0.5f) * px.z, px.y + (ndc.y * 0.5f + 0.5f) * px.w, ndc.z);
  };
  const Vec2 c = size * 0.5f;
  const Vec3 centre = project(c);
  const Vec3 right = project(c + Vec2(c.x, 0)), up = project(c + Vec2(0, c.y));
  const Vec3 dx = (right - project(c - Vec2(c.x, 0))) / size.x;
  const Vec3 dy = (up - project(c - Vec2(0, c.y))) / size.y;
  f.linear = glm::mat2(Vec2(dx), Vec2(dy));
  f.offset = Vec2(centre) - f.linear * c;
  // Depth over the screen, from three points of the plane: solve for its two slopes.
  const glm::mat2 span(Vec2(right - centre), Vec2(up - centre));
  // Behind the camera, or seen edge on (a quarter of it covers under a square pixel):
  // nothing to show.
  if (behind || std::abs(glm::determinant(span)) < 1.0f) {
    f.visible = false;
    return f;
  }
  const Vec2 slope = glm::transpose(glm::inverse(span)) * Vec2(right.z - centre.z, up.z - centre.z);
  f.depth = {centre.z - glm::dot(slope, Vec2(centre)), slope.x, slope.y};
  return f;
}

RectTransform::Frame RootFrame(const Canvas& canvas) {
  return canvas.IsWorldSpace() ? WorldFrame(canvas) : ScreenFrame(canvas.ScaleFactor());
}

RectTransform::Area RootArea(const Canvas& canvas) {
  return canvas.IsWorldSpace() ? WorldArea(canvas.object()->GetComponent<RectTransform>())
                               : ScreenArea(canvas.ScaleFactor());
}

const Canvas* RootCanvasOn(const Object* o) {
  auto* canvas = o->GetComponent<Canvas>();
  return canvas && canvas->enabled() && canvas->IsRoot() ? canvas : nullptr;
}

// The whole screen (or a world-space canvas's plane), when `o` holds a root canvas.
std::optional<RectTransform::Frame> RootCanvasFrame(const Object* o) {
  if (const Canvas* canvas = RootCanvasOn(o)) return RootFrame(*canvas);
  return std::nullopt;
}

std::optional<RectTransform::Area> RootCanvasArea(const Object* o) {
  if (const Canvas* canvas = RootCanvasOn(o)) return RootArea(*canvas);
  return std::nullopt;
}

// What the element on `o` is laid out in: the nearest ancestor with a RectTransform, or
// a root canvas met first; neither is the screen.
struct LayoutParent {
  const RectTransform* rect = nullptr;
  const Canvas* canvas = nullptr;
};
LayoutParent LayoutParentOf(const Object* o) {
  for (const Transform* t = o->transform().parent(); t; t = t->parent()) {
    const Object* p = t->object();
    if (auto* rt = p->GetComponent<RectTransform>()) return {rt, nullptr};
    if (const Canvas* canvas = RootCanvasOn(p)) return {nullptr, canvas};
  }
  return {};
}

// Where an element with these anchors, pivot, position and size lies in a parent rect
// (canvas scale `s`): its rect, and its pivot's point.
struct Placing {
  UiRect rect;
  Vec2 pivotPoint;
};
Placing PlaceIn(const RectTransform& rt, const UiRect& parent, float s) {
  const Vec2 p0 = parent.min, psize = parent.size();
  const Vec2 a0 = p0 + rt.anchorMin * psize;
  const Vec2 a1 = p0 + rt.anchorMax * psize;
  const Vec2 size = (a1 - a0) + rt.sizeDelta * s;
  Placing out;
  out.pivotPoint = a0 + (a1 - a0) * rt.pivot + rt.anchoredPosition * s;
  out.rect.min = out.pivotPoint - size * rt.pivot;
  out.rect.max = out.rect.min + size;
  return out;
}

}  // namespace

UiRect RectTransform::Frame::ToScreen(const UiRect& r) const {
  const Vec2 a = Map(r.min), b = Map(r.max), c = Map({r.min.x, r.max.y}), d = Map({r.max.x, r.min.y});
  return {glm::min(glm::min(a, b), glm::min(c, d)), glm::max(glm::max(a, b), glm::max(c, d))};
}

bool RectTransform::Frame::Turned() const {
  const float size = std::max({std::abs(linear[0].x), std::abs(linear[1].y), 1e-6f});
  return std::abs(linear[0].y) > kTurnEpsilon * size || std::abs(linear[1].x) > kTurnEpsilon * size;
}

Vec2 RectTransform::Frame::AxisScale() const {
  if (!Turned()) return {linear[0].x, linear[1].y};
  return {glm::length(linear[0]), glm::length(linear[1])};
}

UiRect RectTransform::Frame::Placed(UiPlacement& placement) const {
  placement = {};
  placement.inWorld = inWorld;
  placement.depth = depth;
  if (!Turned()) return ToScreen(rect);
  const Vec2 s = AxisScale();
  placement.turned = true;
  placement.origin = offset;
  placement.axes =
      glm::mat2(s.x > 1e-6f ? linear[0] / s.x : Vec2(1, 0), s.y > 1e-6f ? linear[1] / s.y : Vec2(0, 1));
  return {offset + s * rect.min, offset + s * rect.max};
}

RectTransform::Frame RectTransform::ParentFrameOf(const Object* o) {
  const LayoutParent parent = LayoutParentOf(o);
  if (parent.rect) return parent.rect->ComputeFrame();
  return parent.canvas ? RootFrame(*parent.canvas) : ScreenFrame(1);
}

RectTransform::Frame RectTransform::ChildFrameOf(const Object* o) {
  // ComputeFrame answers for a canvas that has a RectTransform too.
  if (auto* rt = o->GetComponent<RectTransform>()) return rt->ComputeFrame();
  if (auto f = RootCanvasFrame(o)) return *f;
  return ParentFrameOf(o);
}

RectTransform::Frame RectTransform::ComputeFrame() const {
  if (auto f = RootCanvasFrame(object())) return *f;
  return ComputeFrame(ParentFrameOf(object()));
}

RectTransform::Frame RectTransform::ComputeFrame(const Frame& parent) const {
  const Placing placed = PlaceIn(*this, parent.rect, parent.unitScale);
  const Vec2 pivotPos = placed.pivotPoint;
  Frame f = parent;
  f.rect = placed.rect;
  // This element's own scale and turn about its pivot, under its parent's map: the
  // rotation's x and y axes as they fall on the screen's plane.
  const Vec3 scale = transform().localScale();
  const glm::mat3 turn = glm::mat3_cast(transform().localRotation());
  const glm::mat2 own(Vec2(turn[0]) * scale.x, Vec2(turn[1]) * scale.y);
  f.linear = parent.linear * own;
  f.offset = parent.offset + parent.linear * (pivotPos - own * pivotPos);
  return f;
}

RectTransform::Area RectTransform::ParentAreaOf(const Object* o) {
  const LayoutParent parent = LayoutParentOf(o);
  if (parent.rect) return parent.rect->ComputeArea();
  return parent.canvas ? RootArea(*parent.canvas) : ScreenArea(1);
}

RectTransform::Area RectTransform::ComputeArea() const {
  if (auto a = RootCanvasArea(object())) return *a;
  const Area parent = ParentAreaOf(object());
  return {PlaceIn(*this, parent.rect, parent.unitScale).rect, parent.unitScale};
}

UiRect RectTransform::GetScreenRect() const {
  const Frame f = ComputeFrame();
  return f.ToScreen(f.rect);
}

Vec2 RectTransform::SizeInUnits() const {
  const Area a = ComputeArea();
  return a.rect.size() / a.unitScale;
}

Vec2 RectTransform::ParentSizeInUnits() const {
  const Area parent = ParentAreaOf(object());
  return parent.rect.size() / parent.unitScale;
}

Vec2 RectTransform::PixelsPerUnit() const {
  const Frame parent = ParentFrameOf(object());
  return parent.AxisScale() * parent.unitScale;
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float units) {
  const Vec2 parentSize = ParentSizeInUnits();
  sizeDelta[axis] = units - (anchorMax[axis] - anchorMin[axis]) * parentSize[axis];
}

void RectTransform::Set(Vec2 aMin, Vec2 aMax, Vec2 piv, Vec2 position, Vec2 size) {
  anchorMin = aMin;
  anchorMax = aMax;
  pivot = piv;
  anchoredPosition = position;
  sizeDelta = size;
}

CR_REGISTER_TYPES(RectTransform) {
  RegisterComponent<RectTransform>("RectTransform")
      .Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta)
      .Field("allowOverlap", &RectTransform::allowOverlap);
}

}  // namespace cr
