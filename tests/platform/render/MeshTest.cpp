// Built-in meshes: well-formed data that fills the asked size and faces outwards.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/World.h"
#include "platform/testing/CaseName.h"

namespace cr {
namespace {

// Each case builds one shape and checks its data in the order in which later checks rely on it:
// array sizes first, then indices, then bounds and the direction of each triangle. The renderer
// test looks at the level above, where equal shapes lead to the same mesh object and a changed
// size leads to another.
struct ShapeCase {
  const char* name;
  MeshShape shape;
};

class EveryKind : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(EveryKind, IsWellFormedFillsItsSizeAndFacesOut) {
  const MeshShape& s = GetParam().shape;
  auto mesh = BuildMesh(s);
  const size_t n = mesh->positions.size();
  // The sizes are asserted, not just expected, so the test ends before the loops below could read
  // past an array.
  ASSERT_GT(n, 0u);
  ASSERT_EQ(mesh->normals.size(), n);
  ASSERT_EQ(mesh->uvs.size(), n);
  ASSERT_GT(mesh->TriangleCount(), 0u);
  ASSERT_EQ(mesh->indices.size() % 3, 0u);
  // Guards the reads of positions further down, which use these indices unchecked.
  for (uint32_t i : mesh->indices) ASSERT_LT(i, n);
  for (const Vec3& nrm : mesh->normals) ASSERT_NEAR(glm::length(nrm), 1, 1e-4);
  // The mesh is centred on the origin: a size of (1,2,3) reaches from (-0.5,-1,-1.5) to
  // (0.5,1,1.5).
  EXPECT_NEAR(glm::distance(mesh->boundsMin, -s.size * 0.5f), 0, 1e-4);
  EXPECT_NEAR(glm::distance(mesh->boundsMax, s.size * 0.5f), 0, 1e-4);
  // Every kind is convex around the origin, so each face points away from it (a quad
  // towards -z).
  for (size_t t = 0; t < mesh->indices.size(); t += 3) {
    const Vec3 a = mesh->positions[mesh->indices[t]], b = mesh->positions[mesh->indices[t + 1]],
               c = mesh->positions[mesh->indices[t + 2]];
    // The order of the corners decides which way this points. A triangle without area gives a zero
    // vector and fails the comparison below as well.
    const Vec3 face = glm::cross(b - a, c - a);
    // The middle of a triangle serves as its outward direction. A quad lies in a plane through the
    // origin, where that product would be zero, so it gets a fixed direction.
    const Vec3 outward = s.kind == MeshKind::Quad ? Vec3(0, 0, -1) : (a + b + c) / 3.0f;
    ASSERT_GT(glm::dot(face, outward), 0) << "triangle " << t / 3;
  }
}

// The rounded cube is the tightest case: its radius of 0.5 is half of its size, so no flat part is
// left between the corners.
INSTANTIATE_TEST_SUITE_P(Shapes, EveryKind,
                         ::testing::Values(ShapeCase{"box", {MeshKind::Box, {1, 2, 3}}},
                                           ShapeCase{"cylinder", {MeshKind::Cylinder, {1, 0.3f, 1}, 16}},
                                           ShapeCase{"sphere", {MeshKind::Sphere, {2, 2, 2}, 12}},
                                           ShapeCase{"quad", {MeshKind::Quad, {2, 1, 0}}},
                                           ShapeCase{"rounded box", {MeshKind::RoundedBox, {2, 1, 1}, 24, 0.25f}},
                                           // the radius meets in the middle
                                           ShapeCase{"rounded cube", {MeshKind::RoundedBox, {1, 1, 1}, 24, 0.5f}},
                                           ShapeCase{"capsule", {MeshKind::Capsule, {0.5f, 2, 0.5f}, 16}}),
                         test::NameOfCase());

TEST(MeshTest, RenderersShareOneMeshPerShape) {
  Log::SetEcho(false);
  Engine engine({CELLRALLY_ASSETS_DIR, 1.0 / 60});
  auto* a = engine.world().NewObject("A")->AddComponent<MeshRenderer>();
  auto* b = engine.world().NewObject("B")->AddComponent<MeshRenderer>();
  a->mesh = b->mesh = MeshKind::Cylinder;
  // The pointers are compared, not the contents: the two renderers agree in kind and in their
  // untouched default size.
  EXPECT_EQ(a->GetMesh(), b->GetMesh());
  b->size = {1, 0.5f, 1};
  EXPECT_NE(a->GetMesh(), b->GetMesh());
  // Half of the new height of 0.5, so the new mesh really follows the new size.
  EXPECT_NEAR(b->GetMesh()->boundsMax.y, 0.25f, 1e-5);
}

}  // namespace
}  // namespace cr
