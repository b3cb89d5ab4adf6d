// Ray casts through rotated, scaled and parented boxes, with layer masks, disabled
// colliders, inactive objects and distance limits.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/World.h"
#include "platform/testing/CaseName.h"

namespace cr {
namespace {

// Builds small scenes of box colliders and casts rays at them, checking which object is hit, how
// far away, and with what point and normal. Each test has its own engine, whose world the static
// Physics calls search. Boxes come from one helper and measure one unit a side before scaling, so
// one centred at z 20 is met at 19.5. Casts see new boxes and changed transforms, layers and
// states without a step; only destroying an object needs one.
class RaycastTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }

  Object* Box(const char* name, Vec3 position, int layer = 0, Transform* parent = nullptr) {
    Object* o = engine.world().NewObject(name, parent);
    o->transform().SetLocalPosition(position);
    o->SetLayer(layer);
    o->AddComponent<BoxCollider>();
    return o;
  }

  Engine engine{{CELLRALLY_ASSETS_DIR, 1.0 / 60}};
};

// The distance is in world units along the ray, whatever the length of the direction. It isn't
// read when expected is null.
struct CastCase {
  const char* name;
  Vec3 origin;
  Vec3 direction;
  float maxDistance;
  int mask;
  const char* expected;  // nullptr: no hit
  float distance;
};

// The nearest hit through transforms, masks and states, in one scene.
class NearestHit : public RaycastTest, public ::testing::WithParamInterface<CastCase> {
 protected:
  void SetUp() override {
    // The override hides the base SetUp, so it has to be called here to keep the log quiet.
    RaycastTest::SetUp();
    // Turned a quarter about y, its long local x axis lies along world z: faces at z 8 and 12.
    Object* near = Box("Near", {0, 0, 10});
    near->transform().SetLocalEulerAngles({0, 90, 0});
    near->transform().SetLocalScale({4, 1, 1});
    Box("Far", {0, 0, 20}, 1);
    Box("Layered", {5, 0, 10}, 3);
    // It stands in front of BehindDisabled on the same line, so a disabled collider that still
    // counted would be hit first, at 9.5 instead of 14.5.
    Box("Disabled", {-5, 0, 10})->GetComponent<BoxCollider>()->SetEnabled(false);
    Box("BehindDisabled", {-5, 0, 15});
    Box("Inactive", {10, 0, 10})->SetActive(false);
    // The parent's scale applies to the child's offset as well as its size: local x 1 becomes
    // world x 2, and the half-width becomes 1.
    Object* parent = engine.world().NewObject("Parent");
    parent->transform().SetLocalPosition({0, 0, 20});
    parent->transform().SetLocalScale({2, 2, 2});
    Box("Child", {1, 0, 0}, 0, &parent->transform());  // world box x 1..3, z 19..21
  }
};

TEST_P(NearestHit, ThroughTransformsMasksAndStates) {
  const CastCase& c = GetParam();
  RaycastHit hit;
  const bool got = Physics::Raycast(Ray(c.origin, c.direction), c.maxDistance, c.mask, hit);
  // Asserted rather than expected, because the checks below read the hit, which means something
  // only after a cast that succeeded.
  ASSERT_EQ(got, c.expected != nullptr);
  if (!got) return;
  EXPECT_EQ(hit.object->name(), c.expected);
  EXPECT_EQ(hit.collider.Get(), hit.object->GetComponent<BoxCollider>());
  EXPECT_NEAR(hit.distance, c.distance, 1e-4);
  // The expected point is worked out from a normalised direction, so it also catches a distance
  // measured in multiples of the direction's length.
  EXPECT_NEAR(glm::distance(hit.point, c.origin + glm::normalize(c.direction) * c.distance), 0, 1e-4);
}

const Vec3 kForward(0, 0, 1);
const CastCase kCastCases[] = {
    {"nearest of two", {0, 0, 0}, kForward, Physics::Infinity, LayerMask::Everything, "Near", 8},
    {"sideways through the turned box", {3, 0, 10}, {-1, 0, 0}, 100, LayerMask::Everything, "Near", 2.5f},
    {"unnormalised direction", {0, 0, 0}, {0, 0, 5}, 100, LayerMask::Everything, "Near", 8},
    {"short of the box", {0, 0, 0}, kForward, 7.9f, LayerMask::Everything, nullptr, 0},
    {"just reaching the box", {0, 0, 0}, kForward, 8.01f, LayerMask::Everything, "Near", 8},
    {"mask skips the nearer box", {0, 0, 0}, kForward, 100, LayerMask::Of(1), "Far", 19.5f},
    {"mask without the layer",
     {5, 0, 0},
     kForward,
     100,
     LayerMask::Without(LayerMask::Everything, 3),
     nullptr,
     0},
    {"mask with the layer", {5, 0, 0}, kForward, 100, LayerMask::Of({2, 3}), "Layered", 9.5f},
    {"disabled collider is passed through",
     {-5, 0, 0},
     kForward,
     100,
     LayerMask::Everything,
     "BehindDisabled",
     14.5f},
    {"inactive object is missed", {10, 0, 0}, kForward, 100, LayerMask::Everything, nullptr, 0},
    {"child of a scaled parent", {2, 0, 0}, kForward, 100, LayerMask::Everything, "Child", 19},
    {"starting inside a box", {0, 0, 10}, kForward, 100, LayerMask::Everything, "Far", 9.5f},
    {"pointing away", {0, 0, 0}, -kForward, 100, LayerMask::Everything, nullptr, 0},
    {"nothing mask", {0, 0, 0}, kForward, 100, LayerMask::Nothing, nullptr, 0},
};
INSTANTIATE_TEST_SUITE_P(Cases, NearestHit, ::testing::ValuesIn(kCastCases), test::NameOfCase());

