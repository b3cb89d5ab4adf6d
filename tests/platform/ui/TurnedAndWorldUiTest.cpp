// UI that is not an upright screen rect: elements turned by their Transform's rotation
// (about z they rotate, about x they tilt and look squashed) and world-space canvases
// seen through the main camera. What hit tests and the draw list say must agree with
// where the element shows.
#include <cmath>

#include "UiFixture.h"
#include "platform/testing/CaseName.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"

namespace cr {
namespace {

class TurnedUiTest : public UiFixture {};

// Compares each axis within 0.05 px, which absorbs the rounding of the rotations and projections.
void ExpectNear(Vec2 got, Vec2 want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 0.05) << what;
  EXPECT_NEAR(got.y, want.y, 0.05) << what;
}

TEST_F(TurnedUiTest, ATurnAboutZRotatesTheElementAndItsChildrenAboutItsPivot) {
  Canvas* canvas = MakeCanvas("Canvas");
  RectTransform* bar = MakeRect("Bar", canvas->object(), {270, 480}, {200, 20});
  bar->transform().SetLocalEulerAngles({0, 0, 90});
  RectTransform* tip = MakeRect("Tip", bar->object(), {200, 10}, {10, 10});  // at the bar's right end

  const UiRect bounds = bar->GetScreenRect();
  // The 200 x 20 bar becomes 20 wide and 200 high about its centre at (270, 480): x 260..280, y
  // 380..580.
  ExpectNear(bounds.min, {260, 380}, "a bar turned upright");
  ExpectNear(bounds.max, {280, 580}, "a bar turned upright");
  // The tip lies 100 px right of the pivot. A quarter turn counter-clockwise carries (100, 0) to
  // (0, 100), hence y 480 + 100 = 580.
  ExpectNear(tip->GetScreenRect().center(), {270, 580}, "its right end turns up: counter-clockwise");
  ExpectNear(tip->PixelsPerUnit(), {1, 1}, "a turn keeps the size");
}

TEST_F(TurnedUiTest, ATiltAboutXSquashesTheElementTowardsItsPivot) {
  Canvas* canvas = MakeCanvas("Canvas");
  RectTransform* hand = MakeRect("Hand", canvas->object(), {0, 0}, {0, 0});
  hand->Set({0, 0}, {0, 0}, {0.5f, 1}, {270, 600}, {100, 100});  // pivot at the top edge
  hand->transform().SetLocalEulerAngles({60, 0, 0});
  const UiRect r = hand->GetScreenRect();
  EXPECT_NEAR(r.max.y, 600, 1e-3) << "the pivot stays";
  // The tilt is projected straight onto the screen without perspective: 100 * cos(60) = 50,
  // measured down from the pivot at y 600. The width lies along the tilt axis and stays whole.
  EXPECT_NEAR(r.height(), 50, 1e-3) << "seen flat, 60 degrees halve the height";
  EXPECT_NEAR(r.width(), 100, 1e-3);
}

TEST_F(TurnedUiTest, PressesLandOnTheTurnedShapeNotOnItsBounds) {
  Canvas* canvas = MakeCanvas("Canvas");
  Button* bar = MakeButton("Bar", canvas->object(), {270, 480}, {300, 40});
  bar->transform().SetLocalEulerAngles({0, 0, 45});
  // 141 px is still inside the bar's half length of 150.
  const Vec2 alongTheBar = Vec2(270, 480) + Vec2(100, 100);  // 141 px out along 45 degrees
  // The turned bar's bounds reach (150 + 20) * 0.707 = 120 px from the centre on each axis, so an
  // offset of 100 is inside them. It is also 141 px away from the bar's long axis, far beyond its
  // half height of 20.
  const Vec2 boundsCorner{270 + 100, 480 - 100};             // in the bounds, off the bar
  Tap(boundsCorner);
  EXPECT_TRUE(clicks.empty());
  Tap(alongTheBar);
  EXPECT_EQ(clicks, std::vector<std::string>{"Bar"});
}

TEST_F(TurnedUiTest, TheDrawListCarriesTheTurnAndLeavesUprightElementsAsTheyAre) {
  Canvas* canvas = MakeCanvas("Canvas");
  MakeRect("Upright", canvas->object(), {100, 100}, {40, 20})->object()->AddComponent<Image>();
  RectTransform* turned = MakeRect("Turned", canvas->object(), {300, 300}, {40, 20});
  turned->object()->AddComponent<Image>();
  turned->transform().SetLocalEulerAngles({0, 0, 30});
  turned->transform().SetLocalScale({2, 2, 1});
  const auto items = UiSystem::BuildDrawList();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_FALSE(items[0].placement.turned);
  EXPECT_EQ(items[0].rect, (UiRect{{80, 90}, {120, 110}}));
  ASSERT_TRUE(items[1].placement.turned);
  // The width is 40 * 2 = 80. The scale is already in the rect while the rotation is held in the
  // placement, so a user of the list must pass points through ToScreen to find where they show.
  EXPECT_NEAR(items[1].rect.width(), 80, 1e-3) << "the rect keeps its scaled size, the turn is apart";
  ExpectNear(items[1].placement.ToScreen(items[1].rect.center()), {300, 300}, "the centre stays");
  const Vec2 right = items[1].placement.ToScreen({items[1].rect.max.x, items[1].rect.center().y});
  // 0.5236 is 30 degrees in radians, and 40 is half of the scaled width.
  ExpectNear(right, Vec2(300, 300) + 40.0f * Vec2(std::cos(0.5236f), std::sin(0.5236f)),
             "the right edge turns");
}

// A camera at the origin looking along +z, 60 degrees high over 960 pixels: at depth 10
// a world unit is 480 / tan(30) / 10 = 83.14 pixels.
constexpr float kPixelsPerUnitAt10 = 83.1384f;

class WorldUiTest : public UiFixture {
 protected:
  void SetUp() override {
    camera = h.world().NewObject("Camera")->AddComponent<Camera>();
    camera->isMain = true;
  }
  // A 200 x 100 unit canvas, 2 x 1 world units, facing the camera at `position`.
  Canvas* MakeWorldCanvas(const std::string& name, Vec3 position) {
    Canvas* c = MakeCanvas(name);
    c->renderMode = CanvasRenderMode::WorldSpace;
    // A canvas in the world takes its size from its own RectTransform, in canvas units. The scale
    // of 0.01 below turns 200 x 100 units into 2 x 1 world units.
    c->object()->AddComponent<RectTransform>()->sizeDelta = {200, 100};
    c->transform().SetPosition(position);
    c->transform().SetLocalScale(Vec3(0.01f));
    return c;
  }
  Camera* camera = nullptr;
};

TEST_F(WorldUiTest, AWorldCanvasShowsWhereTheCameraSeesItsPlace) {
  Canvas* canvas = MakeWorldCanvas("Label", {1, 0, 10});
  RectTransform* fill = MakeRect("Fill", canvas->object(), {0, 0}, {0, 0});
  // Anchors at both corners with no offset make the fill cover the whole canvas, so its screen
  // rect measures the canvas itself.
  fill->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* text = fill->object()->AddComponent<Text>();
  text->fontSize = 50;
  text->text = "+2";

  const UiRect r = fill->GetScreenRect();
  ExpectNear(r.center(), {270 + kPixelsPerUnitAt10, 480}, "one unit right of the view's centre");
  EXPECT_NEAR(r.width(), 2 * kPixelsPerUnitAt10, 0.05);
  EXPECT_NEAR(r.height(), kPixelsPerUnitAt10, 0.05);
  const auto items = UiSystem::BuildDrawList();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_TRUE(items[0].placement.inWorld);
  // One canvas unit is 0.01 world units, about 0.83 px here. A font size of 50 therefore shows
  // about 41.6 px high, half a world unit.
  EXPECT_NEAR(items[0].pixelScale * text->fontSize, 0.5f * kPixelsPerUnitAt10, 0.05)
      << "fonts are sized as seen";
  const float depth = items[0].placement.DepthAt(r.center());
  EXPECT_GT(depth, -1);
  EXPECT_LT(depth, 1);
  // Clip z divided by w for a point at view z -10: (-10 * m[2][2] + m[3][2]) / 10, where the
  // matrix is indexed by column first.
  EXPECT_NEAR(depth, -camera->ProjectionMatrix()[2][2] + camera->ProjectionMatrix()[3][2] / 10, 1e-4)
      << "the clip depth of a point 10 units ahead";

  // Moving the canvas moves the label with it, frame after frame.
  canvas->transform().SetPosition({0, 0, 20});
  // No step is run between the move and this read, so the rect has to be worked out from the
  // current transform.
  ExpectNear(fill->GetScreenRect().center(), {270, 480}, "straight ahead");
  EXPECT_NEAR(fill->GetScreenRect().width(), kPixelsPerUnitAt10, 0.05) << "twice as far, half the size";
}

// With cameraThere false the camera component is disabled while its object stays in the world.
struct OutOfSightCase {
  const char* name;
  bool cameraThere;
  Vec3 position;
  Vec3 euler;
};

class WorldCanvasOutOfSight : public WorldUiTest, public ::testing::WithParamInterface<OutOfSightCase> {};

TEST_P(WorldCanvasOutOfSight, IsNeitherDrawnNorHit) {
  const OutOfSightCase& c = GetParam();
  camera->SetEnabled(c.cameraThere);
  Canvas* canvas = MakeWorldCanvas(c.name, c.position);
  canvas->transform().SetEulerAngles(c.euler);
  // The button covers the whole 200 x 100 canvas, so a canvas that was wrongly kept would show up
  // in both the draw list and the hit test.
  MakeButton("Button", canvas->object(), {100, 50}, {200, 100});
  EXPECT_TRUE(UiSystem::BuildDrawList().empty());
  // The canvases are all centred on the camera's axis, which meets the screen at (270, 480). A
  // point behind the camera would also project there if the sign of its depth were ignored.
  EXPECT_FALSE(UiSystem::HitTest({270, 480}).has_value());
}

const OutOfSightCase kOutOfSight[] = {
    {"behind the camera", true, {0, 0, -10}, {0, 0, 0}},
    {"seen edge on", true, {0, 0, 10}, {0, 90, 0}},
    {"no camera at all", false, {0, 0, 10}, {0, 0, 0}},
};
INSTANTIATE_TEST_SUITE_P(Cases, WorldCanvasOutOfSight, ::testing::ValuesIn(kOutOfSight), test::NameOfCase());

// Layout asks for sizes alone (an element's area), and gets them without the map to the
// screen. They must be the very rects and scales of the full frames, through turned and
// scaled parents, objects without a rect, a nested canvas and a world-space canvas.
TEST_F(WorldUiTest, AnElementsAreaIsTheRectAndScaleOfItsFrame) {
  Canvas* overlay = MakeCanvas("Overlay");
  // Twice the screen's 540 x 960, so a canvas unit is half a pixel and a mix-up of units and
  // pixels would show.
  overlay->referenceResolution = {1080, 1920};
  RectTransform* panel = MakeRect("Panel", overlay->object(), {400, 700}, {300, 500});
  panel->transform().SetLocalEulerAngles({20, 0, 30});
  panel->transform().SetLocalScale({1.5f, 0.8f, 1});
  // An object without a RectTransform between two rects: the lookup of the parent rect has to pass
  // through it to Panel.
  Object* plain = h.world().NewObject("Plain", &panel->transform());
  RectTransform* stretched = MakeRect("Stretched", plain, {0, 0}, {0, 0});
  // Uneven anchors, pivot and offsets keep errors in separate terms from cancelling out.
  stretched->Set({0.1f, 0.2f}, {0.9f, 0.7f}, {0.3f, 0.6f}, {12, -7}, {-20, 30});
  RectTransform* nested = MakeRect("Nested canvas", stretched->object(), {50, 60}, {80, 90});
  nested->object()->AddComponent<Canvas>();
  RectTransform* inNested = MakeRect("In nested", nested->object(), {10, 20}, {30, 40});
  Canvas* label = MakeWorldCanvas("Label", {1, 0, 10});
  RectTransform* onLabel = MakeRect("On label", label->object(), {0, 0}, {0, 0});
  onLabel->Set({0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {5, 5}, {-10, 0});

  for (RectTransform* rt : {panel, stretched, nested, inNested, label->GetComponent<RectTransform>(), onLabel}) {
    const std::string& name = rt->object()->name();
    const RectTransform::Frame frame = rt->ComputeFrame();
    const RectTransform::Area area = rt->ComputeArea();
    // Compared exactly, with no tolerance: a layout that used the area must not differ even by
    // rounding from one that used the frame.
    EXPECT_EQ(area.rect, frame.rect) << name;
    EXPECT_EQ(area.unitScale, frame.unitScale) << name;
    const RectTransform::Frame parentFrame = RectTransform::ParentFrameOf(rt->object());
    const RectTransform::Area parentArea = RectTransform::ParentAreaOf(rt->object());
    EXPECT_EQ(parentArea.rect, parentFrame.rect) << name;
    EXPECT_EQ(parentArea.unitScale, parentFrame.unitScale) << name;
  }
  // 0.8 * 300 - 20 = 220 and 0.5 * 500 + 30 = 280. Panel's scale of 1.5 x 0.8 does not enter,
  // since SizeInUnits counts in the element's own units.
  EXPECT_EQ(stretched->SizeInUnits(), Vec2(0.8f * 300 - 20, 0.5f * 500 + 30)) << "the parent's scale is no size";
}

TEST_F(WorldUiTest, WorldCanvasesLieUnderEveryOverlayWhateverTheirSortingOrder) {
  Canvas* world = MakeWorldCanvas("World", {0, 0, 10});
  world->sortingOrder = 50;
  MakeButton("World button", world->object(), {100, 50}, {200, 100});
  Canvas* overlay = MakeCanvas("Overlay", -5);
  MakeButton("Overlay button", overlay->object(), {270, 480}, {40, 40});

  const auto items = UiSystem::BuildDrawList();
  ASSERT_EQ(items.size(), 2u);
  // Earlier items are drawn first and so lie underneath. The world canvas comes first in spite of
  // its order of 50 against -5.
  EXPECT_EQ(items[0].graphic->object()->name(), "World button");
  Tap({270, 480});
  // The overlay button ends at x 290 and the world button reaches about 270 + 83 = 353, so x 330
  // is on the world button alone.
  Tap({270 + 60, 480});  // on the world button only
  EXPECT_EQ(clicks, (std::vector<std::string>{"Overlay button", "World button"}));
}

}  // namespace
}  // namespace cr
