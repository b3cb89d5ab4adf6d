// Scene files, templates, references and the lifecycle across scene loads.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/scene/SceneFile.h"
#include "platform/scene/Template.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/testing/CaseName.h"
#include "platform/testing/Harness.h"
#include "platform/testing/TempFolder.h"

namespace cr {
namespace {

// Scenes and templates are loaded through a harness, and probe components report what reached
// them: their fields hold what was read, and their callbacks add lines to a shared list in the
// order they ran. Most tests load or build objects, step a frame so that starts and destructions
// happen, and then look at the fields, the list or the world. Failures come in two forms: loading
// a scene returns false and logs the error, while reading a build list or a template throws.
enum class ProbeKind { Narrow, Wide };

// Points at the running fixture's list and is null otherwise, so probes made without the fixture
// record nothing.
std::vector<std::string>* gEvents = nullptr;

// Has fields of many kinds, to be filled from JSON, and notes each callback as "label:callback".
// The label is read when the callback runs, so a probe whose label is set later in code notes its
// earlier callbacks without it.
class SceneProbe : public Component {
 public:
  std::string label;
  // A Ref turns false once its object is destroyed, which the tests use to ask about objects that
  // may be gone.
  Ref<Object> target;
  Ref<SceneProbe> partner;
  ProbeKind kind = ProbeKind::Narrow;
  std::vector<int> values;
  Color tint;
  Vec3 offset{0};
  void OnCreate() override { Note("OnCreate"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* what) {
    if (gEvents) gEvents->push_back(label + ":" + what);
  }
};

CR_REGISTER_TYPES(SceneProbe) {
  // Scene files use these names for the values, and the error for an unknown one lists them, so
  // the "unknown enum" case depends on them.
  RegisterEnum<ProbeKind>("ProbeKind", {{"Narrow", ProbeKind::Narrow}, {"Wide", ProbeKind::Wide}});
  // The texts are the keys in the scene files and also appear in the expected errors; a field
  // renamed here must be renamed there.
  RegisterComponent<SceneProbe>("SceneProbe")
      .Field("label", &SceneProbe::label)
      .Field("target", &SceneProbe::target)
      .Field("partner", &SceneProbe::partner)
      .Field("kind", &SceneProbe::kind)
      .Field("values", &SceneProbe::values)
      .Field("tint", &SceneProbe::tint)
      .Field("offset", &SceneProbe::offset);
}

// Moves `child` under `to` as it is disabled, and notes whether `watched` is still there.
class LastWish : public Component {
 public:
  // An empty child or to means that nothing is moved.
  Ref<Object> child, to, watched;
  // Belongs to the test, which must keep it until the component is disabled; null means nothing is
  // noted.
  std::string* seen = nullptr;
  void OnDisable() override {
    if (child && to) child->transform().SetParent(&to->transform(), false);
    if (seen) *seen = watched ? "there" : "gone";
  }
};

// Has no fields, as the tests set the members from code.
CR_REGISTER_TYPES(LastWish) { RegisterComponent<LastWish>("LastWish"); }

class SceneTest : public ::testing::Test {
 protected:
  SceneTest() : h(CELLRALLY_TEST_DATA_DIR) { gEvents = &events; }
  // This body runs before the members are destroyed, so callbacks that come while the harness is
  // torn down find null and add nothing.
  ~SceneTest() override { gEvents = nullptr; }
  // Null both when the path leads to no object and when the object has no probe.
  SceneProbe* Probe(const std::string& path) {
    Object* o = h.Find(path);
    return o ? o->GetComponent<SceneProbe>() : nullptr;
  }
  std::vector<std::string> events;
  // Declared after events, so it is destroyed first.
  testing::Harness h;
};

TEST_F(SceneTest, FieldsOfEveryKindAreRead) {
  ASSERT_TRUE(h.LoadScene("scene_a.json")) << h.log().Texts().back();
  SceneProbe* first = Probe("First");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->kind, ProbeKind::Wide);
  EXPECT_EQ(first->values, (std::vector<int>{1, 2, 3}));
  EXPECT_NEAR(first->tint.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(first->offset, Vec3(1, 2, 3));
  // First refers to Second and Second back to First, so whichever is read first, one of the
  // references points to something that comes later.
  EXPECT_EQ(first->target.Get(), h.Find("Second"));
  EXPECT_EQ(Probe("Second")->partner.Get(), first);
}

TEST_F(SceneTest, EveryOnCreateRunsBeforeAnyStart) {
  ASSERT_TRUE(h.LoadScene("scene_a.json"));
  // Start waits for a frame, so without this there would be none to compare.
  h.Step();
  // firstStart begins one past the last index, so the first Start found replaces it.
  size_t lastCreate = 0, firstStart = events.size();
  for (size_t i = 0; i < events.size(); ++i) {
    if (events[i].ends_with(":OnCreate")) lastCreate = i;
    if (events[i].ends_with(":Start")) firstStart = std::min(firstStart, i);
  }
  EXPECT_LT(lastCreate, firstStart);
  // The four are First, Second, Holder A and the Inner inside it. This also rules out a list
  // without any Start, which would pass the comparison above.
  EXPECT_EQ(std::count_if(events.begin(), events.end(), [](auto& e) { return e.ends_with(":Start"); }), 4);
}

TEST_F(SceneTest, TemplateInstanceRemapsItsReferencesAndTakesOverrides) {
  ASSERT_TRUE(h.LoadScene("scene_a.json"));
  SceneProbe* holder = Probe("Holder A");
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->label, "overridden");
  EXPECT_EQ(holder->target.Get(), h.Find("First"));  // overridden by a scene reference
  // Not overridden, so it must lead to the Inner of this instance and not to the one in the
  // template.
  EXPECT_EQ(holder->partner.Get(), Probe("Holder A/Slot/Inner"));
  EXPECT_EQ(Probe("Holder A/Slot/Inner")->label, "inner A");
  // position() includes the placement of the parents, so this depends on where the holder stands
  // as well as on the slot.
  EXPECT_EQ(h.Find("Holder A/Slot")->transform().position(), Vec3(5, 1, 0));
}

TEST_F(SceneTest, InstantiatedClonesPointInsideThemselves) {
  ASSERT_TRUE(h.LoadScene("scene_b.json"));
  // Used only to turn the asset path into the full path that LoadFromFile is given here.
  ReadContext ctx("test", CELLRALLY_TEST_DATA_DIR);
  auto t = Template::LoadFromFile(ctx.ResolveAssetPath("templates/holder.json"));
  Object* a = Instantiate(*t, Vec3(1, 0, 0), Quat(1, 0, 0, 0));
  // Placed under the first instance, whose tree now holds two of everything; each reference must
  // still lead into its own copy.
  Object* b = Instantiate(*t, &a->transform());
  auto* pa = a->GetComponent<SceneProbe>();
  auto* pb = b->GetComponent<SceneProbe>();
  EXPECT_EQ(pa->target.Get(), a->Find("Slot"));
  EXPECT_EQ(pb->target.Get(), b->Find("Slot"));
  EXPECT_EQ(pb->partner.Get(), b->Find("Slot/Inner")->GetComponent<SceneProbe>());
  // The source of the copies keeps its own references; if they were changed, later instances would
  // point into an earlier one.
  EXPECT_EQ(t->prototype()->GetComponent<SceneProbe>()->target.Get(), t->prototype()->Find("Slot"));
  // No place was given for it, so it stands where its parent does.
  EXPECT_EQ(b->transform().position(), Vec3(1, 0, 0));
  // OnCreate at once, Start on the next frame.
  EXPECT_EQ(std::count(events.begin(), events.end(), "holder:OnCreate"), 2);
  // Creation is complete when Instantiate returns, but nothing has started before the next frame.
  EXPECT_EQ(std::count(events.begin(), events.end(), "holder:Start"), 0);
  h.Step();
  EXPECT_EQ(std::count(events.begin(), events.end(), "holder:Start"), 2);
}

TEST_F(SceneTest, ACloneOfALiveObjectRemapsOnlyWhatItHolds) {
  Object* before = h.world().NewObject("Before");
  Object* original = h.world().NewObject("Original");
  Object* child = h.world().NewObject("Child", &original->transform());
  auto* top = original->AddComponent<SceneProbe>();
  auto* inner = child->AddComponent<SceneProbe>();
  // Made on both sides of the clone's own, as a look-up by handle might slip to a neighbour.
  Object* outside = h.world().NewObject("Outside");
  inner->label = "inner";
  // Of the four references set here, the two targets lead out of the tree and must stay as they
  // are, while the two partners lead to something inside it and must move to the copy.
  top->target = outside;
  top->partner = inner;
  inner->target = before;
  inner->partner = top;
  Object* copy = Instantiate(*original);
  auto* copyTop = copy->GetComponent<SceneProbe>();
  auto* copyInner = copy->Find("Child")->GetComponent<SceneProbe>();
  EXPECT_EQ(copyTop->target.Get(), outside);
  EXPECT_EQ(copyTop->partner.Get(), copyInner);
  EXPECT_EQ(copyInner->target.Get(), before);
  EXPECT_EQ(copyInner->partner.Get(), copyTop);
  EXPECT_EQ(copyInner->label, "inner");
  EXPECT_EQ(inner->partner.Get(), top);  // the original keeps its own
}

TEST(CloneContextTest, AHandleMappedTwiceMapsAsItWasMappedLast) {
  // Keys that sort apart from the order they were mapped in, so a sort that loses the
  // order of equal keys shows.
  CloneContext ctx;
  // The value 5 of c lies between 3 and 7, so a search in sorted keys ends at a neighbour and must
  // notice that it is not a match.
  const Handle a{7, 1}, b{3, 2}, c{5, 1}, first{40, 1}, last{41, 1}, other{42, 1};
  ctx.Map(a, first);
  // Sorting routines often treat short lists in a way that keeps equal keys in order anyway; forty
  // more entries make the list long enough for it to matter.
  for (uint32_t i = 0; i < 40; ++i) ctx.Map(Handle{100 + i, 1}, Handle{200 + i, 1});
  ctx.Map(b, other);
  ctx.Map(a, last);
  EXPECT_EQ(ctx.Remap(a), last);
  EXPECT_EQ(ctx.Remap(b), other);
  EXPECT_EQ(ctx.Remap(c), c);  // never mapped: itself
  ctx.Map(b, first);  // a mapping after a look-up is seen too
  EXPECT_EQ(ctx.Remap(b), first);
}

TEST_F(SceneTest, LoadingASceneDestroysTheOldOneExceptKeptObjects) {
  ASSERT_TRUE(h.LoadScene("scene_a.json"));
  // Held as Refs, not as plain pointers, so they can still be asked after the change of scene.
  Ref<Object> kept = h.Find("Second");
  Ref<Object> gone = h.Find("First");
  SceneManager::KeepAcrossSceneLoads(kept.Get());
  // Lets the first scene start, so that after the clear the list holds only what belongs to the
  // change.
  h.Step();
  events.clear();
  // Only asks for the load, unlike h.LoadScene, which returns the result at once.
  h.scenes().LoadScene("scene_b.json");
  EXPECT_TRUE(gone);  // the load waits for the end of the frame
  h.Step();
  EXPECT_FALSE(gone);
  EXPECT_TRUE(kept);
  EXPECT_NE(h.Find("B"), nullptr);
  // Places in the list are compared. A missing OnDisable gives end(), which comes before nothing,
  // so the comparison fails. The old objects must be disabled, then destroyed, before the new ones
  // are created.
  const auto first = std::find(events.begin(), events.end(), "first:OnDisable");
  const auto created = std::find(events.begin(), events.end(), "b:OnCreate");
  EXPECT_LT(first, std::find(events.begin(), events.end(), "first:OnDestroy"));
  EXPECT_LT(std::find(events.begin(), events.end(), "first:OnDestroy"), created);
}

struct BadScene {
  // Names the case and, through CaseName, the file it is written to, so it must be unique among
  // the cases.
  const char* name;
  const char* json;
  const char* message;  // part of the error
};

class BadSceneFiles : public SceneTest, public ::testing::WithParamInterface<BadScene> {};

TEST_P(BadSceneFiles, NameTheFileThePathAndWhatWasExpected) {
  const BadScene& c = GetParam();
  // A file of its own: the cases may run side by side.
  const std::string file = "bad-" + test::CaseName(c.name) + ".json";
  const std::string path = std::string(CELLRALLY_TEST_DATA_DIR) + "/" + file;
  // The unnamed stream is closed at the end of this statement, so the file is complete before it
  // is loaded.
  std::ofstream(path) << c.json;
  EXPECT_FALSE(h.LoadScene(file));
  // Comes before the checks, since a failed ASSERT would leave the function with the file still
  // there.
  std::remove(path.c_str());
  ASSERT_FALSE(h.log().Lines().empty());
  // The error is expected to be the last thing logged.
  const std::string& err = h.log().Lines().back().text;
  EXPECT_NE(err.find(file), std::string::npos) << err;
  EXPECT_NE(err.find(c.message), std::string::npos) << err;
}

// The places in the messages count from 0: in "values": [1, "x"] the wrong entry is /values/1.
// Each expected text is only a part, so the words around it may change freely.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSceneFiles,
    ::testing::ValuesIn(std::vector<BadScene>{
        {"not json", "{\"objects\": [", "not valid JSON"},
        {"no objects", "{}", "at /: expected a scene"},
        {"unknown type", R"({"objects": [{"components": [{"type": "Nope"}]}]})",
         "at /objects/0/components/0/type: unknown component type \"Nope\""},
        {"wrong kind", R"({"objects": [{"components": [{"type": "SceneProbe", "values": [1, "x"]}]}]})",
         "at /objects/0/components/0/values/1: expected an integer, got \"x\""},
        {"unknown enum", R"({"objects": [{"components": [{"type": "SceneProbe", "kind": "Huge"}]}]})",
         "expected one of ProbeKind (Narrow, Wide)"},
        {"unknown field", R"({"objects": [{"components": [{"type": "SceneProbe", "colour": 1}]}]})",
         "SceneProbe has no field \"colour\""},
        {"dangling ref", R"({"objects": [{"components": [{"type": "SceneProbe", "target": "#9"}]}]})",
         "at /objects/0/components/0/target: the reference \"#9\" names no object of this file"},
        {"escaping template", R"({"objects": [{"template": "../../secret.json"}]})",
         "leaves the asset folder"},
        {"missing template", R"({"objects": [{"template": "templates/none.json"}]})", "cannot be opened"},
        {"bad override",
         R"({"objects": [{"template": "templates/holder.json", "set": {"Nope/Path:SceneProbe": {}}}]})",
         "the template has no child \"Nope/Path\""},
    }),
    test::NameOfCase());

// A build list entry is checked when the list is read, against build.json and its place
// in it; a scene path given directly is checked when it is loaded, and named itself.
struct BadBuildList {
  const char* name;
  const char* buildList;
  // Every part must be in the message; the parts are separate where the text between them is of no
  // interest.
  std::vector<std::string> inError;
};

class BadBuildLists : public ::testing::TestWithParam<BadBuildList> {};

TEST_P(BadBuildLists, NameTheEntryAndItsPlace) {
  test::TempFolder assets;
  std::ofstream(assets / "build.json") << GetParam().buildList;
  testing::Harness h(assets.Path().string());
  try {
    // The harness was built without a complaint about the list; it is this call that reads it and
    // throws.
    h.LoadBuildList();
    ADD_FAILURE() << "read";
  } catch (const SceneError& e) {
    for (const std::string& part : GetParam().inError)
      EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what();
  }
}

// Only build.json is written to the folder, so scenes/boot.json does not exist, yet the error is
// about the entry after it: the list is checked for where paths lead and not for whether the files
// are there.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadBuildLists,
    ::testing::Values(
        BadBuildList{
            "escaping entry",
            R"({"scenes": ["scenes/boot.json", "../outside.json"]})",
            {"build.json: at /scenes/1: the asset path \"../outside.json\" leaves the asset folder"}},
        BadBuildList{"absolute entry",
                     R"({"scenes": ["/tmp/boot.json"]})",
                     {"build.json: at /scenes/0: the asset path \"/tmp/boot.json\" must be relative"}},
        BadBuildList{"empty list", R"({"scenes": []})", {"build.json", "the build list is empty"}},
        BadBuildList{"not a list", R"({"scenes": "boot.json"})", {"build.json: at /scenes: expected"}},
        BadBuildList{"no scenes", R"([])", {"build.json: at /: expected {\"scenes\": [paths]}"}}),
    test::NameOfCase());

