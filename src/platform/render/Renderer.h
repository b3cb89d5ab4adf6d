// Renderer: what every drawn mesh has: a built-in mesh shape and its material
// instances. A built-in mesh is a single sub-mesh, so every material draws the whole
// mesh, in list order, each over the ones before it (a second opaque material shows
// instead of the first; a transparent one tints it). GetComponent<Renderer> finds a
// MeshRenderer and a SkinnedMeshRenderer alike.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Pool.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"

namespace cr {

class Renderer : public Component {
 public:
  // Kept in the pool: every clone of a renderer copies its list.
  using MaterialList = std::vector<std::shared_ptr<Material>, pool::Allocator<std::shared_ptr<Material>>>;

  MeshKind mesh = MeshKind::Box;
  Vec3 size{1, 1, 1};
  int segments = 24;
  float cornerRadius = 0.1f;
  MaterialList materials;
  bool castShadows = true;  // kept for authoring; shadows are not drawn

  // The first material instance, or nullptr.
  Material* material() const { return materials.empty() ? nullptr : materials[0].get(); }
  void SetMaterial(std::shared_ptr<Material> m);
  MeshShape Shape() const { return {mesh, size, segments, cornerRadius}; }
  // Built on first use and shared through the engine's mesh cache.
  std::shared_ptr<const Mesh> GetMesh() const;
  // The model matrix a renderer draws with.
  Mat4 LocalToWorld() const;
  // Whether a renderer should draw it this frame.
  bool IsVisible() const { return IsActiveAndEnabled(); }

 protected:
  Renderer() = default;
};

}  // namespace cr
