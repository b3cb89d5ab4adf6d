/*
 * Stacks a group's children in a column and avoids repeating that work while nothing changes.
 * Rebuild measures the children, may resize the group, shares out spare height, and then writes
 * anchors, size and position to each child. ReadInputs flattens what Rebuild reads and writes into
 * a list of words, and RebuildIfChanged compares such lists to decide whether a rebuild is needed.
 * Both batch calls sort their groups deepest first, because a nested group may resize itself and
 * its parent has to measure it afterwards.
 */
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

// Deepest first; groups at one depth keep their order. The layout sorts its groups every
// frame and there are only ever a few, so this sorts by insertion, with no buffer beyond
// the depths.
void SortDeepestFirst(std::vector<VerticalLayoutGroup*>& groups) {
  if (groups.size() < 2) return;
  std::vector<std::pair<int, VerticalLayoutGroup*>> byDepth;
  byDepth.reserve(groups.size());
  for (VerticalLayoutGroup* g : groups) byDepth.emplace_back(Depth(g->object()), g);
  // The strict comparison leaves equal depths in their order: depths 1, 3, 2, 3 become 3, 3, 2, 1
  // with the first 3 still in front.
  for (size_t i = 1; i < byDepth.size(); ++i)
    for (size_t j = i; j > 0 && byDepth[j - 1].first < byDepth[j].first; --j) std::swap(byDepth[j - 1], byDepth[j]);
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
    // A disabled LayoutElement counts as absent, so its ignoreLayout does not take the child out
    // of the column.
    if (!rt || !o->IsActiveInHierarchy() || (le && le->enabled() && le->ignoreLayout)) continue;
    // The child's present height stands unless an enabled LayoutElement gives a preferredHeight of
    // zero or more; a negative one means no preference.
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
  // This has to come before `available` is read, so that the sharing and the alignment below work
  // with the new size.
  if (fitContentHeight) self->SetSizeWithCurrentAnchors(1, total + padding.top + padding.bottom);
  const float available = self->SizeInUnits().y - padding.top - padding.bottom;

  // Children only ever grow here. With 300 available, a total of 200 and flexible weights 1 and 3,
  // they gain 25 and 75; with both weights 0 they gain 50 each.
  if (controlChildHeight && childForceExpandHeight && available > total && !items.empty()) {
    float weights = 0;
    for (const Item& i : items) weights += i.flexible;
    for (Item& i : items)
      i.height += (available - total) * (weights > 0 ? i.flexible / weights : 1.0f / float(items.size()));
    // The children now fill the space, so the alignment offset below comes out as zero.
    total = available;
  }

  // An align.y of 1 means the top. With 100 to spare, 1 starts the column at the top padding and
  // 0.5 starts it 50 lower. If the children are taller than the space the offset turns negative,
  // and any alignment but the top pushes the column up past the padding.
  const Vec2 align = AnchorFraction(childAlignment);
  float top = padding.top + (available - total) * (1 - align.y);
  const float sidePadding = padding.left + padding.right;
  for (const Item& i : items) {
    RectTransform& rt = *i.rect;
    const Vec2 pivot = rt.pivot;
    // With anchors at both sides, sizeDelta is the difference from the group's width. Paddings of
    // 10 left and 30 right with pivot 0.5 give a sizeDelta of -40 and a position of -10, which
    // puts the left edge at 10.
    if (controlChildWidth) {
      rt.anchorMin.x = 0;
      rt.anchorMax.x = 1;
      rt.sizeDelta.x = -sidePadding;
      rt.anchoredPosition.x = padding.left - sidePadding * pivot.x;
    } else {
      // The width is read before the anchors move, as the size depends on them. Once both anchors
      // meet in one point, sizeDelta is the width itself.
      const float width = rt.SizeInUnits().x;
      rt.anchorMin.x = rt.anchorMax.x = align.x;
      rt.sizeDelta.x = width;
      rt.anchoredPosition.x = padding.left - align.x * (sidePadding + width) + width * pivot.x;
    }
    rt.anchorMin.y = rt.anchorMax.y = 1;
    rt.sizeDelta.y = i.height;
    // Positions run upward from the top edge, hence the minus signs: a top of 10, a height of 40
    // and a pivot of 0.5 give -30.
    rt.anchoredPosition.y = -top - i.height * (1 - pivot.y);
    top += i.height + spacing;
  }
}

