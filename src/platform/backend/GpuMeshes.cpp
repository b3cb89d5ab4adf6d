#include "platform/backend/GpuMeshes.h"

#include <cstddef>

namespace cr {
namespace {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
};

void Attribute(GLuint index, int components, size_t stride, size_t offset) {
  gl::EnableVertexAttribArray(index);
  gl::VertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, GLsizei(stride),
                          reinterpret_cast<const void*>(offset));
}

}  // namespace

GpuMeshes::~GpuMeshes() {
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
  const size_t bytes = vertices.size() * sizeof(StreamVertex);
  if (bytes > capacity_) {
    capacity_ = std::max(bytes, capacity_ * 2);
    gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity_), nullptr, GL_STREAM_DRAW);
  }
  gl::BufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), vertices.data());
  gl::DrawArrays(mode, 0, GLsizei(vertices.size()));
  gl::BindVertexArray(0);
}

}  // namespace cr
