// GpuMeshes: the built-in meshes uploaded to vertex arrays, one per shape, kept for as
// long as the renderer lives. Also the dynamic buffer that trails, particles and UI
// quads stream their vertices through.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/backend/Gl.h"
#include "platform/render/Mesh.h"

namespace cr {

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ebo = 0;
  GLsizei indexCount = 0;
};

// What each drawn copy of a mesh brings along when meshes are drawn instanced.
struct MeshInstance {
  Mat4 model;
  glm::mat3 normalMatrix;
  Vec4 color;
};
// Attribute locations after a mesh's own three (position, normal, uv).
constexpr GLuint kInstanceModel = 3, kInstanceNormal = 7, kInstanceColor = 10;

class GpuMeshes {
 public:
  GpuMeshes() = default;
  ~GpuMeshes();
  GpuMeshes(const GpuMeshes&) = delete;
  GpuMeshes& operator=(const GpuMeshes&) = delete;

  const GpuMesh& Get(const std::shared_ptr<const Mesh>& mesh);

  // Uploads this frame's instances, all batches at once; DrawInstances then draws
  // `count` of them from `first` with a mesh.
  void UploadInstances(const std::vector<MeshInstance>& instances);
  void DrawInstances(const GpuMesh& mesh, size_t first, size_t count);

 private:
  struct Entry {
    std::shared_ptr<const Mesh> mesh;  // held so the address is never reused
    GpuMesh gpu;
  };
  std::unordered_map<const Mesh*, Entry> entries_;
  GLuint instances_ = 0;
};

// Vertices of a mesh built each frame: position, normal (or anything), uv, colour.
struct StreamVertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
  Vec4 color;
};

class StreamBuffer {
 public:
  StreamBuffer();
  ~StreamBuffer();
  StreamBuffer(const StreamBuffer&) = delete;
  StreamBuffer& operator=(const StreamBuffer&) = delete;

  // Uploads and draws `vertices` as `mode` (GL_TRIANGLES, GL_TRIANGLE_STRIP).
  void Draw(const std::vector<StreamVertex>& vertices, GLenum mode);

 private:
  GLuint vao_ = 0, vbo_ = 0;
};

}  // namespace cr
