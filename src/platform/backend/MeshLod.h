// MeshLod: how many segments a round built-in mesh needs for its size on the screen.
// Software GL spends most of a busy frame on vertices, and a cell 25 pixels across
// looks the same with 12 segments as with 48.
#pragma once

#include <algorithm>

#include "platform/render/Mesh.h"

namespace cr {

// Segments at most this many pixels long around the outline look round.
constexpr float kLodEdgePixels = 6;

inline bool IsRound(MeshKind kind) {
  return kind == MeshKind::Cylinder || kind == MeshKind::Sphere || kind == MeshKind::Capsule ||
         kind == MeshKind::RoundedBox;
}

// The authored count, or a half or a quarter of it (so a few meshes serve every size),
// never below 8.
inline int SegmentsOnScreen(int authored, float pixelDiameter) {
  const float needed = 3.14159265f * pixelDiameter / kLodEdgePixels;
  int segments = authored;
  while (segments / 2 >= 8 && float(segments / 2) >= needed) segments /= 2;
  return std::max(std::min(segments, authored), std::min(authored, 8));
}

}  // namespace cr
