/*
 * Gives renderers their mesh, material and model matrix, and registers the fields they share. The
 * shape is put together from the fields on each GetMesh call, so a changed size or kind takes
 * effect on the next one.
 */
#include "platform/render/Renderer.h"

#include "platform/render/TrackedSet.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeRegistry.h"

namespace cr {

// Replaces only the first material; later ones keep their places in the draw order.
void Renderer::SetMaterial(std::shared_ptr<Material> m) {
  if (materials.empty())
    materials.push_back(std::move(m));
  else
    materials[0] = std::move(m);
}

std::shared_ptr<const Mesh> Renderer::GetMesh() const {
  // Without a running engine there is no cache, so each call builds a new mesh.
  if (auto* cache = CurrentSystem<MeshCache>()) return cache->Get(Shape());
  return BuildMesh(Shape());
}

Mat4 Renderer::LocalToWorld() const { return transform().LocalToWorld(); }

CR_REGISTER_TYPES(Renderer) {
  RegisterEnum<MeshKind>("MeshKind", {{"Box", MeshKind::Box},
                                      {"Cylinder", MeshKind::Cylinder},
                                      {"Sphere", MeshKind::Sphere},
                                      {"Quad", MeshKind::Quad},
                                      {"RoundedBox", MeshKind::RoundedBox},
                                      {"Capsule", MeshKind::Capsule}});
  RegisterComponent<Renderer>("Renderer")
      .Field("mesh", &Renderer::mesh)
      .Field("size", &Renderer::size)
      .Field("segments", &Renderer::segments)
      .Field("cornerRadius", &Renderer::cornerRadius)
      .Field("materials", &Renderer::materials)
      .Field("castShadows", &Renderer::castShadows);
}

}  // namespace cr
