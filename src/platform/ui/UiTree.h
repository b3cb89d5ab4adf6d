// UiTree: the UI of a world flattened into drawing order: world-space canvases, then
// overlay canvases, each by sorting order (ties in creation order), and within a canvas
// parents before children and children in sibling order, so later entries are drawn on
// top. Each entry carries
// what hit tests and renderers need: the screen rect, the clip rect, the group alpha.
// Entries hold plain pointers and are only good until objects change: build, use,
// drop.
#pragma once

#include <vector>

#include "platform/ui/UiPlacement.h"
#include "platform/ui/UiRect.h"

namespace cr {

class Canvas;
class Graphic;
class Object;
class ScrollRect;
class Selectable;
class World;

struct UiEntry {
  Object* object = nullptr;
  Graphic* graphic = nullptr;        // nullptr: a control without a graphic of its own
  Selectable* control = nullptr;     // the nearest Button or Toggle on it or above it
  ScrollRect* scrollRect = nullptr;  // the nearest ScrollRect on it or above it
  Canvas* canvas = nullptr;
  UiRect rect;  // in its own pixels: the screen rect unless `placement` turns it
  UiPlacement placement;
  bool clipped = false;
  UiRect clip;      // screen pixels, when clipped
  float alpha = 1;  // of the CanvasGroups above
  bool blocksRaycasts = true;
  float pixelScale = 1;  // screen pixels per canvas unit here (font sizes)

  // Where it covers the screen, as an upright rect.
  UiRect Bounds() const { return placement.Bounds(rect); }
  // Takes pointer hits at `p` (a raycast target or a control, visible through its clip).
  bool HitAt(Vec2 p) const;
};

std::vector<UiEntry> CollectUi(const World& world);

}  // namespace cr
