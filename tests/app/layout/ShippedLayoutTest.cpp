// The shipped screens laid out at the reference size and in a landscape window: every
// text fits its rect at its font size, and no two controls or texts of one panel share
// screen space unless one of them is authored to (RectTransform.allowOverlap). Each
// panel is checked with all of its parts shown, the ones the game shows only now and
// then included, so a reason line or a lock text is checked where it will appear.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/backend/TextRaster.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/Object.h"
#include "platform/scene/Template.h"
#include "platform/scene/World.h"
#include "platform/testing/Harness.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextAnchor.h"
#include "platform/ui/UiTree.h"

namespace cr {
namespace {

namespace fs = std::filesystem;
const std::string Assets = CELLRALLY_ASSETS_DIR;

struct ScreenSize {
  const char* name;
  int width, height;
};
constexpr ScreenSize kSizes[] = {{"portrait", Screen::DefaultWidth, Screen::DefaultHeight},
                                 {"landscape", 1280, 720}};

// What is laid out: a scene of the build list, or a template file shown on its own.
struct Source {
  std::string path;     // relative to the asset folder
  int buildIndex = -1;  // a scene's place in the build list, which its tables key on
  bool scene = false;
};

std::vector<Source> ShippedSources() {
  std::vector<Source> out;
  testing::Harness h{Assets};
  h.LoadBuildList();
  const std::vector<std::string>& scenes = h.scenes().buildList();
  for (size_t i = 0; i < scenes.size(); ++i) out.push_back({scenes[i], int(i), true});
  // Scenes opened by path (the test fixtures are no part of the game).
  std::vector<std::string> others;
  for (const auto& entry : fs::recursive_directory_iterator(Assets + "/scenes")) {
    const std::string path = fs::relative(entry.path(), Assets).generic_string();
    if (entry.is_regular_file() && path.ends_with(".scene.json") && !path.starts_with("scenes/fixtures/") &&
        std::find(scenes.begin(), scenes.end(), path) == scenes.end())
      others.push_back(path);
  }
  std::sort(others.begin(), others.end());
  for (const std::string& scene : others) out.push_back({scene, -1, true});
  std::vector<std::string> templates;
  for (const auto& entry : fs::recursive_directory_iterator(Assets + "/templates"))
    if (entry.is_regular_file() && entry.path().extension() == ".json")
      templates.push_back(fs::relative(entry.path(), Assets).generic_string());
  std::sort(templates.begin(), templates.end());
  for (const std::string& t : templates) out.push_back({t, -1, false});
  return out;
}

struct Case {
  Source source;
  ScreenSize size;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.source.path << " at " << c.size.width << " x " << c.size.height;
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  std::string name = fs::path(info.param.source.path).stem().stem().string() + "_" +
                     fs::path(info.param.source.path).parent_path().filename().string() + "_" +
                     info.param.size.name;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

std::vector<Case> AllCases() {
  std::vector<Case> cases;
  for (const Source& s : ShippedSources())
    for (const ScreenSize& size : kSizes) cases.push_back({s, size});
  return cases;
}

bool IsAncestor(const Object* a, const Object* b) {
  for (const Transform* t = b->transform().parent(); t; t = t->parent())
    if (t->object() == a) return true;
  return false;
}

// The panel of an element: the child of its canvas that it lies under.
const Object* PanelOf(const Object* o, const Object* canvas) {
  const Object* panel = o;
  for (const Transform* t = o->transform().parent(); t && t->object() != canvas; t = t->parent())
    panel = t->object();
  return panel;
}

// An element authored to share its place passes that on to what it holds (its label).
bool AllowsOverlap(const Object* o, const Object* panel) {
  for (const Object* at = o; at;
       at = at->transform().parent() ? at->transform().parent()->object() : nullptr) {
    if (const RectTransform* rt = at->GetComponent<RectTransform>(); rt && rt->allowOverlap) return true;
    if (at == panel) break;
  }
  return false;
}

UiRect Visible(const UiEntry& e) { return e.clipped ? e.rect.Intersect(e.clip) : e.rect; }

bool Overlap(const UiRect& a, const UiRect& b) {
  constexpr float Touch = 0.5f;  // pixels: rects that meet at an edge do not overlap
  return std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x) > Touch &&
         std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y) > Touch;
}

std::string Describe(const UiRect& r) {
  std::ostringstream s;
  s << "[" << std::lround(r.min.x) << ".." << std::lround(r.max.x) << " x " << std::lround(r.min.y) << ".."
    << std::lround(r.max.y) << "]";
  return s.str();
}

std::vector<std::string> TextsThatDoNotFit(TextRaster& raster, const std::vector<UiEntry>& entries) {
  std::vector<std::string> out;
  for (const UiEntry& e : entries) {
    const auto* text = dynamic_cast<const Text*>(e.graphic);
    if (!text || text->text.empty()) continue;
    TextRequest r;
    r.text = text->text;
    r.bold = text->bold;
    r.wrapWidth = text->wrap ? std::max(1, int(std::floor(e.rect.width()))) : 0;
    r.pixelSize =
        std::max(1, int(std::lround((text->bestFit ? text->minFontSize : text->fontSize) * e.pixelScale)));
    const glm::ivec2 size = raster.Measure(r);
    if (float(size.x) > e.rect.width() + 0.5f || float(size.y) > e.rect.height() + 0.5f)
      out.push_back(e.object->Path() + " \"" + text->text + "\" takes " + std::to_string(size.x) + " x " +
                    std::to_string(size.y) + " px in " + Describe(e.rect));
  }
  return out;
}

std::vector<std::string> Overlaps(const std::vector<UiEntry>& entries) {
  // The controls and the texts, one entry per object.
  std::vector<const UiEntry*> parts;
  for (const UiEntry& e : entries) {
    const bool isText =
        dynamic_cast<const Text*>(e.graphic) && !static_cast<const Text*>(e.graphic)->text.empty();
    const bool isControl = e.control && e.control->object() == e.object;
    if (!isText && !isControl) continue;
    if (!parts.empty() && parts.back()->object == e.object) continue;
    parts.push_back(&e);
  }
  std::vector<std::string> out;
  for (size_t i = 0; i < parts.size(); ++i)
    for (size_t j = i + 1; j < parts.size(); ++j) {
      const UiEntry& a = *parts[i];
      const UiEntry& b = *parts[j];
      if (a.canvas != b.canvas) continue;
      const Object* canvas = a.canvas->object();
      const Object* panel = PanelOf(a.object, canvas);
      if (panel != PanelOf(b.object, canvas)) continue;
      // A label on its own button is where it belongs.
      if (IsAncestor(a.object, b.object) || IsAncestor(b.object, a.object)) continue;
      if (AllowsOverlap(a.object, panel) || AllowsOverlap(b.object, panel)) continue;
      if (Overlap(Visible(a), Visible(b)))
        out.push_back(a.object->Path() + " " + Describe(Visible(a)) + " and " + b.object->Path() + " " +
                      Describe(Visible(b)));
    }
  return out;
}

class ShippedLayout : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    try {
      raster_ = std::make_unique<TextRaster>();
    } catch (const std::exception& e) {
      GTEST_SKIP() << e.what();
    }
  }

  // Loads the source into the harness at the case's screen size; false when it failed.
  bool Load(testing::Harness& h) {
    const Case& c = GetParam();
    Screen::SetResolution(c.size.width, c.size.height);
    if (c.source.scene) {
      h.LoadBuildList();
      if (!(c.source.buildIndex >= 0 ? h.LoadBuildScene(c.source.buildIndex) : h.LoadScene(c.source.path)))
        return false;
      h.Step(3);  // start steps: rows made, labels written, lock states shown
      return true;
    }
    const auto t = Template::LoadFromFile(Assets + "/" + c.source.path);
    Object* camera = h.world().NewObject("Camera");
    camera->AddComponent<Camera>()->isMain = true;
    Object* made = Instantiate(*t);
    // A piece of UI without a canvas of its own is shown full screen on one.
    if (made->GetComponent<RectTransform>() && !Canvas::RootOf(made)) {
      Object* canvas = h.world().NewObject("Canvas");
      canvas->AddComponent<Canvas>();
      made->transform().SetParent(&canvas->transform(), false);
    }
    h.Step(2);  // the start steps, then the layout of what they made
    return true;
  }

  // Every part of every panel shown.
  static void ShowEverything(World& world) {
    for (Object* o : world.AllObjects())
      if (Canvas::RootOf(o) && !o->IsActiveSelf()) o->SetActive(true);
  }

  std::unique_ptr<TextRaster> raster_;
};

