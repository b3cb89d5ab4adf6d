// RectTransform: the layout rectangle of a UI element, beside its Transform. Anchors are
// fractions of the parent's rect, pivot a fraction of its own; anchoredPosition (the
// pivot's offset from the anchor point) and sizeDelta (size beyond the anchors' span)
// are in canvas units, which the canvas scales to screen pixels. The parent is the
// nearest ancestor with a RectTransform, or the canvas (the whole screen).
//
// The Transform's local scale and rotation turn an element and its children about its
// pivot, as seen flat on the screen (a tilt about x squashes it, a turn about z rotates
// it), so scale and rotation tweens show; its position is not used by the UI.
//
// Under a world-space canvas the canvas units lie on the canvas object's plane in the
// world and reach the screen through the main camera.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/ui/UiPlacement.h"
#include "platform/ui/UiRect.h"

namespace cr {

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};
  // Authored where an element shares its place with another on purpose (two buttons of
  // which one shows at a time): the layout check of the shipped screens lets it overlap.
  bool allowOverlap = false;

  // Where the element is on the screen, in pixels, from its parents' rects up to its
  // canvas, the canvas scale and the local scales on the way; for a turned element, the
  // bounds of its corners.
  UiRect GetScreenRect() const;
  // Its size in canvas units, before any local scale.
  Vec2 SizeInUnits() const;
  // The size of the rect it is laid out in (its parent's), in canvas units.
  Vec2 ParentSizeInUnits() const;
  // Screen pixels per canvas unit of anchoredPosition, per axis.
  Vec2 PixelsPerUnit() const;
  // Sets sizeDelta on one axis (0: x, 1: y) so the size is `units` with these anchors.
  void SetSizeWithCurrentAnchors(int axis, float units);

  // Sets anchors, pivot, position and size at once, for code that builds UI.
  void Set(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition, Vec2 sizeDelta);

  // How an element maps to the screen: its rect in the coordinates of its parent's
  // frame, and that frame's map to screen pixels (screen = offset + linear * p).
  struct Frame {
    UiRect rect;
    glm::mat2 linear{1.0f};  // scale and turn, as columns: where the frame's x and y axes go
    Vec2 offset{0, 0};
    float unitScale = 1;  // the canvas scale factor
    // Under a world-space canvas: the camera's clip depth (-1 near .. 1 far) of the
    // canvas plane at screen point p is depth.x + depth.y * p.x + depth.z * p.y.
    bool inWorld = false;
    Vec3 depth{0, 0, 0};
    // False for a world-space canvas with no camera to see it, or behind the camera.
    bool visible = true;

    Vec2 Map(Vec2 p) const { return offset + linear * p; }
    // The bounds of the rect's corners on the screen.
    UiRect ToScreen(const UiRect& r) const;
    // Whether the map turns (rotates or shears) rather than only scaling each axis.
    bool Turned() const;
    // Screen pixels per frame unit along each axis (signed when not turned).
    Vec2 AxisScale() const;
    // `rect` in its own screen-sized pixels, with how they land on the screen.
    UiRect Placed(UiPlacement& placement) const;
  };
  Frame ComputeFrame() const;
  // The same, under its parent's frame when that is already known (walking down a tree).
  Frame ComputeFrame(const Frame& parent) const;

  // A frame's rect and canvas scale alone, without its map to the screen: all that sizes
  // depend on, since the scales and turns of the parents move a rect on the screen but
  // never change its size in units. Each is the same as the rect and unitScale of the
  // matching Frame, and much cheaper to work out, which matters to layout that asks for
  // sizes every frame.
  struct Area {
    UiRect rect;
    float unitScale = 1;
  };
  Area ComputeArea() const;
  static Area ParentAreaOf(const Object* o);
  // The frame children of `o` are laid out in (o's own, or the screen for a canvas).
  static Frame ChildFrameOf(const Object* o);
  // The frame the element on `o` is laid out in: that of the nearest ancestor that is a
  // canvas or has a RectTransform, else the screen.
  static Frame ParentFrameOf(const Object* o);
};

}  // namespace cr
