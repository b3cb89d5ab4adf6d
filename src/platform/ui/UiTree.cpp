/*
 * Flattens the active UI into one list of entries in draw order, which UiSystem reads forwards to
 * draw and backwards to hit-test. CollectUi sorts the visible root canvases, then a Walker goes
 * down each one, parents before children, carrying the control, scroll rect, clip and group effect
 * inherited so far. Each entry takes a copy of that state, so HitAt needs no further walk up the
 * hierarchy.
 */
#include "platform/ui/UiTree.h"

#include <algorithm>

#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"

namespace cr {
namespace {

// What an object inherits from above. It is passed by value, so a change reaches the object's
// descendants but not its siblings.
struct WalkState {
  Canvas* canvas = nullptr;
  Selectable* control = nullptr;
  ScrollRect* scrollRect = nullptr;
  bool clipped = false;
  UiRect clip;
  CanvasGroup::Effect group;
};

template <class T>
T* FirstEnabled(const Object* o) {
  for (T* c : o->GetComponents<T>())
    if (c->enabled()) return c;
  return nullptr;
}

class Walker {
 public:
  // Viewports are gathered up front because the walk tests each object against this list to know
  // that it clips its children.
  explicit Walker(const World& world) {
    for (ScrollRect* s : world.FindComponents<ScrollRect>())
      if (s->enabled())
        if (RectTransform* v = s->ViewportTransform()) viewports_.push_back(v->object());
  }

  // `o` is active in the hierarchy; `parent` is the frame it is laid out in.
  void Walk(Object* o, WalkState state, const RectTransform::Frame& parent) {
    // Groups combine downwards: alpha 0.5 inside alpha 0.5 gives 0.25, and an inner group cannot
    // turn back on what an outer one turned off.
    for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      state.group.alpha *= g->alpha;
      state.group.interactable = state.group.interactable && g->interactable;
      state.group.blocksRaycasts = state.group.blocksRaycasts && g->blocksRaycasts;
    }
    // The nearest enabled control replaces the inherited one; a disabled one leaves it in place.
    if (Selectable* s = FirstEnabled<Selectable>(o)) state.control = s;
    if (ScrollRect* s = FirstEnabled<ScrollRect>(o)) state.scrollRect = s;

    RectTransform* rt = o->GetComponent<RectTransform>();
    const bool isCanvas = o == state.canvas->object();
    // Frames are worked out on the way down, each from its parent's; the canvas is
    // handed its own.
    const RectTransform::Frame f = rt && !isCanvas ? rt->ComputeFrame(parent) : parent;
    // An object without a rect makes no entry, but its children are still walked, in the frame it
    // was given.
    if (rt || isCanvas) {
      UiEntry base;
      base.object = o;
      base.control = state.control;
      base.scrollRect = state.scrollRect;
      base.canvas = state.canvas;
      if (isCanvas && !f.inWorld)
        base.rect = f.rect;
      else
        base.rect = f.Placed(base.placement);
      base.clipped = state.clipped;
      base.clip = state.clip;
      base.alpha = state.group.alpha;
      base.blocksRaycasts = state.group.blocksRaycasts;
      base.pixelScale = f.unitScale * f.AxisScale().y;
      bool hasTarget = false;
      for (Graphic* g : o->GetComponents<Graphic>()) {
        if (!g->enabled()) continue;
        UiEntry e = base;
        e.graphic = g;
        entries_.push_back(e);
        hasTarget = hasTarget || g->raycastTarget;
      }
      // A control takes presses over its rect even with no raycast target of its own.
      if (!hasTarget && state.control && state.control->object() == o) entries_.push_back(base);
      // What lies below a mask or a viewport is clipped to it.
      if (FirstEnabled<RectMask>(o) ||
          std::find(viewports_.begin(), viewports_.end(), o) != viewports_.end()) {
        // Done after the object's own entries are stored, so a mask does not clip its own
        // graphics. Nested clips intersect: x from 0 to 100 and x from 60 to 150 leave 60 to 100.
        state.clip = state.clipped ? state.clip.Intersect(base.Bounds()) : base.Bounds();
        state.clipped = true;
      }
    }
    // Child order is draw order, so a later sibling covers an earlier one and is hit before it.
    for (Transform* child : o->transform().children())
      if (child->object()->IsActiveSelf() && !child->object()->IsDestroying())
        Walk(child->object(), state, f);
  }

  std::vector<UiEntry> entries_;

 private:
  std::vector<const Object*> viewports_;
};

}  // namespace

bool UiEntry::HitAt(Vec2 p) const {
  // The rect is tested in the element's own pixels and the clip in screen pixels. An element
  // folded flat maps the point to infinity, which no rect contains.
  if (!blocksRaycasts || !rect.Contains(placement.FromScreen(p)) || (clipped && !clip.Contains(p)))
    return false;
  // A graphic that is not a raycast target, as a Text is by default, lets the point through to the
  // entries beneath.
  return graphic ? graphic->raycastTarget : control != nullptr;
}

std::vector<UiEntry> CollectUi(const World& world) {
  std::vector<std::pair<Canvas*, RectTransform::Frame>> roots;
  for (Canvas* c : world.FindComponents<Canvas>())  // FindComponents: active ones only
    if (c->enabled() && c->IsRoot())
      if (RectTransform::Frame f = RectTransform::ChildFrameOf(c->object()); f.visible) roots.emplace_back(c, f);
  // False sorts before true, so world-space canvases come first and lie under all the others: one
  // with order 50 still precedes a screen canvas with order 0. Ties keep the order in which they
  // were found.
  std::stable_sort(roots.begin(), roots.end(), [](const auto& a, const auto& b) {
    return std::pair(!a.first->IsWorldSpace(), a.first->sortingOrder) <
           std::pair(!b.first->IsWorldSpace(), b.first->sortingOrder);
  });
  Walker walker(world);
  for (const auto& [c, frame] : roots) {
    WalkState state;
    state.canvas = c;
    // Groups above the canvas object count too.
    if (Transform* parent = c->transform().parent()) state.group = CanvasGroup::Of(parent->object());
    walker.Walk(c->object(), state, frame);
  }
  return std::move(walker.entries_);
}

}  // namespace cr
