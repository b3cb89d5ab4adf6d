// SceneRenderer: draws the main camera's view of the scene: opaque meshes, outlines,
// then transparent meshes, trails and particles back to front, blended. Meshes are
// sorted so that those sharing a shape, a texture and lighting are drawn together, as
// one instanced draw; every instance of the frame goes to the driver in one upload.
// Meshes that lie wholly under opaque overlay UI are left out: nothing of them could
// show, and a software driver would still transform and set up every triangle.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/backend/GlProgram.h"
#include "platform/backend/GpuMeshes.h"
#include "platform/backend/Textures.h"
#include "platform/ui/UiRect.h"

namespace cr {

class Camera;
class Engine;
class Material;

class SceneRenderer {
 public:
  SceneRenderer(GpuMeshes& meshes, Textures& textures);

  // Clears the screen (then calls `afterClear`) and draws; with no camera the screen is
  // only cleared. The scene takes the window depths above the overlay UI's. `covered`
  // are window rects (pixels, origin at the bottom left) that opaque overlay UI paints
  // over entirely.
  void Draw(Engine& engine, glm::ivec2 screen, const std::vector<UiRect>& covered,
            const std::function<void()>& afterClear);
  int drawCalls() const { return drawCalls_; }

 private:
  struct Item {
    const GpuMesh* mesh;
    GLuint texture;
    int lit;
    int queue;
    int layer;    // the material's index on its renderer
    float depth;  // of its origin along the camera's view, for the draw order
    MeshInstance instance;
    // Whether one instanced draw can take both: the same mesh, texture and lighting.
    bool DrawsWith(const Item& o) const { return mesh == o.mesh && texture == o.texture && lit == o.lit; }
  };
  void Collect(Engine& engine, const Camera& camera, const std::vector<UiRect>& covered);
  void OrderRunsNearestFirst();
  GLuint TextureOf(const Material* m);
  // Draws `items`, whose instances start at `first` in this frame's upload.
  void DrawMeshes(const std::vector<Item>& items, size_t first, const Camera& camera);
  void DrawOutlines(Engine& engine, const Camera& camera, glm::ivec2 viewport);
  // Trails and particles, as one upload and two draws.
  void DrawStreamed(Engine& engine, const Camera& camera);
  size_t AddTrails(Engine& engine, const Camera& camera);
  void AddParticles(Engine& engine, const Camera& camera);

  GpuMeshes& meshes_;
  Textures& textures_;
  StreamRing stream_ = MakeStreamVertexRing();
  std::string assetsDir_;
  std::unordered_map<std::string, GLuint> texturesByPath_;  // relative path to texture
  // Bits: 1 lit, 2 textured.
  ProgramVariants meshPrograms_;
  GlProgram outline_;
  GlProgram streamed_;
  std::vector<Item> opaque_, transparent_;
  struct Run {
    size_t begin, end;  // in opaque_
  };
  std::vector<Run> runs_;
  std::vector<Item> reordered_;
  std::vector<MeshInstance> instances_;
  std::vector<StreamVertex> vertices_;
  std::vector<Vec3> path_;
  int drawCalls_ = 0;
};

}  // namespace cr
