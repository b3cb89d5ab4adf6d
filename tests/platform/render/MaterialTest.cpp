// Materials: the file format, its errors, and instances that never share state with
// their file or with each other, through templates as well.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/Template.h"
#include "platform/scene/World.h"
#include "platform/testing/CaseName.h"

namespace cr {
namespace {

// Materials are loaded from the test data, changed, and then compared with a second look at their
// source. The sharing tests follow one pattern: write to one instance, then read the same property
// from the source, from a new load or from a sibling, where a shared object would show the new
// value. The error tests need the full path of the file and the fault in the message of the
// SceneError. The expected values repeat what the data files hold, so the two must change
// together.
const std::string DataDir = CELLRALLY_TEST_DATA_DIR;
// The base colour of cell.material.json, which the template's first material shows as well.
const Color Red(0.93f, 0.26f, 0.26f, 1);

class MaterialTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }
  // The engine's asset folder is the test data, so relative paths such as those given to
  // Material::Load are found there.
  Engine engine{{DataDir, 1.0 / 60}};
};

TEST_F(MaterialTest, ReadsTheMaterialFile) {
  auto m = Material::LoadFromFile(DataDir + "/materials/cell.material.json");
  EXPECT_STREQ(m->ShaderName(), "lit");
  EXPECT_EQ(m->GetColor("_BaseColor"), Red);
  // color() picks the property itself: "_BaseColor" here, and "_Color" for the glass below.
  EXPECT_EQ(m->color(), Red);
  EXPECT_FLOAT_EQ(m->GetFloat("_Smoothness"), 0.5f);
  EXPECT_EQ(m->GetTexture("_BaseMap"), "sprites/cell.png");
  EXPECT_TRUE(m->HasProperty("_BaseMap"));
  EXPECT_FALSE(m->HasProperty("_Color"));
  EXPECT_FALSE(m->IsTransparent());
  EXPECT_EQ(m->RenderQueue(), Material::OpaqueQueue);

  auto glass = Material::LoadFromFile(DataDir + "/materials/glass.material.json");
  EXPECT_TRUE(glass->IsTransparent());
  EXPECT_EQ(glass->RenderQueue(), Material::TransparentQueue);
  EXPECT_NEAR(glass->color().a, 128 / 255.0f, 1e-6);  // "_Color" when there is no "_BaseColor"
}

struct BadFile {
  const char* name;  // the file, under materials/
  // Part of the message, with the place inside the JSON where there is one.
  const char* fault;
};

class BadFiles : public MaterialTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadFiles, NameTheFileAndTheFault) {
  const std::string path = DataDir + "/materials/" + GetParam().name;
  // The error is caught by hand because its text is checked. ADD_FAILURE is reached only when the
  // load returns normally.
  try {
    Material::LoadFromFile(path);
    ADD_FAILURE() << "no error";
  } catch (const SceneError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find(path), std::string::npos) << what;
    EXPECT_NE(what.find(GetParam().fault), std::string::npos) << what;
  }
}

// The cases fail at different stages: a value that is not allowed, a texture that is not there,
// text that cannot be parsed, and a file that cannot be opened. Only the first two have a place
// inside the JSON to name.
INSTANTIATE_TEST_SUITE_P(
    Files, BadFiles,
    ::testing::Values(BadFile{"bad-shader.material.json",
                              "/shader: expected one of Shader (lit, unlit, transparent)"},
                      BadFile{"missing-texture.material.json",
                              "/textures/_BaseMap: the texture \"sprites/none.png\" does not exist"},
                      BadFile{"broken.material.json", "not valid JSON"},
                      BadFile{"absent.material.json", "cannot be opened"}),
    test::NameOfCase());

TEST_F(MaterialTest, ACloneIsIndependentOfItsSource) {
  auto shared = Material::LoadFromFile(DataDir + "/materials/cell.material.json");
  auto clone = shared->Clone();
  // A colour, a number and a texture are all changed, since sharing just one kind of property
  // would not show in the others.
  clone->SetColor("_BaseColor", Color(0, 0, 1));
  clone->SetFloat("_Smoothness", 0.9f);
  clone->SetTexture("_BaseMap", "sprites/other.png");
  EXPECT_EQ(shared->GetColor("_BaseColor"), Red);
  EXPECT_FLOAT_EQ(shared->GetFloat("_Smoothness"), 0.5f);
  EXPECT_EQ(shared->GetTexture("_BaseMap"), "sprites/cell.png");

  // Loads by path hand out instances: changing one leaves the next load as authored.
  auto a = Material::Load("materials/cell.material.json");
  a->SetColor(Color(0, 1, 0));
  // If Load handed out one remembered object, this would be green.
  EXPECT_EQ(Material::Load("materials/cell.material.json")->color(), Red);
}

// Three sets of materials must stay apart: those of the two instances and those of the prototype
// they are copied from.
TEST_F(MaterialTest, EveryTemplateInstanceHasItsOwnMaterials) {
  auto stand = Template::LoadFromFile(DataDir + "/stand.template.json");
  Object* first = Instantiate(*stand);
  Object* second = Instantiate(*stand, Vec3(2, 0, 0), Quat(1, 0, 0, 0));

  auto* renderer = first->GetComponent<MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  // Stops the test before materials[1] is read from a list that is too short.
  ASSERT_EQ(renderer->materials.size(), 2u);
  EXPECT_EQ(renderer->mesh, MeshKind::RoundedBox);
  EXPECT_FLOAT_EQ(renderer->cornerRadius, 0.2f);
  renderer->material()->SetColor("_BaseColor", Color(0, 0, 1));
  // Alpha goes to 0 here, while the second instance must still read 128 / 255, about 0.502.
  renderer->materials[1]->SetColor("_Color", Color(1, 1, 1, 0));

  auto* other = second->GetComponent<MeshRenderer>();
  EXPECT_NE(other->material(), renderer->material());
  EXPECT_EQ(other->material()->GetColor("_BaseColor"), Red);
  EXPECT_NEAR(other->materials[1]->color().a, 128 / 255.0f, 1e-6);
  // A change that reached the prototype would be passed on to later instances.
  EXPECT_EQ(stand->prototype()->GetComponent<MeshRenderer>()->material()->GetColor("_BaseColor"), Red);

  // The skinned body is found as a Renderer, with an inline material of its own.
  Renderer* body = first->Find("Body")->GetComponent<Renderer>();
  // The look-up asked for the base type only, so the cast confirms which renderer it found.
  ASSERT_NE(dynamic_cast<SkinnedMeshRenderer*>(body), nullptr);
  ASSERT_EQ(body->materials.size(), 2u);
  EXPECT_EQ(body->materials[1]->shader, ShaderKind::Unlit);
  EXPECT_EQ(body->materials[1]->GetColor("_Color"), Color(0, 1, 0));
  // Both bodies start green. Turning the first red must leave the second as it was, so inline
  // materials are copied per instance too.
  body->materials[1]->SetColor("_Color", Color(1, 0, 0));
  EXPECT_EQ(second->Find("Body")->GetComponent<Renderer>()->materials[1]->GetColor("_Color"), Color(0, 1, 0));
}

}  // namespace
}  // namespace cr
