// MeshLod: how many segments a round built-in mesh needs for its size on the screen.
// Software GL spends most of a busy frame on vertices, and a cell 25 pixels across
// looks the same with 12 segments as with 48.
#pragma once

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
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

// Pixels on the screen per world unit at depth 1 (perspective) or anywhere (orthographic).
inline float PixelsPerUnit(const Camera& camera) {
  const float pixelHeight = camera.pixelHeight();
  return camera.orthographic ? pixelHeight * 0.5f / std::max(camera.orthographicSize, 1e-4f)
                             : pixelHeight * 0.5f / std::tan(glm::radians(camera.fieldOfView) * 0.5f);
}

// The shape a renderer's mesh is drawn with at `depth` along the camera's view.
inline MeshShape ShapeOnScreen(MeshShape shape, const Mat4& model, const Camera& camera, float pixelsPerUnit,
                               float depth) {
  if (!IsRound(shape.kind)) return shape;
  const float worldSize =
      std::max({glm::length(Vec3(model[0])) * shape.size.x, glm::length(Vec3(model[1])) * shape.size.y,
                glm::length(Vec3(model[2])) * shape.size.z});
  const float pixels = worldSize * pixelsPerUnit / (camera.orthographic ? 1 : std::max(depth, 1e-3f));
  shape.segments = SegmentsOnScreen(shape.segments, pixels);
  return shape;
}

}  // namespace cr