TEST(SceneManagerTest, AScenePathGivenDirectlyIsCheckedWhenItLoads) {
  testing::Harness h(CELLRALLY_TEST_DATA_DIR);
  EXPECT_FALSE(h.LoadScene("../../secret.scene.json"));
  // The whole text is compared. No file refers to this scene, so its own path stands where a file
  // name would, and the place is just "/".
  EXPECT_EQ(h.log().Lines().back().text,
            "scene not loaded: ../../secret.scene.json: at /: the asset path \"../../secret.scene.json\" "
            "leaves the asset folder");
}

TEST_F(SceneTest, AnObjectDestroyedBeforeItsFirstFrameNeverStarts) {
  Object* o = h.world().NewObject("Doomed");
  auto* p = o->AddComponent<SceneProbe>();
  p->label = "doomed";
  // Destroyed before any frame has run, so its Start is still waiting and must be dropped with it.
  Object::Destroy(o);
  h.Step();
  EXPECT_EQ(std::count(events.begin(), events.end(), "doomed:Start"), 0);
  EXPECT_EQ(h.Find("Doomed"), nullptr);
}

TEST_F(SceneTest, OneOfObjectsDestroyedTogetherIsGoneForThoseAfterIt) {
  Object* first = h.world().NewObject("First");
  Object* second = h.world().NewObject("Second");
  std::string seen;
  auto* wish = second->AddComponent<LastWish>();
  wish->watched = first;
  wish->seen = &seen;
  h.Step();
  // Both are destroyed in the same frame, in this order. When the second is disabled, its Ref to
  // the first must already be false; disabling them all before destroying any would give "there".
  Object::Destroy(first);
  Object::Destroy(second);
  h.Step();
  EXPECT_EQ(seen, "gone");
  // The objects really are gone, not just hidden from look-ups.
  EXPECT_EQ(h.world().ObjectCount(), 0u);
}