TEST_P(ShippedLayout, TextsFitAndPartsOfAPanelDoNotOverlap) {
  testing::Harness h{Assets};
  ASSERT_TRUE(Load(h)) << GetParam().source.path;
  // Shown, the hidden panels start (the results board makes its rows) and lay out.
  ShowEverything(h.world());
  h.Step(2);
  ShowEverything(h.world());
  h.Step();
  const std::vector<UiEntry> entries = CollectUi(h.world());
  for (const std::string& problem : TextsThatDoNotFit(*raster_, entries))
    ADD_FAILURE() << "does not fit: " << problem;
  for (const std::string& problem : Overlaps(entries)) ADD_FAILURE() << "overlap: " << problem;
}

// The check itself, on a small screen built in code: what it must report and what not.
TEST(LayoutCheck, ReportsTextsThatDoNotFitAndPartsThatOverlap) {
  std::unique_ptr<TextRaster> raster;
  try {
    raster = std::make_unique<TextRaster>();
  } catch (const std::exception& e) {
    GTEST_SKIP() << e.what();
  }
  testing::Harness h{Assets};
  World& w = h.world();
  w.NewObject("Camera")->AddComponent<Camera>()->isMain = true;
  Object* canvas = w.NewObject("Canvas");
  canvas->AddComponent<Canvas>();
  auto add = [&](const char* name, Object* parent, Vec2 centre, Vec2 size) {
    Object* o = w.NewObject(name, &parent->transform());
    o->AddComponent<RectTransform>()->Set({0, 0}, {0, 0}, {0.5f, 0.5f}, centre, size);
    return o;
  };
  auto text = [&](Object* o, const char* s) {
    auto* t = o->AddComponent<Text>();
    t->text = s;
    t->fontSize = 40;
    t->wrap = false;
    return t;
  };
  Object* panel = add("Panel", canvas, {540, 960}, {1080, 1920});
  Object* other = add("Other", canvas, {540, 960}, {1080, 1920});
  Object* play = add("Play", panel, {300, 300}, {300, 120});
  play->AddComponent<Button>();
  text(add("Label", play, {150, 60}, {300, 120}), "PLAY");
  add("Quit", panel, {400, 300}, {300, 120})->AddComponent<Button>();
  Object* retry = add("Retry", panel, {300, 300}, {300, 120});
  retry->AddComponent<Button>();
  retry->GetComponent<RectTransform>()->allowOverlap = true;
  text(add("Long", panel, {540, 1200}, {200, 60}), "a line far too long for its rect");
  text(add("Elsewhere", other, {300, 300}, {300, 120}), "OVER");
  h.Step();

  const std::vector<UiEntry> entries = CollectUi(w);
  const std::vector<std::string> unfit = TextsThatDoNotFit(*raster, entries);
  ASSERT_EQ(unfit.size(), 1u) << ::testing::PrintToString(unfit);
  EXPECT_NE(unfit[0].find("Panel/Long"), std::string::npos);
  const std::vector<std::string> overlaps = Overlaps(entries);
  ASSERT_EQ(overlaps.size(), 2u) << ::testing::PrintToString(
      overlaps);  // Play and Quit, Play's label and Quit
  for (const std::string& o : overlaps) {
    EXPECT_NE(o.find("Quit"), std::string::npos) << o;
    EXPECT_EQ(o.find("Retry"), std::string::npos) << "authored to share its place: " << o;
    EXPECT_EQ(o.find("Elsewhere"), std::string::npos) << "another panel: " << o;
  }
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedLayout, ::testing::ValuesIn(AllCases()), CaseName);

}  // namespace
}  // namespace cr
