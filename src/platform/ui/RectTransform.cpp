#include "platform/ui/RectTransform.h"

#include <optional>

#include "platform/render/Screen.h"
#include "platform/scene/Object.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Canvas.h"

namespace cr {
namespace {

RectTransform::Frame ScreenFrame(float unitScale) {
  RectTransform::Frame f;
  f.rect = {{0, 0}, {float(Screen::width()), float(Screen::height())}};
  f.unitScale = unitScale;
  return f;
}

// The whole screen, when `o` holds a root canvas.
std::optional<RectTransform::Frame> RootCanvasFrame(const Object* o) {
  auto* canvas = o->GetComponent<Canvas>();
  if (!canvas || !canvas->enabled() || !canvas->IsRoot()) return std::nullopt;
  return ScreenFrame(canvas->ScaleFactor());
}

}  // namespace

UiRect RectTransform::Frame::ToScreen(const UiRect& r) const {
  const Vec2 a = offset + scale * r.min;
  const Vec2 b = offset + scale * r.max;
  return {glm::min(a, b), glm::max(a, b)};
}

RectTransform::Frame RectTransform::ParentFrameOf(const Object* o) {
  for (const Transform* t = o->transform().parent(); t; t = t->parent()) {
    const Object* p = t->object();
    if (auto* rt = p->GetComponent<RectTransform>()) return rt->ComputeFrame();
    if (auto f = RootCanvasFrame(p)) return *f;
  }
  return ScreenFrame(1);
}

RectTransform::Frame RectTransform::ChildFrameOf(const Object* o) {
  // ComputeFrame answers for a canvas that has a RectTransform too.
  if (auto* rt = o->GetComponent<RectTransform>()) return rt->ComputeFrame();
  if (auto f = RootCanvasFrame(o)) return *f;
  return ParentFrameOf(o);
}

RectTransform::Frame RectTransform::ComputeFrame() const {
  if (auto f = RootCanvasFrame(object())) return *f;
  const Frame parent = ParentFrameOf(object());
  const float s = parent.unitScale;
  const Vec2 p0 = parent.rect.min, psize = parent.rect.size();
  const Vec2 a0 = p0 + anchorMin * psize;
  const Vec2 a1 = p0 + anchorMax * psize;
  const Vec2 size = (a1 - a0) + sizeDelta * s;
  const Vec2 pivotPos = a0 + (a1 - a0) * pivot + anchoredPosition * s;
  Frame f;
  f.rect.min = pivotPos - size * pivot;
  f.rect.max = f.rect.min + size;
  f.unitScale = s;
  // This element's own scale about its pivot, under its parent's map.
  const Vec2 local(transform().localScale());
  f.scale = parent.scale * local;
  f.offset = parent.offset + parent.scale * (pivotPos - pivotPos * local);
  return f;
}

UiRect RectTransform::GetScreenRect() const {
  const Frame f = ComputeFrame();
  return f.ToScreen(f.rect);
}

Vec2 RectTransform::SizeInUnits() const {
  const Frame f = ComputeFrame();
  return f.rect.size() / f.unitScale;
}

Vec2 RectTransform::ParentSizeInUnits() const {
  const Frame parent = ParentFrameOf(object());
  return parent.rect.size() / parent.unitScale;
}

Vec2 RectTransform::PixelsPerUnit() const {
  const Frame parent = ParentFrameOf(object());
  return parent.scale * parent.unitScale;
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
      .Field("sizeDelta", &RectTransform::sizeDelta);
}

}  // namespace cr