TEST_F(SceneTest, AChildMovedOutOfItsTreeAsTheTreeGoesLeavesItsNewParent) {
  Object* keeper = h.world().NewObject("Keeper");
  Object* doomed = h.world().NewObject("Doomed");
  Object* child = h.world().NewObject("Child", &doomed->transform());
  auto* wish = doomed->AddComponent<LastWish>();
  wish->child = child;
  wish->to = keeper;
  h.Step();
  // While the tree is being destroyed, the component's OnDisable moves the child to the keeper.
  // The child goes all the same, and the keeper must not be left with an entry for it.
  Object::Destroy(doomed);
  h.Step();
  EXPECT_TRUE(keeper->transform().children().empty());
  // Only the keeper is left.
  EXPECT_EQ(h.world().ObjectCount(), 1u);
  EXPECT_EQ(h.Find("Keeper/Child"), nullptr);
}

TEST_F(SceneTest, AFailedLoadKeepsTheOldScene) {
  ASSERT_TRUE(h.LoadScene("scene_b.json"));
  // The file is missing, which must come to light before anything of the current scene is
  // destroyed.
  EXPECT_FALSE(h.LoadScene("no_such_scene.json"));
  EXPECT_NE(h.Find("B"), nullptr);
}

}  // namespace
}  // namespace cr
