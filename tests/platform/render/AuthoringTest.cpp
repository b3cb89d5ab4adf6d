// Every presentation kind can be authored in a scene file by its registered name and
// fields, and writes the same fields back out.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshOutline.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/scene/World.h"
#include "platform/testing/CaseName.h"

namespace cr {
namespace {

// Loads scenes written as JSON text and checks that the fields reach the live components, that a
// changed renderer writes its own state back, and that bad values are refused with a message
// naming their place. All of it goes through one loader, which parses the text, reads it into a
// tree, has the world adopt the tree and then awakens the roots. Material paths in the text are
// looked up under the test data directory, so the tests need the files there.
class AuthoringTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }
  std::vector<Object*> Load(const char* text) {
    ReadContext ctx("inline scene", CELLRALLY_TEST_DATA_DIR);
    ObjectTree tree = ReadSceneJson(Json::parse(text), ctx);
    auto roots = engine.world().Adopt(std::move(tree), nullptr, 0);
    engine.world().Awaken(roots);
    return roots;
  }
  Engine engine{{CELLRALLY_TEST_DATA_DIR, 1.0 / 60}};
};

TEST_F(AuthoringTest, SceneFieldsReachTheComponents) {
  auto roots = Load(R"({"objects": [
    {"id": 1, "name": "Main Camera", "components": [
      {"type": "Camera", "orthographic": true, "orthographicSize": 7, "fieldOfView": 50,
       "nearClipPlane": 0.1, "farClipPlane": 80, "clearColor": "#87ceeb", "isMain": true}]},
    {"id": 2, "name": "Car", "children": [{"name": "Wheel"}], "components": [
      {"type": "Animator", "speed": 1.5, "parameters": [{"name": "Drive", "value": true}],
       "states": [{"name": "Wheels", "motion": "Spin", "axis": [1, 0, 0], "rate": 360,
                   "whenBool": "Drive", "targets": ["#2/Wheel"]}]},
      {"type": "TrailRenderer", "time": 0.3, "width": 0.05,
       "material": {"shader": "unlit", "colors": {"_Color": [1, 1, 0, 0.5]}}},
      {"type": "ParticleEffect", "duration": 2, "loop": true, "playOnAwake": false, "rate": 5,
       "burstCount": 3, "lifetime": 0.4, "speed": 2, "size": 0.2, "color": [1, 0, 0, 1]},
      {"type": "MeshOutline", "enabled": false, "width": 4, "color": "#ffcc00"},
      {"type": "MeshRenderer", "mesh": "Cylinder", "size": [1, 0.3, 1], "segments": 12,
       "materials": ["materials/cell.material.json"]}]}]})");
  ASSERT_EQ(roots.size(), 2u);

  // The camera is found through its isMain field, not through the object's name.
  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  EXPECT_TRUE(cam->orthographic);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 7);
  EXPECT_FLOAT_EQ(cam->farClipPlane, 80);
  // The green part of #87ceeb is hex ce, which is 206 of 255.
  EXPECT_NEAR(cam->clearColor.g, 206 / 255.0f, 1e-6);

  Object* car = roots[1];
  auto* anim = car->GetComponent<Animator>();
  ASSERT_EQ(anim->states.size(), 1u);
  // "#2/Wheel" names the child Wheel of the object with id 2, so the target must be that very
  // transform and not a copy.
  EXPECT_EQ(anim->states[0].targets[0].Get(), &car->Find("Wheel")->transform());
  EXPECT_TRUE(anim->GetBool("Drive"));
  // 360 degrees a second at speed 1.5 over a 60th of a second is 9 degrees. The wheel turns only
  // because the authored Drive parameter opens the state's gate.
  engine.Step();
  EXPECT_NEAR(glm::angle(car->Find("Wheel")->transform().localRotation()), glm::radians(9.0f), 1e-4);

  auto* trail = car->GetComponent<TrailRenderer>();
  ASSERT_TRUE(trail->material);
  EXPECT_EQ(trail->material->GetColor("_Color"), Color(1, 1, 0, 0.5f));
  auto* effect = car->GetComponent<ParticleEffect>();
  // Still not playing after a step, since playOnAwake is false even though loop is true.
  EXPECT_FALSE(effect->IsPlaying());
  EXPECT_EQ(effect->burstCount, 3);
  auto* outline = car->GetComponent<MeshOutline>();
  // "enabled" is authored like the component's own fields, though it sets the state every
  // component has.
  EXPECT_FALSE(outline->enabled());
  EXPECT_FLOAT_EQ(outline->width, 4);
  auto* mesh = car->GetComponent<MeshRenderer>();
  EXPECT_EQ(mesh->mesh, MeshKind::Cylinder);
  EXPECT_EQ(mesh->segments, 12);

  // Written back by the registry: an instance writes its own state.
  mesh->material()->SetColor(Color(0, 0, 1));
  const Json written = WriteRecord(*mesh->Type(), mesh);
  EXPECT_EQ(written["mesh"], "Cylinder");
  // The scene gave the material as a path, but an instance is written as an object with its
  // values. Alpha was not passed and comes out as 1.
  EXPECT_EQ(written["materials"][0]["colors"]["_BaseColor"], Json::array({0, 0, 1, 1}));
  // What the instance did not change is still written, here the texture from the material file.
  EXPECT_EQ(written["materials"][0]["textures"]["_BaseMap"], "sprites/cell.png");
}

// The fault is a part of the message, not the whole, so wording around it may change without
// breaking the case.
struct BadValue {
  const char* name;
  const char* scene;
  const char* fault;
};

class BadValues : public AuthoringTest, public ::testing::WithParamInterface<BadValue> {};

TEST_P(BadValues, NameTheirPlace) {
  try {
    Load(GetParam().scene);
    // Reached only if the load succeeds. Without it, a bad value that was accepted would pass the
    // test unnoticed.
    ADD_FAILURE() << "no error";
  } catch (const SceneError& e) {
    // Only a SceneError is caught, so any other exception type fails the case. The full message is
    // printed on a mismatch, to show what was reported instead.
    EXPECT_NE(std::string(e.what()).find(GetParam().fault), std::string::npos) << e.what();
  }
}

// The places are paths through the JSON with indices from 0: "/objects/0/components/0/mesh" is the
// mesh field of the first object's first component. For a value outside an enumeration, the
// message also names the enumeration.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadValues,
    ::testing::Values(
        BadValue{"unknown mesh",
                 R"({"objects": [{"components": [{"type": "MeshRenderer", "mesh": "Cone"}]}]})",
                 "/objects/0/components/0/mesh: expected one of MeshKind"},
        BadValue{
            "missing material",
            R"({"objects": [{"components": [{"type": "MeshRenderer", "materials": ["materials/none.material.json"]}]}]})",
            "cannot be opened"},
        BadValue{"unknown motion",
                 R"({"objects": [{"components": [{"type": "Animator", "states": [{"motion": "Fly"}]}]}]})",
                 "/objects/0/components/0/states/0/motion: expected one of Motion (Scroll, Spin, Bob)"},
        BadValue{"unknown field", R"({"objects": [{"components": [{"type": "Camera", "fov": 60}]}]})",
                 "Camera has no field \"fov\""}),
    test::NameOfCase());

}  // namespace
}  // namespace cr
