#include "platform/ui/VerticalLayoutGroup.h"

#include <algorithm>
#include <bit>

#include "platform/scene/Object.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"

namespace cr {
namespace {

struct Item {
  RectTransform* rect;
  float height;
  float flexible;
};

int Depth(const Object* o) {
  int d = 0;
  for (const Transform* t = o->transform().parent(); t; t = t->parent()) ++d;
  return d;
}

void SortDeepestFirst(std::vector<VerticalLayoutGroup*>& groups) {
  std::vector<std::pair<int, VerticalLayoutGroup*>> byDepth;
  for (VerticalLayoutGroup* g : groups) byDepth.emplace_back(Depth(g->object()), g);
  std::stable_sort(byDepth.begin(), byDepth.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  for (size_t i = 0; i < groups.size(); ++i) groups[i] = byDepth[i].second;
}

}  // namespace

void VerticalLayoutGroup::Rebuild() {
  auto* self = GetComponent<RectTransform>();
  if (!self || !IsActiveAndEnabled()) return;
  std::vector<Item> items;
  for (Transform* child : transform().children()) {
    Object* o = child->object();
    auto* rt = o->GetComponent<RectTransform>();
    auto* le = o->GetComponent<LayoutElement>();
    if (!rt || !o->IsActiveInHierarchy() || (le && le->enabled() && le->ignoreLayout)) continue;
    Item item{rt, rt->SizeInUnits().y, 0};
    if (controlChildHeight && le && le->enabled()) {
      if (le->preferredHeight >= 0) item.height = le->preferredHeight;
      item.flexible = std::max(0.0f, le->flexibleHeight);
    }
    items.push_back(item);
  }

  float total = 0;
  for (const Item& i : items) total += i.height;
  if (!items.empty()) total += spacing * float(items.size() - 1);
  if (fitContentHeight) self->SetSizeWithCurrentAnchors(1, total + padding.top + padding.bottom);
  const float available = self->SizeInUnits().y - padding.top - padding.bottom;

  if (controlChildHeight && childForceExpandHeight && available > total && !items.empty()) {
    float weights = 0;
    for (const Item& i : items) weights += i.flexible;
    for (Item& i : items)
      i.height += (available - total) * (weights > 0 ? i.flexible / weights : 1.0f / float(items.size()));
    total = available;
  }

  const Vec2 align = AnchorFraction(childAlignment);
  float top = padding.top + (available - total) * (1 - align.y);
  const float sidePadding = padding.left + padding.right;
  for (const Item& i : items) {
    RectTransform& rt = *i.rect;
    const Vec2 pivot = rt.pivot;
    if (controlChildWidth) {
      rt.anchorMin.x = 0;
      rt.anchorMax.x = 1;
      rt.sizeDelta.x = -sidePadding;
      rt.anchoredPosition.x = padding.left - sidePadding * pivot.x;
    } else {
      const float width = rt.SizeInUnits().x;
      rt.anchorMin.x = rt.anchorMax.x = align.x;
      rt.sizeDelta.x = width;
      rt.anchoredPosition.x = padding.left - align.x * (sidePadding + width) + width * pivot.x;
    }
    rt.anchorMin.y = rt.anchorMax.y = 1;
    rt.sizeDelta.y = i.height;
    rt.anchoredPosition.y = -top - i.height * (1 - pivot.y);
    top += i.height + spacing;
  }
}

void VerticalLayoutGroup::ReadInputs(std::vector<uint32_t>& out) const {
  out.clear();
  auto put = [&out](float v) { out.push_back(std::bit_cast<uint32_t>(v)); };
  auto putVec = [&put](Vec2 v) { put(v.x), put(v.y); };
  auto putRect = [&putVec](const RectTransform& rt) {
    putVec(rt.anchorMin), putVec(rt.anchorMax), putVec(rt.pivot), putVec(rt.anchoredPosition),
        putVec(rt.sizeDelta);
  };
  auto* self = GetComponent<RectTransform>();
  out.push_back(self && IsActiveAndEnabled());
  if (out.back() == 0) return;
  for (float v : {padding.left, padding.right, padding.top, padding.bottom, spacing}) put(v);
  out.push_back(uint32_t(childAlignment));
  out.push_back(controlChildWidth | controlChildHeight << 1 | childForceExpandHeight << 2 |
                fitContentHeight << 3);
  putRect(*self);
  const RectTransform::Frame parent = RectTransform::ParentFrameOf(object());
  putVec(parent.rect.min), putVec(parent.rect.max), putVec(parent.linear[0]), putVec(parent.linear[1]),
      putVec(parent.offset), put(parent.unitScale);
  for (Transform* child : transform().children()) {
    Object* o = child->object();
    out.push_back(o->handle().index);
    out.push_back(o->handle().generation);
    auto* rt = o->GetComponent<RectTransform>();
    auto* le = o->GetComponent<LayoutElement>();
    auto* canvas = o->GetComponent<Canvas>();
    out.push_back(bool(rt) | o->IsActiveInHierarchy() << 1 | bool(le) << 2 | (le && le->enabled()) << 3 |
                  (le && le->ignoreLayout) << 4 | (canvas && canvas->enabled()) << 5);
    if (rt) putRect(*rt);
    if (le) put(le->preferredHeight), put(le->flexibleHeight);
  }
}

void VerticalLayoutGroup::RebuildIfChanged() {
  ReadInputs(before_);
  if (!settled_.empty() && before_ == settled_) return;
  Rebuild();
  ReadInputs(after_);
  if (after_ == before_)
    settled_.swap(after_);
  else
    settled_.clear();
}

void VerticalLayoutGroup::RebuildAll(const Object* root) {
  if (!root) return;
  std::vector<VerticalLayoutGroup*> groups = root->GetComponentsInChildren<VerticalLayoutGroup>();
  SortDeepestFirst(groups);
  for (VerticalLayoutGroup* g : groups) g->Rebuild();
}

void VerticalLayoutGroup::RebuildChanged(std::vector<VerticalLayoutGroup*> groups) {
  SortDeepestFirst(groups);
  for (VerticalLayoutGroup* g : groups) g->RebuildIfChanged();
}

CR_REGISTER_TYPES(VerticalLayoutGroup) {
  RegisterRecord<RectOffset>("RectOffset")
      .Field("left", &RectOffset::left)
      .Field("right", &RectOffset::right)
      .Field("top", &RectOffset::top)
      .Field("bottom", &RectOffset::bottom);
  RegisterComponent<VerticalLayoutGroup>("VerticalLayoutGroup")
      .Field("padding", &VerticalLayoutGroup::padding)
      .Field("spacing", &VerticalLayoutGroup::spacing)
      .Field("childAlignment", &VerticalLayoutGroup::childAlignment)
      .Field("controlChildWidth", &VerticalLayoutGroup::controlChildWidth)
      .Field("controlChildHeight", &VerticalLayoutGroup::controlChildHeight)
      .Field("childForceExpandHeight", &VerticalLayoutGroup::childForceExpandHeight)
      .Field("fitContentHeight", &VerticalLayoutGroup::fitContentHeight);
}

}  // namespace cr
