/*
 * Uploads each mesh once into its own vertex array and draws batches of it from one shared
 * instance buffer. Get supplies the GPU mesh, UploadInstances fills the buffer for all batches,
 * and DrawInstances points the mesh's instance attributes at one batch, so the upload must come
 * before the draws. The instance buffer is a StreamRing, which switches between two GL buffers on
 * each upload.
 */
#include "platform/backend/GpuMeshes.h"

#include <algorithm>
#include <cstddef>

namespace cr {
namespace {

static_assert(sizeof(glm::mat3) == 9 * sizeof(float), "instance attributes assume packed matrices");

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
};

// Records into the bound vertex array a pointer to the buffer now on GL_ARRAY_BUFFER, so both must
// be bound first. Types other than float are normalised: an unsigned byte of 255 reads as 1. A
// divisor of 1 advances once per instance, 0 once per vertex.
void Attribute(GLuint index, int components, size_t stride, size_t offset, GLuint divisor = 0,
               GLenum type = GL_FLOAT) {
  gl::EnableVertexAttribArray(index);
  gl::VertexAttribPointer(index, components, type, type == GL_FLOAT ? GL_FALSE : GL_TRUE, GLsizei(stride),
                          reinterpret_cast<const void*>(offset));
  gl::VertexAttribDivisor(index, divisor);
}

}  // namespace

GpuMeshes::~GpuMeshes() {
  for (auto& [key, e] : entries_) {
    gl::DeleteVertexArrays(1, &e.gpu.vao);
    gl::DeleteBuffers(1, &e.gpu.vbo);
    gl::DeleteBuffers(1, &e.gpu.ebo);
  }
}

// The mesh is found by address, not content, so changes made to it after its first upload are not
// seen. The reference survives later calls, because an unordered_map does not move its elements
// when it grows.
const GpuMesh& GpuMeshes::Get(const std::shared_ptr<const Mesh>& mesh) {
  auto it = entries_.find(mesh.get());
  if (it != entries_.end()) return it->second.gpu;

  std::vector<MeshVertex> vertices(mesh->positions.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    vertices[i].position = mesh->positions[i];
    // A mesh with fewer normals or uvs than positions gets an upward normal and a zero uv for the
    // rest.
    vertices[i].normal = i < mesh->normals.size() ? mesh->normals[i] : Vec3(0, 1, 0);
    vertices[i].uv = i < mesh->uvs.size() ? mesh->uvs[i] : Vec2(0, 0);
  }
  GpuMesh g;
  gl::GenVertexArrays(1, &g.vao);
  gl::BindVertexArray(g.vao);
  gl::GenBuffers(1, &g.vbo);
  gl::BindBuffer(GL_ARRAY_BUFFER, g.vbo);
  gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(MeshVertex)), vertices.data(), GL_STATIC_DRAW);
  gl::GenBuffers(1, &g.ebo);
  // The index buffer binding is stored in the vertex array, so it is made while that array is
  // bound.
  gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
  gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh->indices.size() * sizeof(uint32_t)), mesh->indices.data(),
                 GL_STATIC_DRAW);
  Attribute(0, 3, sizeof(MeshVertex), offsetof(MeshVertex, position));
  Attribute(1, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal));
  Attribute(2, 2, sizeof(MeshVertex), offsetof(MeshVertex, uv));
  // Unbound so that a later index buffer binding cannot change this mesh's array.
  gl::BindVertexArray(0);
  g.indexCount = GLsizei(mesh->indices.size());
  return entries_.emplace(mesh.get(), Entry{mesh, g}).first->second.gpu;
}

void GpuMeshes::UploadInstances(const std::vector<MeshInstance>& instances) {
  instances_.Upload(instances.data(), instances.size() * sizeof(MeshInstance));
}

void GpuMeshes::DrawInstances(const GpuMesh& mesh, size_t first, size_t count) {
  gl::BindVertexArray(mesh.vao);
  gl::BindBuffer(GL_ARRAY_BUFFER, instances_.buffer());
  // GL 3.3 has no base instance: the per-instance attributes start at the batch instead.
  const size_t base = first * sizeof(MeshInstance);
  // A matrix attribute takes one location per column: the model uses 3 to 6, the normal matrix 7
  // to 9. Column 2 of the model is location 5, two Vec4s into the instance.
  for (GLuint c = 0; c < 4; ++c)
    Attribute(kInstanceModel + c, 4, sizeof(MeshInstance), base + offsetof(MeshInstance, model) + c * sizeof(Vec4), 1);
  for (GLuint c = 0; c < 3; ++c)
    Attribute(kInstanceNormal + c, 3, sizeof(MeshInstance),
              base + offsetof(MeshInstance, normalMatrix) + c * sizeof(glm::vec3), 1);
  Attribute(kInstanceColor, 4, sizeof(MeshInstance), base + offsetof(MeshInstance, color), 1);
  gl::DrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(count));
}

StreamRing::StreamRing(size_t stride, std::initializer_list<StreamAttribute> layout, GLuint elements) {
  gl::GenBuffers(2, buffers_);
  // Without a layout the arrays stay 0, which the destructor checks.
  if (layout.size() == 0) return;
  gl::GenVertexArrays(2, arrays_);
  for (int i = 0; i < 2; ++i) {
    gl::BindVertexArray(arrays_[i]);
    gl::BindBuffer(GL_ARRAY_BUFFER, buffers_[i]);
    // The array records the buffer's name, so these pointers hold although storage is allocated
    // only in Upload.
    for (const StreamAttribute& a : layout) Attribute(a.index, a.components, stride, a.offset, 0, a.type);
    if (elements) gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, elements);
  }
  gl::BindVertexArray(0);
}

StreamRing::~StreamRing() {
  if (arrays_[0]) gl::DeleteVertexArrays(2, arrays_);
  gl::DeleteBuffers(2, buffers_);
}

void StreamRing::Upload(const void* data, size_t bytes) {
  // Starts at 1, so the first upload goes to buffer 0. An empty upload still switches.
  current_ = 1 - current_;
  gl::BindBuffer(GL_ARRAY_BUFFER, buffers_[current_]);
  if (bytes > capacity_[current_]) {
    // At least doubles: from 1000 bytes, a need of 1200 gives 2000 and a need of 5000 gives 5000.
    capacity_[current_] = std::max(bytes, capacity_[current_] * 2);
    gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity_[current_]), nullptr, GL_STREAM_DRAW);
  }
  if (bytes > 0) gl::BufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), data);
}

void StreamRing::BindVertices() const { gl::BindVertexArray(arrays_[current_]); }

// Locations 0, 1 and 2 must match those the drawing program binds for position, uv and colour.
StreamRing MakeStreamVertexRing() {
  return StreamRing(sizeof(StreamVertex), {{0, 3, GL_FLOAT, offsetof(StreamVertex, position)},
                                           {1, 2, GL_FLOAT, offsetof(StreamVertex, uv)},
                                           {2, 4, GL_FLOAT, offsetof(StreamVertex, color)}});
}

}  // namespace cr
