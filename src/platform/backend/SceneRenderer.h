// SceneRenderer: draws the main camera's view of the scene: opaque meshes, outlines,
// then transparent meshes, trails and particles back to front, blended.
#pragma once

#include <string>
#include <vector>

#include "platform/backend/GlProgram.h"
#include "platform/backend/GpuMeshes.h"
#include "platform/backend/Textures.h"

namespace cr {

class Camera;
class Engine;
class Renderer;
class Material;

class SceneRenderer {
 public:
  SceneRenderer(GpuMeshes& meshes, Textures& textures, StreamBuffer& stream);

  // Clears the screen and draws; with no camera the screen is only cleared.
  void Draw(Engine& engine, glm::ivec2 screen);
  int drawCalls() const { return drawCalls_; }

 private:
  struct Item {
    const Material* material;
    const GpuMesh* mesh;
    GLuint texture;
    int lit;
    Mat4 model;
    float depth;  // along the camera's view, for sorting transparent items
    int queue;
    int layer;  // the material's index on its renderer
  };
  void Collect(Engine& engine, const Camera& camera);
  GLuint TextureOf(const Material* m);
  void DrawMeshes(const std::vector<Item>& items, const Camera& camera);
  void DrawOutlines(Engine& engine, const Camera& camera, glm::ivec2 viewport);
  void DrawTrails(Engine& engine, const Camera& camera);
  void DrawParticles(Engine& engine, const Camera& camera);

  GpuMeshes& meshes_;
  Textures& textures_;
  StreamBuffer& stream_;
  std::string assetsDir_;
  GlProgram mesh_;
  GlProgram outline_;
  GlProgram streamed_;
  struct MeshUniforms {
    GLint viewProj, lit;
  } meshU_{};
  std::vector<Item> opaque_, transparent_;
  std::vector<MeshInstance> instances_;
  std::vector<StreamVertex> vertices_;
  int drawCalls_ = 0;
};

}  // namespace cr
