// UiSystem: lays out, hit-tests and presses the UI, as an engine system in the Input
// phase, after Input has applied this frame's events.
//
// Each frame it lays out every VerticalLayoutGroup, then finds the top-most raycast
// target under the pointer (the highest canvas sorting order, then the last drawn).
// That target blocks whatever is below it, and IsPointerOverUi() is true for the frame,
// so game code can ignore a tap that hit the UI. A pointer down on a target presses the
// nearest Button or Toggle on it or above it (when interactable; a non-interactable
// control swallows the press). The control is clicked when the pointer is released
// over the same control; a tap (down, then up the next frame) is such a click. Moving
// the pointer more than dragThreshold pixels over a ScrollRect while pressed drags it
// and cancels the press. CanvasGroups with blocksRaycasts off let hits through their
// branch; with interactable off their controls take no presses.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/loop/Engine.h"
#include "platform/ui/UiPlacement.h"
#include "platform/ui/UiRect.h"

namespace cr {

class Graphic;
class Image;
class Object;
class ScrollRect;
class Selectable;
class Text;

// One thing to draw this frame, in order, for the renderer.
struct UiDrawItem {
  Ref<Graphic> graphic;
  UiRect rect;  // its own pixels (origin bottom left): the screen rect unless turned
  UiPlacement placement;
  bool clipped = false;
  UiRect clip;           // screen pixels, when clipped
  Color color;           // the graphic's colour x its control's tint x the groups' alpha
  int sortingOrder = 0;  // of its canvas
  float pixelScale = 1;  // screen pixels per canvas unit (font size x this = pixels)

  Image* image() const;  // nullptr when it is not an Image
  Text* text() const;    // nullptr when it is not a Text
};

struct UiHit {
  Object* object = nullptr;
  Graphic* graphic = nullptr;
  Selectable* control = nullptr;
  ScrollRect* scrollRect = nullptr;
};

class UiSystem : public EngineSystem {
 public:
  static constexpr int kOrder = 100;  // after Input
  float dragThreshold = 12;           // screen pixels

  void OnPhase(FramePhase phase, Engine& engine) override;
  bool RunsIn(FramePhase phase) const override { return phase == FramePhase::Input; }
  int Order() const override { return kOrder; }

  // The running engine's UI system.
  static UiSystem& Get();

  // True for the frame when the pointer is over a raycast target of the UI.
  static bool IsPointerOverUi();
  // Whether a screen point is over a raycast target (for touches).
  static bool IsOverUi(Vec2 pixel);
  // The top-most raycast target at a screen point.
  static std::optional<UiHit> HitTest(Vec2 pixel);

  // Clicks a Button or flips a Toggle on the object as a click would (nothing when it is
  // not interactable). False, with an error in the log, when the object is missing,
  // inactive, has no control or the control does not take presses.
  static bool Press(Object* object);
  static bool Press(const std::string& path);

  // Every layout group of every canvas; runs each frame before hits, and on demand.
  static void UpdateLayout();
  // Lays out, then lists what to draw, in order.
  static std::vector<UiDrawItem> BuildDrawList();
  // The centre of an object's UI rect on the screen, when it has a RectTransform.
  static std::optional<Vec2> ScreenPointOf(const Object* object);

  // The control held down by the pointer, if any.
  Selectable* pressedControl() const;

 private:
  void ProcessPointer();
  void DragScroll(Vec2 pointer);
  void Release(bool click);

  bool pointerOverUi_ = false;
  bool pointerOverUiKnown_ = false;
  Ref<Selectable> pressed_;
  Ref<ScrollRect> pressScroll_;
  bool dragging_ = false;
  Vec2 pressPosition_{0, 0};
  Vec2 lastPosition_{0, 0};
};

}  // namespace cr
