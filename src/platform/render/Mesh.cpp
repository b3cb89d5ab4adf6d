/*
 * Turns a shape description into vertex, normal, uv and index arrays. BuildMesh halves the size
 * and hands it to the generator for the kind, which appends vertices to a MeshBuilder and then
 * joins them by index, so a vertex must exist before a triangle names it. The builder settles the
 * winding and drops triangles without area, and Finish measures the bounds last. MeshCache keeps
 * built meshes by shape, so a repeated request shares the earlier one.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace cr {
namespace {

constexpr float Pi = std::numbers::pi_v<float>;

class MeshBuilder {
 public:
  // Returns the new vertex's index. A zero normal is stored as it is, because normalizing it would
  // divide by zero and give NaN.
  uint32_t Vertex(const Vec3& p, const Vec3& n, const Vec2& uv) {
    m_->positions.push_back(p);
    m_->normals.push_back(glm::length(n) > 0 ? glm::normalize(n) : n);
    m_->uvs.push_back(uv);
    return uint32_t(m_->positions.size() - 1);
  }
  // Winds the triangle to face along its vertex normals, so every generator can list
  // corners in whichever order its grid gives them.
  void Triangle(uint32_t a, uint32_t b, uint32_t c) {
    const auto& p = m_->positions;
    const auto& n = m_->normals;
    const Vec3 face = glm::cross(p[b] - p[a], p[c] - p[a]);
    if (glm::dot(face, face) < 1e-20f) return;  // degenerate (a pole or a flat corner)
    // Swapping two corners reverses the cross product. On the box's -x face the grid gives edges
    // along +y and +y+z, whose cross product points to +x, against the normal, so b and c are
    // exchanged.
    if (glm::dot(face, n[a] + n[b] + n[c]) < 0) std::swap(b, c);
    m_->indices.insert(m_->indices.end(), {a, b, c});
  }
  uint32_t Count() const { return uint32_t(m_->positions.size()); }
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
  // A grid of rows x cols vertices stitched into quads, row-major from `first`.
  void Grid(uint32_t first, int rows, int cols) {
    for (int r = 0; r + 1 < rows; ++r)
      for (int c = 0; c + 1 < cols; ++c) {
        // Needs rows * cols vertices already added. With 3 columns, the cell at row 1, column 0
        // has corners first + 3, + 4, + 7 and + 6, in order around the quad.
        const uint32_t i = first + uint32_t(r * cols + c);
        Quad(i, i + 1, i + 1 + uint32_t(cols), i + uint32_t(cols));
      }
  }
  std::shared_ptr<Mesh> Finish() {
    // Without vertices the bounds keep their zero defaults; otherwise they start from a real
    // point, so a mesh away from the origin does not have the origin pulled in.
    if (!m_->positions.empty()) {
      m_->boundsMin = m_->boundsMax = m_->positions[0];
      for (const Vec3& p : m_->positions) {
        m_->boundsMin = glm::min(m_->boundsMin, p);
        m_->boundsMax = glm::max(m_->boundsMax, p);
      }
    }
    return m_;
  }

 private:
  std::shared_ptr<Mesh> m_ = std::make_shared<Mesh>();
};

// Gives each face four vertices of its own, 24 in all, since a shared corner could hold only one
// normal and the edges would shade as if round.
void Box(MeshBuilder& b, const Vec3& half) {
  for (int axis = 0; axis < 3; ++axis)
    for (float sign : {-1.0f, 1.0f}) {
      Vec3 n(0);
      n[axis] = sign;
      const int u = (axis + 1) % 3, v = (axis + 2) % 3;
      const uint32_t first = b.Count();
      for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
          Vec3 p = n * half[axis];
          p[u] = (i ? 1 : -1) * half[u];
          p[v] = (j ? 1 : -1) * half[v];
          b.Vertex(p, n, Vec2(float(i), float(j)));
        }
      b.Grid(first, 2, 2);
    }
}

void Quad(MeshBuilder& b, const Vec3& half) {
  const Vec3 n(0, 0, -1);
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 2; ++i) b.Vertex(Vec3((i ? 1 : -1) * half.x, (j ? 1 : -1) * half.y, 0), n, Vec2(i, j));
  // Starts at vertex 0, so this generator needs an empty builder, unlike those that take their
  // first index from Count().
  b.Grid(0, 2, 2);
}

// A disc cap of a round shape standing on y, at height y, facing `ny`.
void Cap(MeshBuilder& b, const Vec3& half, int seg, float y, float ny) {
  // The cap gets its own rim because its normals point along y while the side's point outwards.
  // The rim has seg + 1 vertices, the last one repeating the first, so the fan below needs no
  // wrap-around.
  const uint32_t centre = b.Vertex(Vec3(0, y, 0), Vec3(0, ny, 0), Vec2(0.5f, 0.5f));
  for (int i = 0; i <= seg; ++i) {
    const float a = 2 * Pi * float(i) / float(seg);
    b.Vertex(Vec3(std::cos(a) * half.x, y, std::sin(a) * half.z), Vec3(0, ny, 0),
             Vec2(0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)));
  }
  for (int i = 0; i < seg; ++i) b.Triangle(centre, centre + 1 + uint32_t(i), centre + 2 + uint32_t(i));
}

void Cylinder(MeshBuilder& b, const Vec3& half, int seg) {
  const uint32_t first = b.Count();
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i <= seg; ++i) {
      const float a = 2 * Pi * float(i) / float(seg);
      const Vec3 ring(std::cos(a) * half.x, 0, std::sin(a) * half.z);
      // Dividing by the squared half sizes gives the normal of an ellipse, which is not its radial
      // direction. With half.x = 2 and half.z = 1 at 45 degrees, the ring point (1.41, 0.71) gets
      // (0.35, 0.71), tilted towards z.
      b.Vertex(ring + Vec3(0, j ? half.y : -half.y, 0), Vec3(ring.x / (half.x * half.x), 0, ring.z / (half.z * half.z)),
               Vec2(float(i) / float(seg), float(j)));
    }
  b.Grid(first, 2, seg + 1);
  Cap(b, half, seg, half.y, 1);
  Cap(b, half, seg, -half.y, -1);
}

// Latitude rings from the south pole to the north; `stretch` lifts the northern half and
// lowers the southern one (a capsule), the equator ring then being doubled.
void Sphere(MeshBuilder& b, const Vec3& radii, int seg, float stretch) {
  // Steps from a pole to the equator: 24 segments give 6, so a plain sphere has 7 + 6 = 13 rings
  // and a stretched one 14.
  const int half = std::max(2, seg / 4);
  std::vector<std::pair<float, float>> rings;  // latitude, y offset
  for (int j = 0; j <= half; ++j) rings.emplace_back(-Pi / 2 + Pi / 2 * float(j) / float(half), -stretch);
  // Without stretch the equator is already the last southern ring, so the northern half starts one
  // step above it. With stretch both equator rings are needed, and the strip between them is the
  // straight side.
  for (int j = stretch > 0 ? 0 : 1; j <= half; ++j) rings.emplace_back(Pi / 2 * float(j) / float(half), stretch);
  const uint32_t first = b.Count();
  for (size_t j = 0; j < rings.size(); ++j) {
    const auto [lat, lift] = rings[j];
    for (int i = 0; i <= seg; ++i) {
      const float lon = 2 * Pi * float(i) / float(seg);
      const Vec3 unit(std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon));
      b.Vertex(unit * radii + Vec3(0, lift, 0), unit / radii, Vec2(float(i) / float(seg), float(j) / float(rings.size() - 1)));
    }
  }
  b.Grid(first, int(rings.size()), seg + 1);
}

// Coordinates along one axis of a rounded box face: the flat middle and, at each end,
// steps whose angles round the corner evenly.
std::vector<float> RoundedSteps(float half, float radius, int steps) {
  // Tangents are used because the points are later projected onto an arc, where equal angles need
  // unequal spacing. For half 1, radius 0.25 and 2 steps the result is -1, -0.854, -0.75, 0.75,
  // 0.854, 1.
  const float inner = half - radius;
  std::vector<float> out;
  for (int i = steps; i >= 0; --i) out.push_back(-inner - radius * std::tan(Pi / 4 * float(i) / float(steps)));
  // When the radius takes up the whole half size there is no flat middle, and starting at 1 avoids
  // a second coordinate at the centre.
  for (int i = inner > 1e-6f ? 0 : 1; i <= steps; ++i) out.push_back(inner + radius * std::tan(Pi / 4 * float(i) / float(steps)));
  return out;
}

// Lays a grid on each cube face, clamps every point to the inner box and pushes it back out by the
// radius. A radius of zero goes to Box, because the outward direction would then have no length.
void RoundedBox(MeshBuilder& b, const Vec3& half, float radius, int seg) {
  radius = std::clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
  if (radius <= 0) return Box(b, half);
  // A face covers 45 degrees of a corner, an eighth of a circle, so 24 segments give 3 steps here.
  const int steps = std::max(1, seg / 8);
  const Vec3 inner = half - Vec3(radius);
  for (int axis = 0; axis < 3; ++axis)
    for (float sign : {-1.0f, 1.0f}) {
      const int u = (axis + 1) % 3, v = (axis + 2) % 3;
      const std::vector<float> us = RoundedSteps(half[u], radius, steps), vs = RoundedSteps(half[v], radius, steps);
      const uint32_t first = b.Count();
      for (size_t j = 0; j < vs.size(); ++j)
        for (size_t i = 0; i < us.size(); ++i) {
          Vec3 onCube(0);
          onCube[axis] = sign * half[axis];
          onCube[u] = us[i];
          onCube[v] = vs[j];
          const Vec3 core = glm::clamp(onCube, -inner, inner);
          // The face coordinate lies one radius outside the inner box, so this difference is not
          // zero. For half 1 and radius 0.25, the cube point (1, 1, 0.75) has core (0.75, 0.75,
          // 0.75) and moves in to about (0.93, 0.93, 0.75).
          const Vec3 n = glm::normalize(onCube - core);
          b.Vertex(core + n * radius, n,
                   Vec2(float(i) / float(us.size() - 1), float(j) / float(vs.size() - 1)));
        }
      b.Grid(first, int(vs.size()), int(us.size()));
    }
}

}  // namespace

std::shared_ptr<const Mesh> BuildMesh(const MeshShape& shape) {
  MeshBuilder b;
  const Vec3 half = glm::abs(shape.size) * 0.5f;
  const int seg = std::max(3, shape.segments);
  switch (shape.kind) {
    case MeshKind::Box: Box(b, half); break;
    case MeshKind::Quad: Quad(b, half); break;
    case MeshKind::Cylinder: Cylinder(b, half, seg); break;
    case MeshKind::Sphere: Sphere(b, half, seg, 0); break;
    case MeshKind::RoundedBox: RoundedBox(b, half, shape.cornerRadius, seg); break;
    case MeshKind::Capsule: {
      // The smallest half size is the radius, so the capsule stays inside the box. Size (1, 3, 1)
      // gives radius 0.5 and stretch 1, reaching y = 1.5; if y is the smallest side, the stretch
      // is 0 and a sphere results.
      const float r = std::min({half.x, half.z, half.y});
      Sphere(b, Vec3(r), seg, half.y - r);
      break;
    }
  }
  return b.Finish();
}

CR_ENGINE_SYSTEM(MeshCache);

std::shared_ptr<const Mesh> MeshCache::Get(const MeshShape& shape) {
  // Compares every field exactly, floats included, so the slightest difference in size builds
  // another mesh.
  for (auto& [s, mesh] : entries_)
    if (s == shape) return mesh;
  entries_.emplace_back(shape, BuildMesh(shape));
  return entries_.back().second;
}

}  // namespace cr
