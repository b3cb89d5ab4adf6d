// RectTransform: screen rects from anchors, pivot, position and size, through parents,
// the canvas scale and local scales.
#include "UiFixture.h"
#include "platform/testing/CaseName.h"

namespace cr {
namespace {

// Sets up rects from anchors, pivot, position and size, and compares the pixels from GetScreenRect
// with values worked out by hand. A screen rect depends on the whole chain above it: the canvas
// gives pixels per unit, the parent rect gives the span for the anchors, and local scales multiply
// on the way down. Rects are read straight after a change of canvas, screen or size, with no frame
// or layout in between. Two tables cover anchors and canvas scale, and the single tests cover
// nesting, local scale and sizing.
class RectTransformTest : public UiFixture {};

// Checks the four edges with a small tolerance for float arithmetic, and adds the case name to a
// failure so that the row in the table can be found.
void ExpectRect(const UiRect& got, Vec2 min, Vec2 max, const std::string& what) {
  EXPECT_NEAR(got.min.x, min.x, 1e-3) << what;
  EXPECT_NEAR(got.min.y, min.y, 1e-3) << what;
  EXPECT_NEAR(got.max.x, max.x, 1e-3) << what;
  EXPECT_NEAR(got.max.y, max.y, 1e-3) << what;
}

struct AnchorCase {
  const char* name;
  // Anchors and pivot are fractions of a rect, while position and size are in canvas units.
  Vec2 anchorMin, anchorMax, pivot, position, size;
  // The expected corners in pixels, already at half scale.
  Vec2 min, max;
};

class RectAnchors : public UiFixture, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(RectAnchors, AnchorsPivotAndSizeUnderAHalfScaleCanvas) {
  // 1080 x 1920 reference units on the 540 x 960 screen: half a pixel per unit.
  Canvas* canvas = MakeCanvas("Canvas");
  canvas->referenceResolution = {1080, 1920};
  const AnchorCase& c = GetParam();
  RectTransform* rt = MakeRect(c.name, canvas->object(), {0, 0}, {0, 0});
  // Replaces everything MakeRect set, so its zero position and size do not matter.
  rt->Set(c.anchorMin, c.anchorMax, c.pivot, c.position, c.size);
  ExpectRect(rt->GetScreenRect(), c.min, c.max, c.name);
}

const AnchorCase kAnchorCases[] = {
    {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {220, 455}, {320, 505}},
    {"bottom left", {0, 0}, {0, 0}, {0, 0}, {40, 60}, {200, 100}, {20, 30}, {120, 80}},
    {"top right", {1, 1}, {1, 1}, {1, 1}, {-20, -40}, {100, 100}, {480, 890}, {530, 940}},
    {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -80}, {10, 20}, {530, 940}},
    {"a bar along the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, -100}, {0, 200}, {0, 810}, {540, 910}},
};
// The size is added to the span between the anchors. A full stretch with -40 is 1080 - 40 = 1040
// units wide, or 520 pixels, centred as 10..530. For the bar along the top, the pivot is on its
// upper edge: 1920 - 100 = 1820 units gives 910 pixels, and its height of 200 puts the lower edge
// at 810.
INSTANTIATE_TEST_SUITE_P(Cases, RectAnchors, ::testing::ValuesIn(kAnchorCases), test::NameOfCase());

TEST_F(RectTransformTest, AChildIsPlacedInItsParentsRectSkippingObjectsWithoutOne) {
  Canvas* canvas = MakeCanvas("Canvas");
  RectTransform* parent = MakeRect("Panel", canvas->object(), {0, 0}, {0, 0});
  parent->Set({0, 0}, {0, 0}, {0, 0}, {40, 60}, {200, 100});
  // Has no rect of its own, so the child must take its anchors from the panel further up.
  Object* plain = h.world().NewObject("Group", &parent->transform());
  RectTransform* child = MakeRect("Right half", plain, {0, 0}, {0, 0});
  child->Set({0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // The panel covers 40..240 by 60..160 pixels. An anchor of 0.5 begins at 40 + 100 = 140, and
  // with a size of zero the child fills exactly the span of its anchors.
  ExpectRect(child->GetScreenRect(), {140, 60}, {240, 160}, "right half");
  EXPECT_EQ(child->ParentSizeInUnits(), Vec2(200, 100));
}

struct ScaleCase {
  const char* name;
  glm::ivec2 screen;
  CanvasScreenMatch mode;
  float match;
  // The expected width of a box of 100 units, so it is also a hundred times the canvas scale.
  float side;  // pixels
};

class CanvasScale : public UiFixture, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(CanvasScale, TheCanvasScaleMatchesWidthHeightABlendOrWhatFits) {
  Canvas* canvas = MakeCanvas("Canvas");
  canvas->referenceResolution = {1080, 1920};
  RectTransform* rt = MakeRect("Box", canvas->object(), {0, 0}, {100, 100});
  const ScaleCase& c = GetParam();
  // Set after the box was made, so the scale has to follow the current screen and not the one at
  // creation.
  Screen::SetResolution(c.screen.x, c.screen.y);
  canvas->screenMatchMode = c.mode;
  canvas->matchWidthOrHeight = c.match;
  EXPECT_NEAR(rt->GetScreenRect().width(), c.side, 1e-3);
}

// A square screen: by width 1 pixel a unit, by height 0.5625.
const ScaleCase kScaleCases[] = {
    {"by width", {1080, 1080}, CanvasScreenMatch::MatchWidthOrHeight, 0, 100},
    {"by height", {1080, 1080}, CanvasScreenMatch::MatchWidthOrHeight, 1, 56.25f},
    {"halfway, their geometric mean", {1080, 1080}, CanvasScreenMatch::MatchWidthOrHeight, 0.5f, 75},
    {"the smaller factor keeps it all on a square", {1080, 1080}, CanvasScreenMatch::Expand, 0, 56.25f},
    {"the smaller factor keeps it all on a landscape", {1280, 720}, CanvasScreenMatch::Expand, 0, 37.5f},
    {"the smaller factor keeps it all on a tall phone", {540, 1170}, CanvasScreenMatch::Expand, 1, 50},
    {"the larger factor fills the screen", {1280, 720}, CanvasScreenMatch::Shrink, 0, 118.5185f},
};
// Halfway, the scale is the square root of 1 * 0.5625 = 0.75, not the plain average of about 0.78.
// At 1280 x 720 the factors are 1.185 by width and 0.375 by height, and Expand takes the smaller
// while Shrink takes the larger. The tall phone has match at 1, which would select its height
// factor of 0.609; the expected 0.5 shows that Expand ignores it.
INSTANTIATE_TEST_SUITE_P(Cases, CanvasScale, ::testing::ValuesIn(kScaleCases), test::NameOfCase());

TEST_F(RectTransformTest, AConstantPixelSizeCanvasScalesByItsFactor) {
  Canvas* canvas = MakeCanvas("Canvas");
  canvas->referenceResolution = {1080, 1920};
  RectTransform* rt = MakeRect("Box", canvas->object(), {0, 0}, {100, 100});
  // In this mode the reference resolution has no say. It would give 50 pixels on this screen,
  // where the fixed factor gives 100 * 2 = 200.
  canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
  canvas->constantScaleFactor = 2;
  EXPECT_NEAR(rt->GetScreenRect().width(), 200, 1e-3);
}

TEST_F(RectTransformTest, LocalScaleScalesAnElementAndItsChildrenAboutItsPivot) {
  Canvas* canvas = MakeCanvas("Canvas");
  RectTransform* parent = MakeRect("Panel", canvas->object(), {270, 480}, {100, 100});
  parent->transform().SetLocalScale({2, 2, 1});
  RectTransform* child = MakeRect("Corner", parent->object(), {5, 5}, {10, 10});
  // 100 units doubled about the centre at (270, 480) reach 100 pixels to either side.
  ExpectRect(parent->GetScreenRect(), {170, 380}, {370, 580}, "parent");
  // The child fills the panel's lower left corner. It starts at the scaled corner, 170, and its 10
  // units take up 20 pixels.
  ExpectRect(child->GetScreenRect(), {170, 380}, {190, 400}, "child");
  EXPECT_EQ(child->PixelsPerUnit(), Vec2(2, 2));
  EXPECT_EQ(parent->SizeInUnits(), Vec2(100, 100)) << "layout sizes ignore the local scale";
}

TEST_F(RectTransformTest, SettingASizeWithStretchedAnchorsAccountsForTheParent) {
  Canvas* canvas = MakeCanvas("Canvas");
  RectTransform* rt = MakeRect("Bar", canvas->object(), {0, 0}, {0, 0});
  // The anchors span half of the width, 270 of 540, and the full height of 960.
  rt->Set({0.25f, 0}, {0.75f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // Axis 0 is the width and axis 1 the height. The size asked for is the final one, so the anchor
  // span has to be taken off before it is stored: the height of 100 needs a delta of 100 - 960 =
  // -860.
  rt->SetSizeWithCurrentAnchors(0, 300);
  rt->SetSizeWithCurrentAnchors(1, 100);
  EXPECT_NEAR(rt->GetScreenRect().width(), 300, 1e-3);
  EXPECT_NEAR(rt->GetScreenRect().height(), 100, 1e-3);
  EXPECT_NEAR(rt->sizeDelta.x, 300 - 270, 1e-3);
}

}  // namespace
}  // namespace cr
