// GpuMeshes: the built-in meshes uploaded to vertex arrays, one per shape, kept for as
// long as the renderer lives, and the instances drawn with them. Also StreamRing, the
// buffers that vertices made each frame (UI quads, trails, particles) go through.
#pragma once

#include <initializer_list>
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

// One vertex attribute of a streamed layout.
struct StreamAttribute {
  GLuint index;
  int components;
  GLenum type;  // GL_FLOAT, or GL_UNSIGNED_BYTE read as 0..1
  size_t offset;
};

// Data rewritten every frame, once a frame, into two buffers used by turns: a frame
// never writes the buffer the frame before it may still be drawing from (the window
// lets one frame draw while the next is built), so the driver never waits and never
// copies. Each buffer keeps the largest size a frame has needed.
class StreamRing {
 public:
  // With a vertex layout, each buffer gets a vertex array (and `elements`, when given,
  // as its index buffer); without one the data is read through buffer().
  StreamRing(size_t stride = 0, std::initializer_list<StreamAttribute> layout = {}, GLuint elements = 0);
  ~StreamRing();
  StreamRing(const StreamRing&) = delete;
  StreamRing& operator=(const StreamRing&) = delete;

  // This frame's data: goes to the other buffer, which is left bound to GL_ARRAY_BUFFER.
  void Upload(const void* data, size_t bytes);
  GLuint buffer() const { return buffers_[current_]; }
  // Binds the vertex array of the buffer last uploaded.
  void BindVertices() const;

 private:
  GLuint buffers_[2] = {0, 0};
  GLuint arrays_[2] = {0, 0};
  size_t capacity_[2] = {0, 0};
  int current_ = 1;
};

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
  StreamRing instances_;
};

// Vertices of a mesh built each frame in the world (trails, particles): position,
// uv, colour.
struct StreamVertex {
  Vec3 position;
  Vec2 uv;
  Vec4 color;
};
// StreamVertex's layout, for a StreamRing.
StreamRing MakeStreamVertexRing();

}  // namespace cr
