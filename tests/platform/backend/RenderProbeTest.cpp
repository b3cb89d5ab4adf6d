// What the renderer must get right, probed at single pixels of small scenes built in
// code: depth, culling, blending, UI order, group alpha, fills and clipping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "OffscreenRender.h"
#include "platform/backend/TextRaster.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshOutline.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"

namespace cr::testing {
namespace {

constexpr int kSize = 200;
const Color kClear{0, 0, 0, 1};
const Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kWhite{1, 1, 1, 1};

Camera* AddCamera(World& w) {
  auto* c = w.NewObject("Camera")->AddComponent<Camera>();
  c->clearColor = kClear;
  c->isMain = true;
  return c;
}

std::shared_ptr<Material> MakeMaterial(Color color, ShaderKind shader = ShaderKind::Unlit) {
  auto m = std::make_shared<Material>();
  m->shader = shader;
  m->SetColor("_BaseColor", color);
  return m;
}

MeshRenderer* AddMesh(World& w, MeshKind kind, Vec3 position, Color color, ShaderKind shader = ShaderKind::Unlit) {
  Object* o = w.NewObject("Mesh");
  o->transform().SetPosition(position);
  auto* r = o->AddComponent<MeshRenderer>();
  r->mesh = kind;
  r->SetMaterial(MakeMaterial(color, shader));
  return r;
}

// With a camera that clears to kClear behind it.
Canvas* AddCanvas(World& w, int order) {
  if (!w.FindComponent<Camera>()) AddCamera(w);
  auto* c = w.NewObject("Canvas")->AddComponent<Canvas>();
  c->scaleMode = CanvasScaleMode::ConstantPixelSize;
  c->sortingOrder = order;
  return c;
}

// An image centred at `centre` (pixels) of `size` under `parent`.
Image* AddImage(Object* parent, Vec2 centre, Vec2 size, Color color, const char* sprite = "white") {
  Object* o = parent->world()->NewObject("Image", &parent->transform());
  auto* rt = o->AddComponent<RectTransform>();
  rt->Set({0, 0}, {0, 0}, {0.5f, 0.5f}, centre, size);
  auto* image = o->AddComponent<Image>();
  image->SetBuiltInSprite(sprite);
  image->color = color;
  return image;
}

// A ball 5 ahead of the camera, pixels 83 to 117 across, with an outline.
MeshOutline* AddOutlinedBall(World& w, float width) {
  AddCamera(w);
  auto* outline = AddMesh(w, MeshKind::Sphere, {0, 0, 5}, kRed)->object()->AddComponent<MeshOutline>();
  outline->width = width;
  outline->color = kBlue;
  return outline;
}

struct Probe {
  int x, y;
  Color expected;
};

struct Case {
  const char* name;
  std::function<void(World&)> build;
  std::vector<Probe> probes;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class RenderProbe : public ::testing::TestWithParam<Case> {};

void ExpectProbes(const RgbaImage& frame, const std::vector<Probe>& probes) {
  ASSERT_EQ(frame.width, kSize);
  for (const Probe& p : probes) {
    const Color got = PixelAt(frame, p.x, p.y);
    const float off = std::max({std::abs(got.r - p.expected.r), std::abs(got.g - p.expected.g),
                                std::abs(got.b - p.expected.b)});
    EXPECT_LT(off, 0.03f) << "at " << p.x << ", " << p.y << ": got " << got.r << " " << got.g << " " << got.b
                          << ", want " << p.expected.r << " " << p.expected.g << " " << p.expected.b;
  }
}

TEST_P(RenderProbe, DrawsWhatTheSceneSays) {
  OffscreenRender render(kSize, kSize);
  CR_SKIP_WITHOUT_GL(render);
  GetParam().build(render.harness().world());
  ExpectProbes(render.Frame(), GetParam().probes);
}

const Case kCases[] = {
    {"NoCameraClearsOnly", [](World&) {}, {{100, 100, Color(0.1f, 0.1f, 0.12f, 1)}}},
    {"NearerMeshHidesTheFartherOne",
     [](World& w) {
       AddCamera(w);
       AddMesh(w, MeshKind::Box, {0, 0, 8}, kRed);
       AddMesh(w, MeshKind::Box, {0, 0, 5}, kBlue);
     },
     {{100, 100, kBlue}}},
    // Outward faces must survive culling: from inside a box nothing is drawn.
    {"FacesSeenFromInsideAreCulled",
     [](World& w) {
       AddCamera(w);
       Object* o = AddMesh(w, MeshKind::Box, {0, 0, 0}, kRed)->object();
       o->transform().SetLocalScale({10, 10, 10});
     },
     {{100, 100, kClear}}},
    {"TransparentMeshBlendsOverWhatIsBehind",
     [](World& w) {
       AddCamera(w);
       AddMesh(w, MeshKind::Box, {0, 0, 10}, kWhite)->object()->transform().SetLocalScale({20, 20, 1});
       // Lit like glass, but black stays black in any light.
       AddMesh(w, MeshKind::Quad, {0, 0, 5}, Color(0, 0, 0, 0.5f), ShaderKind::Transparent);
     },
     {{100, 100, Color(0.5f, 0.5f, 0.5f, 1)}, {5, 5, kWhite}}},
    // A built-in mesh is one sub-mesh: each material draws it over the one before.
    {"EveryMaterialDrawsInOrder",
     [](World& w) {
       AddCamera(w);
       AddMesh(w, MeshKind::Box, {-1.2f, 0, 5}, kRed)->materials.push_back(MakeMaterial(kBlue));
       MeshRenderer* glazed = AddMesh(w, MeshKind::Box, {1.2f, 0, 5}, kWhite);
       glazed->materials.push_back(MakeMaterial(Color(0, 0, 0, 0.5f), ShaderKind::Transparent));
     },
     {{60, 100, kBlue}, {140, 100, Color(0.5f, 0.5f, 0.5f, 1)}}},
    {"HigherSortingOrderDrawsOnTop",
     [](World& w) {
       AddImage(AddCanvas(w, 5)->object(), {100, 100}, {200, 200}, kRed);
       AddImage(AddCanvas(w, 1)->object(), {100, 100}, {200, 200}, kBlue);
     },
     {{100, 100, kRed}}},
    {"CanvasGroupAlphaFadesItsBranch",
     [](World& w) {
       Canvas* c = AddCanvas(w, 0);
       c->object()->AddComponent<CanvasGroup>()->alpha = 0.5f;
       AddImage(c->object(), {100, 100}, {200, 200}, kWhite);
     },
     {{100, 100, Color(0.5f, 0.5f, 0.5f, 1)}}},
    // A quarter sweep from the top, clockwise, covers the top-right quarter only.
    {"RadialFillShowsItsSweep",
     [](World& w) {
       Image* i = AddImage(AddCanvas(w, 0)->object(), {100, 100}, {200, 200}, kWhite);
       i->imageType = ImageType::Filled;
       i->fillMethod = FillMethod::Radial360;
       i->fillOrigin = 2;
       i->fillAmount = 0.25f;
     },
     {{150, 150, kWhite}, {50, 150, kClear}, {150, 50, kClear}, {50, 50, kClear}}},
    {"HorizontalFillCutsFromItsOrigin",
     [](World& w) {
       Image* i = AddImage(AddCanvas(w, 0)->object(), {100, 100}, {200, 200}, kWhite);
       i->imageType = ImageType::Filled;
       i->fillOrigin = 1;
       i->fillAmount = 0.5f;
     },
     {{150, 100, kWhite}, {50, 100, kClear}}},
    {"RoundShapesLeaveTheirCornersEmpty",
     [](World& w) {
       AddImage(AddCanvas(w, 0)->object(), {100, 100}, {200, 200}, kWhite, "circle");
     },
     {{100, 100, kWhite}, {3, 3, kClear}, {196, 196, kClear}}},
    {"TurnedImageShowsTurned",
     [](World& w) {
       Image* bar = AddImage(AddCanvas(w, 0)->object(), {100, 100}, {160, 20}, kWhite);
       bar->transform().SetLocalEulerAngles({0, 0, 90});
     },
     {{100, 170, kWhite}, {100, 30, kWhite}, {170, 100, kClear}, {30, 100, kClear}}},
    // A 4 x 4 unit canvas 5 units ahead: nearer meshes hide it, farther ones it hides.
    {"WorldSpaceUiIsDepthTestedAgainstTheScene",
     [](World& w) {
       AddCamera(w);
       AddMesh(w, MeshKind::Box, {-2, 0, 3}, kBlue)->size = {4, 4, 1};
       AddMesh(w, MeshKind::Box, {2, 0, 8}, kWhite)->size = {2, 2, 1};
       Canvas* c = AddCanvas(w, 0);
       c->renderMode = CanvasRenderMode::WorldSpace;
       c->object()->AddComponent<RectTransform>()->sizeDelta = {200, 200};
       c->transform().SetPosition({0, 0, 5});
       c->transform().SetLocalScale(Vec3(0.02f));
       AddImage(c->object(), {100, 100}, {200, 200}, kRed);
     },
     {{60, 100, kBlue}, {140, 100, kRed}, {100, 190, kClear}}},
    // An opaque panel spares what is under it from drawing, but its rounded corners and
    // a translucent panel still show what is behind them.
    {"OpaquePanelsHideTheSceneButNotThroughTheirCornersOrWhenTranslucent",
     [](World& w) {
       AddMesh(w, MeshKind::Box, {0, 0, 5}, kRed)->size = {20, 20, 1};
       Canvas* c = AddCanvas(w, 0);
       Image* panel = AddImage(c->object(), {60, 100}, {100, 180}, kWhite, "rounded");
       panel->imageType = ImageType::Sliced;
       AddImage(c->object(), {160, 100}, {60, 180}, Color(1, 1, 1, 0.5f));
     },
     {{60, 100, kWhite}, {11, 11, kRed}, {160, 100, Color(1, 0.5f, 0.5f, 1)}}},
    // Elements that overlap nothing in between are drawn together out of order; what
    // lies on top must stay on top.
    {"WhatIsListedLaterStaysOnTopWhenLikeElementsAreDrawnTogether",
     [](World& w) {
       Object* c = AddCanvas(w, 0)->object();
       AddImage(c, {50, 100}, {80, 80}, kBlue);                   // plain
       AddImage(c, {100, 100}, {80, 80}, kRed, "circle");         // round, over it
       AddImage(c, {150, 100}, {80, 80}, kWhite);                 // plain again, over the round one
       AddImage(c, {100, 180}, {40, 30}, kBlue)->color = kWhite;  // plain, apart from the rest
     },
     {{30, 100, kBlue}, {75, 100, kRed}, {125, 100, kWhite}, {100, 180, kWhite}}},
    {"RectMaskClipsItsChildren",
     [](World& w) {
       Image* mask = AddImage(AddCanvas(w, 0)->object(), {100, 100}, {100, 100}, kBlue);
       mask->object()->AddComponent<RectMask>();
       Image* inner = AddImage(mask->object(), {50, 50}, {400, 400}, kRed);
       inner->object()->GetComponent<RectTransform>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                                            {400, 400});
     },
     {{100, 100, kRed}, {20, 20, kClear}, {180, 100, kClear}}},
    {"OutlineDrawsRoundTheMeshWithItsWidth",
     [](World& w) { AddOutlinedBall(w, 6); },
     {{100, 100, kRed},
      {120, 100, kBlue},
      {80, 100, kBlue},
      {100, 120, kBlue},
      {100, 80, kBlue},
      {126, 100, kClear},
      {74, 100, kClear}}},
    {"DisabledOutlineDrawsNothing",
     [](World& w) { AddOutlinedBall(w, 6)->SetEnabled(false); },
     {{100, 100, kRed}, {120, 100, kClear}}},
    // Seen from behind, a quad is culled; an outline of no width must not draw its back.
    {"OutlineOfNoWidthDrawsNothing",
     [](World& w) {
       AddCamera(w);
       MeshRenderer* quad = AddMesh(w, MeshKind::Quad, {0, 0, 5}, kRed);
       quad->object()->transform().SetEulerAngles({0, 180, 0});
       auto* outline = quad->object()->AddComponent<MeshOutline>();
       outline->width = 0;
       outline->color = kBlue;
     },
     {{100, 100, kClear}, {110, 110, kClear}}},
};

INSTANTIATE_TEST_SUITE_P(Scenes, RenderProbe, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Meshes wholly under an opaque panel are not drawn at all; any part that could show
// still is. The panel is opaque white, 100 pixels square in the middle.
struct CoverCase {
  const char* name;
  std::function<void(World&)> build;
  int sceneDraws;
  std::vector<Probe> probes;
};

void PrintTo(const CoverCase& c, std::ostream* os) { *os << c.name; }

// Builds the case's scene (in front of the panel's canvas when there is one), draws a
// frame and checks how many scene draws it took and what shows.
void ExpectDrawn(const CoverCase& c, bool underPanel) {
  OffscreenRender render(kSize, kSize);
  CR_SKIP_WITHOUT_GL(render);
  World& w = render.harness().world();
  AddCamera(w);
  c.build(w);
  if (underPanel) AddImage(AddCanvas(w, 0)->object(), {100, 100}, {100, 100}, kWhite);
  const RgbaImage frame = render.Frame();
  EXPECT_EQ(render.renderer().stats().sceneDrawCalls, c.sceneDraws);
  ExpectProbes(frame, c.probes);
}

class MeshUnderPanel : public ::testing::TestWithParam<CoverCase> {};

TEST_P(MeshUnderPanel, IsLeftOutOnlyWhenNoneOfItCanShow) { ExpectDrawn(GetParam(), true); }

const CoverCase kCoverCases[] = {
    {"WhollyUnderIsLeftOut",
     [](World& w) {
       AddMesh(w, MeshKind::Box, {0, 0, 5}, kRed);
     },
     0,
     {{100, 100, kWhite}}},
    {"ReachingPastTheEdgeIsDrawn",
     [](World& w) {
       AddMesh(w, MeshKind::Box, {0, 0, 5}, kRed);
       AddMesh(w, MeshKind::Box, {1.5f, 0, 5}, kBlue);
     },
     1,
     {{100, 100, kWhite}, {160, 100, kBlue}}},
    // A strip along the view, from behind the camera to far ahead: its corners all
    // project inside the panel, yet its near part runs off the panel's bottom edge.
    {"ReachingBehindTheCameraIsDrawn",
     [](World& w) {
       AddMesh(w, MeshKind::Box, {0, -1, 0}, kRed)->size = {0.2f, 0.01f, 20};
     },
     1,
     {{100, 45, kRed}, {100, 100, kWhite}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, MeshUnderPanel, ::testing::ValuesIn(kCoverCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Meshes wholly outside the view are not drawn either. At 5 ahead of the camera a unit
// is about 34 pixels, so the view is about 6 units across there.
class MeshOutsideTheView : public ::testing::TestWithParam<CoverCase> {};

TEST_P(MeshOutsideTheView, IsLeftOutOnlyWhenNoneOfItCanShow) { ExpectDrawn(GetParam(), false); }

const CoverCase kOutsideCases[] = {
    {"BesideTheViewIsLeftOut",
     [](World& w) {
       AddMesh(w, MeshKind::Box, {-6, 0, 5}, kRed);
       AddMesh(w, MeshKind::Box, {0, 6, 5}, kRed);
     },
     0,
     {{5, 100, kClear}, {100, 195, kClear}}},
    {"BehindTheCameraIsLeftOut",
     [](World& w) {
       AddMesh(w, MeshKind::Box, {0, 0, -5}, kRed);
     },
     0,
     {{100, 100, kClear}}},
    // Its middle lies outside, its right end inside the view's left edge.
    {"ReachingIntoTheViewIsDrawn",
     [](World& w) {
       AddMesh(w, MeshKind::Box, {-4.5f, 0, 5}, kRed)->size = {4, 1, 1};
       AddMesh(w, MeshKind::Box, {-6, 0, 5}, kBlue);
     },
     1,
     {{5, 100, kRed}, {60, 100, kClear}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, MeshOutsideTheView, ::testing::ValuesIn(kOutsideCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A picture drawn far smaller than it is shows its average, from mipmap levels made
// with the box filter; a missing level would show black (an incomplete texture).
TEST(RenderPicture, AShrunkPictureShowsTheMeanOfItsTexels) {
  OffscreenRender render(kSize, kSize);
  CR_SKIP_WITHOUT_GL(render);
  test::TempFolder folder;
  RgbaImage checker{64, 64, {}};
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const unsigned char v = (x + y) % 2 ? 255 : 0;
      checker.pixels.insert(checker.pixels.end(), {v, v, v, 255});
    }
  const std::string path = (folder / "checker.png").string();
  WritePng(path, checker);
  World& w = render.harness().world();
  Image* picture = AddImage(AddCanvas(w, 0)->object(), {100, 100}, {8, 8}, kWhite);
  picture->sprite = Sprite::LoadFromFile(path);
  const Color got = PixelAt(render.Frame(), 100, 100);
  EXPECT_NEAR(got.r, 0.5f, 0.03f);
  EXPECT_NEAR(got.g, 0.5f, 0.03f);
}

TEST(TextRaster, AMissingFontIsNamedWithThePackageThatHasIt) {
  try {
    TextRaster text("/nonexistent/fonts");
    FAIL() << "no error for a missing font";
  } catch (const BackendError& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent/fonts/DejaVuSans.ttf"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("fonts-dejavu-core"), std::string::npos) << e.what();
  }
}

TEST(Screenshot, AnUnwritablePathIsNamedInTheError) {
  RgbaImage image{1, 1, {255, 0, 0, 255}};
  try {
    WritePng("/nonexistent/dir/shot.png", image);
    FAIL() << "no error for an unwritable path";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent/dir/shot.png"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace cr::testing
