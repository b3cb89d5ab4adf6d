// Mesh: the built-in procedural shapes (box, cylinder, sphere, quad, rounded box,
// capsule) as vertex, normal, uv and index data for a renderer to upload.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/loop/Engine.h"

namespace cr {

enum class MeshKind { Box, Cylinder, Sphere, Quad, RoundedBox, Capsule };

// What to build. Every kind fits the box `size` centred on the origin: a cylinder and a
// capsule stand along y, a quad lies in the xy plane facing -z (towards a camera that
// looks along +z).
struct MeshShape {
  MeshKind kind = MeshKind::Box;
  Vec3 size{1, 1, 1};
  int segments = 24;         // around a round shape; at least 3 are used
  float cornerRadius = 0.1f;  // rounded box only
  bool operator==(const MeshShape&) const = default;
};

// Triangles wind so that cross(b - a, c - a) points out of the surface.
struct Mesh {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Vec2> uvs;
  std::vector<uint32_t> indices;
  Vec3 boundsMin{0, 0, 0};
  Vec3 boundsMax{0, 0, 0};
  size_t TriangleCount() const { return indices.size() / 3; }
};

std::shared_ptr<const Mesh> BuildMesh(const MeshShape& shape);

// Built meshes by shape, shared by every renderer of the engine that asks for the same one.
class MeshCache : public EngineSystem {
 public:
  bool RunsIn(FramePhase) const override { return false; }
  std::shared_ptr<const Mesh> Get(const MeshShape& shape);
  size_t size() const { return entries_.size(); }

 private:
  std::vector<std::pair<MeshShape, std::shared_ptr<const Mesh>>> entries_;
};

}  // namespace cr
