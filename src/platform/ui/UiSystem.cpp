/*
 * Drives the UI once per frame from the Input phase: layout first, then the pointer. Hit tests and
 * the draw list both come from CollectUi, whose entries are in draw order, so what is drawn last
 * is hit first. A press is remembered in pressed_ and pressScroll_ across frames until the button
 * goes up or a drag takes over. The static calls can be made at other times and refresh the layout
 * themselves before they use rects.
 */
#include "platform/ui/UiSystem.h"

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTree.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace cr {

CR_ENGINE_SYSTEM(UiSystem);

namespace {

// Walks backwards because later entries are drawn on top. The first hit ends the search even if it
// has no control, which is how a plain panel blocks a button below it.
std::optional<UiHit> TopHit(const std::vector<UiEntry>& entries, Vec2 p) {
  for (auto it = entries.rbegin(); it != entries.rend(); ++it)
    if (it->HitAt(p)) return UiHit{it->object, it->graphic, it->control, it->scrollRect};
  return std::nullopt;
}

Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Looks at this object alone, whereas a pointer hit also finds a control further up the hierarchy.
Selectable* ControlOn(const Object* o) {
  for (Selectable* s : o->GetComponents<Selectable>())
    if (s->enabled()) return s;
  return nullptr;
}

}  // namespace

Image* UiDrawItem::image() const { return dynamic_cast<Image*>(graphic.Get()); }
Text* UiDrawItem::text() const { return dynamic_cast<Text*>(graphic.Get()); }

UiSystem& UiSystem::Get() { return *Engine::Get().System<UiSystem>(); }

void UiSystem::OnPhase(FramePhase phase, Engine&) {
  if (phase != FramePhase::Input) return;
  // ProcessPointer collects the UI without laying it out, so this has to come first.
  UpdateLayout();
  ProcessPointer();
}

bool UiSystem::IsPointerOverUi() {
  Engine* e = Engine::Current();
  UiSystem* ui = e ? e->System<UiSystem>() : nullptr;
  if (!ui) return false;
  // Frames without pointer buttons skip the hit test; it runs when someone asks.
  if (!ui->pointerOverUiKnown_) {
    // The answer is kept until the next ProcessPointer, so UI shown or hidden in between does not
    // change it.
    ui->pointerOverUi_ = IsOverUi(Input::mousePosition());
    ui->pointerOverUiKnown_ = true;
  }
  return ui->pointerOverUi_;
}

bool UiSystem::IsOverUi(Vec2 pixel) { return HitTest(pixel).has_value(); }

std::optional<UiHit> UiSystem::HitTest(Vec2 pixel) {
  UpdateLayout();
  return TopHit(CollectUi(Engine::Get().world()), pixel);
}

void UiSystem::UpdateLayout() {
  // The groups under a root canvas (groups of different canvases do not touch each
  // other's rects, so one pass over them all lays out each canvas as RebuildAll would).
  std::vector<VerticalLayoutGroup*> groups = Engine::Get().world().FindComponents<VerticalLayoutGroup>();
  std::erase_if(groups, [](const VerticalLayoutGroup* g) { return !Canvas::RootOf(g->object()); });
  VerticalLayoutGroup::RebuildChanged(std::move(groups));
}

std::vector<UiDrawItem> UiSystem::BuildDrawList() {
  UpdateLayout();
  std::vector<UiDrawItem> items;
  for (const UiEntry& e : CollectUi(Engine::Get().world())) {
    // Entries with no graphic exist only so that a control can be pressed.
    if (!e.graphic) continue;
    UiDrawItem item;
    item.graphic = e.graphic;
    item.rect = e.rect;
    item.placement = e.placement;
    item.clipped = e.clipped;
    item.clip = e.clip;
    item.color = e.graphic->color;
    // Only the control's target graphic is tinted; a label below the same control keeps its own
    // colour.
    if (e.control && e.control->targetGraphic.Get() == e.graphic)
      item.color = Multiply(item.color, e.control->CurrentTint());
    // A graphic alpha of 0.8 with a tint alpha of 0.5 and a group alpha of 0.5 ends at 0.2.
    item.color.a *= e.alpha;
    item.sortingOrder = e.canvas->sortingOrder;
    item.pixelScale = e.pixelScale;
    items.push_back(std::move(item));
  }
  return items;
}

std::optional<Vec2> UiSystem::ScreenPointOf(const Object* object) {
  auto* rt = object ? object->GetComponent<RectTransform>() : nullptr;
  if (!rt) return std::nullopt;
  UpdateLayout();
  return rt->GetScreenRect().center();
}

bool UiSystem::Press(Object* object) {
  if (!object) {
    Log::Error("UI press: no such object");
    return false;
  }
  const std::string path = object->Path();
  if (!object->IsActiveInHierarchy() || object->IsDestroying()) {
    Log::Error("UI press: \"" + path + "\" is inactive");
    return false;
  }
  Selectable* control = ControlOn(object);
  if (!control) {
    Log::Error("UI press: \"" + path + "\" has no Button or Toggle");
    return false;
  }
  if (!control->IsInteractable()) {
    Log::Warning("UI press: \"" + path + "\" is not interactable");
    return false;
  }
  // Calls the click directly and leaves pressed_ alone, so a press the pointer is holding goes on.
  control->OnClick();
  return true;
}

bool UiSystem::Press(const std::string& path) {
  Object* o = Engine::Get().world().FindByPath(path);
  if (!o) {
    Log::Error("UI press: no object \"" + path + "\"");
    return false;
  }
  return Press(o);
}

Selectable* UiSystem::pressedControl() const { return pressed_.Get(); }

void UiSystem::Release(bool click) {
  Selectable* s = pressed_.Get();
  // Emptied before OnClick runs, so code called by the click already sees no pressed control.
  pressed_.Reset();
  if (!s) return;
  s->SetPressed(false);
  // Interactability is checked again because it may have changed since the pointer went down.
  if (click && s->IsInteractable()) s->OnClick();
}

void UiSystem::DragScroll(Vec2 p) {
  ScrollRect* scroll = pressScroll_.Get();
  if (!scroll) return;
  // Masks out the directions the scroll rect does not move in. With vertical scrolling only, a
  // move of (20, 5) counts as 5 pixels and stays under the default threshold of 12.
  const Vec2 axes(scroll->horizontal ? 1 : 0, scroll->vertical ? 1 : 0);
  if (!dragging_ && glm::length((p - pressPosition_) * axes) >= dragThreshold) {
    dragging_ = true;
    Release(false);
    // The first step covers the whole way from the press point, so the content catches up with the
    // pointer; later steps add only the move since the last frame.
    scroll->ScrollByPixels(p - pressPosition_);
  } else if (dragging_) {
    scroll->ScrollByPixels(p - lastPosition_);
  }
}

void UiSystem::ProcessPointer() {
  const Vec2 p = Input::mousePosition();
  if (!Input::GetMouseButtonDown(0) && !Input::GetMouseButton(0) && !Input::GetMouseButtonUp(0)) {
    // Nothing is pressed: collecting the whole UI each frame would be wasted.
    pointerOverUiKnown_ = false;
    lastPosition_ = p;
    return;
  }
  pointerOverUiKnown_ = true;
  const std::vector<UiEntry> entries = CollectUi(Engine::Get().world());
  const std::optional<UiHit> hit = TopHit(entries, p);
  pointerOverUi_ = hit.has_value();

  if (Input::GetMouseButtonDown(0)) {
    // Drops a press that is still held, without a click, before a new one starts.
    Release(false);
    if (hit && hit->control && hit->control->IsInteractable()) {
      pressed_ = hit->control;
      hit->control->SetPressed(true);
    }
    // Set even when no control was pressed, so a drag can begin on any target within the scroll
    // rect.
    pressScroll_ = hit ? hit->scrollRect : nullptr;
    dragging_ = false;
    pressPosition_ = p;
  } else if (Input::GetMouseButton(0) || Input::GetMouseButtonUp(0)) {
    // Moves queued just before a release land in the release's frame; they still drag.
    DragScroll(p);
  }
  // Tested apart from the button-down branch, so a press and release in one frame still make a
  // click.
  if (Input::GetMouseButtonUp(0)) {
    // Must be worked out before Release, which empties pressed_.
    const bool sameControl = hit && hit->control && hit->control == pressed_.Get();
    Release(sameControl && !dragging_);
    pressScroll_.Reset();
    dragging_ = false;
  }
  lastPosition_ = p;
}

}  // namespace cr