void VerticalLayoutGroup::ReadInputs(std::vector<uint32_t>& out) const {
  // This runs for every group every frame, so the values are written through a pointer
  // into room made for the most there can be, and each child's components are looked
  // through once.
  constexpr size_t kOwn = 1 + 5 + 2 + 10 + 5, kPerChild = 3 + 10 + 2;
  const Transform::ChildList& children = transform().children();
  // The writes through `at` are unchecked, so kOwn and kPerChild must cover the longest case. The
  // group has 1 active flag, 5 padding and spacing values, 2 words of settings, 10 of rect and 5
  // of parent area; a child has 3 of identity and flags, 10 of rect and 2 of LayoutElement. Raise
  // them when adding an input.
  out.resize(kOwn + kPerChild * children.size());
  uint32_t* at = out.data();
  auto put = [&at](float v) { *at++ = std::bit_cast<uint32_t>(v); };
  auto putVec = [&put](Vec2 v) { put(v.x), put(v.y); };
  auto putRect = [&putVec](const RectTransform& rt) {
    putVec(rt.anchorMin), putVec(rt.anchorMax), putVec(rt.pivot), putVec(rt.anchoredPosition),
        putVec(rt.sizeDelta);
  };
  auto* self = GetComponent<RectTransform>();
  *at++ = self && IsActiveAndEnabled();
  // An inactive group is a single zero word, so it settles like any other and its list differs as
  // soon as it becomes active.
  if (at[-1] == 0) {
    out.resize(1);
    return;
  }
  for (float v : {padding.left, padding.right, padding.top, padding.bottom, spacing}) put(v);
  *at++ = uint32_t(childAlignment);
  *at++ = controlChildWidth | controlChildHeight << 1 | childForceExpandHeight << 2 | fitContentHeight << 3;
  putRect(*self);
  // Of its parent, only what sizes depend on: the parent's scale and turn move the group
  // and its children on the screen but change none of the values a rebuild sets.
  const RectTransform::Area parent = RectTransform::ParentAreaOf(object());
  putVec(parent.rect.min), putVec(parent.rect.max), put(parent.unitScale);
  for (Transform* child : children) {
    // The identity goes in as well, so swapping two children with equal values still counts as a
    // change.
    Object* o = child->object();
    *at++ = o->handle().index;
    *at++ = o->handle().generation;
    // The first of each kind, as GetComponent would find it.
    RectTransform* rt = nullptr;
    LayoutElement* le = nullptr;
    Canvas* canvas = nullptr;
    const Object::ComponentList& components = o->components();
    for (size_t i = 1; i < components.size(); ++i) {
      Component* c = components[i].get();
      if (!rt && (rt = ComponentCast<RectTransform>(c))) continue;
      if (!le && (le = ComponentCast<LayoutElement>(c))) continue;
      if (!canvas) canvas = ComponentCast<Canvas>(c);
    }
    *at++ = bool(rt) | o->IsActiveInHierarchy() << 1 | bool(le) << 2 | (le && le->enabled()) << 3 |
            (le && le->ignoreLayout) << 4 | (canvas && canvas->enabled()) << 5;
    if (rt) putRect(*rt);
    if (le) put(le->preferredHeight), put(le->flexibleHeight);
  }
  // Children without a rect or a LayoutElement wrote fewer words, so the unused tail is cut off
  // before lists are compared.
  out.resize(size_t(at - out.data()));
}

// The list holds what Rebuild writes too, so equal lists before and after prove that it changed
// nothing. A first call that moves a child leaves the group unsettled, a second that changes
// nothing settles it, and a third returns early. ReadInputs yields at least one word, so an empty
// settled_ cannot be mistaken for a real list.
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

// The list is taken by value, so sorting leaves the caller's order alone.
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