TEST_F(RaycastTest, HitNormalFacesTheRayInWorldSpace) {
  Object* o = Box("Turned", {0, 0, 0});
  o->transform().SetLocalEulerAngles({0, 0, 45});
  o->transform().SetLocalScale({1, 3, 1});
  RaycastHit hit;
  // The ray meets the top face head on: along the turned box's up axis.
  const Vec3 up = o->transform().up();
  ASSERT_TRUE(Physics::Raycast(Ray(up * 10.0f, -up), hit));
  EXPECT_NEAR(hit.distance, 8.5f, 1e-4);
  EXPECT_NEAR(glm::distance(hit.normal, up), 0, 1e-4);
  EXPECT_NEAR(glm::distance(hit.point, up * 1.5f), 0, 1e-4);
}

TEST_F(RaycastTest, CollidersLeaveWithTheirObjectAndComeBack) {
  Object* o = Box("Box", {0, 0, 5});
  const Ray ray({0, 0, 0}, {0, 0, 1});
  RaycastHit hit;
  EXPECT_TRUE(Physics::Raycast(ray, hit));

  o->GetComponent<BoxCollider>()->SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast(ray, hit));
  // Enabled again before the object is deactivated, so the next miss is due to the object's state
  // alone.
  o->GetComponent<BoxCollider>()->SetEnabled(true);
  o->SetActive(false);
  EXPECT_FALSE(Physics::Raycast(ray, hit));
  o->SetActive(true);
  EXPECT_TRUE(Physics::Raycast(ray, hit));

  Object::Destroy(o);
  // Destroy takes effect at the end of a frame, so the collider is gone only after this step.
  engine.Step();
  EXPECT_FALSE(Physics::Raycast(ray, hit));
}

TEST_F(RaycastTest, SiblingsAndCousinsInterleavedEachUseTheirOwnParent) {
  Object* a = engine.world().NewObject("A");
  a->transform().SetLocalPosition({0, 0, 10});
  Object* b = engine.world().NewObject("B");
  b->transform().SetLocalPosition({0, 0, 30});
  b->transform().SetLocalEulerAngles({0, 90, 0});
  // Boxes are added in the order A1, B1, A2, so the parent changes each time. If A2 used B's
  // transform, it would lie at (0, 0, 28), and the ray at x 2 would miss it.
  Box("A1", {-2, 0, 0}, 0, &a->transform());
  Box("B1", {0, 0, 0}, 0, &b->transform())->transform().SetLocalScale({6, 1, 1});  // along world z: 27..33
  Box("A2", {2, 0, 0}, 0, &a->transform());
  for (float x : {-2.0f, 0.0f, 2.0f}) {
    SCOPED_TRACE(x);
    const auto hits = Physics::RaycastAll(Ray({x, 0, 0}, {0, 0, 1}));
    // Exactly one hit per ray, so a box placed under the wrong parent shows up as a missing or an
    // extra hit.
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].object->name(), x < 0 ? "A1" : (x > 0 ? "A2" : "B1"));
    EXPECT_NEAR(hits[0].distance, x == 0 ? 27 : 9.5f, 1e-4);
  }
}

TEST_F(RaycastTest, RaycastAllListsEveryHitNearestFirst) {
  // Added out of order, so the result must be sorted by distance. The near faces are at 9.5, 19.5
  // and 29.5, and the limit of 25 leaves C out.
  Box("C", {0, 0, 30});
  Box("A", {0, 0, 10});
  Box("B", {0, 0, 20});
  const auto hits = Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1}), 25);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].object->name(), "A");
  EXPECT_EQ(hits[1].object->name(), "B");
}

TEST_F(RaycastTest, ColliderFieldsAreReadFromASceneFile) {
  const Json scene = Json::parse(R"({"objects": [
    {"name": "Stand", "layer": 6, "transform": {"position": [0, 0, 10]},
     "components": [{"type": "BoxCollider", "center": [0, 1, 0], "size": [2, 2, 2]}]}]})");
  ReadContext ctx("inline scene", CELLRALLY_ASSETS_DIR);
  ObjectTree tree = ReadSceneJson(scene, ctx);
  // Adopt takes over the tree and returns its roots, which Awaken then brings to life; the cast
  // comes after both.
  engine.world().Awaken(engine.world().Adopt(std::move(tree), nullptr, 0));

  RaycastHit hit;
  // The raised box spans y 0 to 2 and z 9 to 11, so this ray hits at 9. With the centre ignored it
  // would span y -1 to 1: this ray would miss and the one below would hit.
  ASSERT_TRUE(Physics::Raycast(Ray({0, 1.5f, 0}, {0, 0, 1}), 100, LayerMask::Of(6), hit));
  EXPECT_NEAR(hit.distance, 9, 1e-4);
  EXPECT_FALSE(Physics::Raycast(Ray({0, -0.5f, 0}, {0, 0, 1}), hit));  // below the raised centre
}

}  // namespace
}  // namespace cr
