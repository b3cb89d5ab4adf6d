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

void Attribute(GLuint index, int components, size_t stride, size_t offset, GLuint divisor = 0) {
  gl::EnableVertexAttribArray(index);
  gl::VertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, GLsizei(stride),
                          reinterpret_cast<const void*>(offset));
  gl::VertexAttribDivisor(index, divisor);
}

}  // namespace

GpuMeshes::~GpuMeshes() {
  if (instances_) gl::DeleteBuffers(1, &instances_);
  for (auto& [key, e] : entries_) {
    gl::DeleteVertexArrays(1, &e.gpu.vao);
    gl::DeleteBuffers(1, &e.gpu.vbo);
    gl::DeleteBuffers(1, &e.gpu.ebo);
  }
}

const GpuMesh& GpuMeshes::Get(const std::shared_ptr<const Mesh>& mesh) {
  auto it = entries_.find(mesh.get());
  if (it != entries_.end()) return it->second.gpu;

  std::vector<MeshVertex> vertices(mesh->positions.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    vertices[i].position = mesh->positions[i];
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
  gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
  gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh->indices.size() * sizeof(uint32_t)), mesh->indices.data(),
                 GL_STATIC_DRAW);
  Attribute(0, 3, sizeof(MeshVertex), offsetof(MeshVertex, position));
  Attribute(1, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal));
  Attribute(2, 2, sizeof(MeshVertex), offsetof(MeshVertex, uv));
  gl::BindVertexArray(0);
  g.indexCount = GLsizei(mesh->indices.size());
  return entries_.emplace(mesh.get(), Entry{mesh, g}).first->second.gpu;
}

void GpuMeshes::UploadInstances(const std::vector<MeshInstance>& instances) {
  if (!instances_) gl::GenBuffers(1, &instances_);
  gl::BindBuffer(GL_ARRAY_BUFFER, instances_);
  // A fresh store each time, so the driver never waits for draws that read the last one.
  gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(MeshInstance)), instances.data(), GL_STREAM_DRAW);
}

void GpuMeshes::DrawInstances(const GpuMesh& mesh, size_t first, size_t count) {
  gl::BindVertexArray(mesh.vao);
  gl::BindBuffer(GL_ARRAY_BUFFER, instances_);
  // GL 3.3 has no base instance: the per-instance attributes start at the batch instead.
  const size_t base = first * sizeof(MeshInstance);
  for (GLuint c = 0; c < 4; ++c)
    Attribute(kInstanceModel + c, 4, sizeof(MeshInstance), base + offsetof(MeshInstance, model) + c * sizeof(Vec4), 1);
  for (GLuint c = 0; c < 3; ++c)
    Attribute(kInstanceNormal + c, 3, sizeof(MeshInstance),
              base + offsetof(MeshInstance, normalMatrix) + c * sizeof(glm::vec3), 1);
  Attribute(kInstanceColor, 4, sizeof(MeshInstance), base + offsetof(MeshInstance, color), 1);
  gl::DrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(count));
}

StreamBuffer::StreamBuffer() {
  gl::GenVertexArrays(1, &vao_);
  gl::BindVertexArray(vao_);
  gl::GenBuffers(1, &vbo_);
  gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
  Attribute(0, 3, sizeof(StreamVertex), offsetof(StreamVertex, position));
  Attribute(1, 3, sizeof(StreamVertex), offsetof(StreamVertex, normal));
  Attribute(2, 2, sizeof(StreamVertex), offsetof(StreamVertex, uv));
  Attribute(3, 4, sizeof(StreamVertex), offsetof(StreamVertex, color));
  gl::BindVertexArray(0);
}

StreamBuffer::~StreamBuffer() {
  gl::DeleteVertexArrays(1, &vao_);
  gl::DeleteBuffers(1, &vbo_);
}

void StreamBuffer::Draw(const std::vector<StreamVertex>& vertices, GLenum mode) {
  if (vertices.empty()) return;
  gl::BindVertexArray(vao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Fresh storage for every draw: overwriting a buffer that queued draws still read
  // would make a software driver finish them first.
  gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(StreamVertex)), vertices.data(), GL_STREAM_DRAW);
  gl::DrawArrays(mode, 0, GLsizei(vertices.size()));
  gl::BindVertexArray(0);
}

}  // namespace cr
