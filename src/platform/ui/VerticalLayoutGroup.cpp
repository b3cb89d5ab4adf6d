#include "platform/ui/VerticalLayoutGroup.h"

#include <algorithm>

#include "platform/scene/Object.h"
#include "platform/scene/TypeRegistry.h"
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

void VerticalLayoutGroup::RebuildAll(const Object* root) {
  if (!root) return;
  std::vector<VerticalLayoutGroup*> groups = root->GetComponentsInChildren<VerticalLayoutGroup>();
  std::stable_sort(groups.begin(), groups.end(), [](VerticalLayoutGroup* a, VerticalLayoutGroup* b) {
    return Depth(a->object()) > Depth(b->object());
  });
  for (VerticalLayoutGroup* g : groups) g->Rebuild();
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
