// The draw list a renderer reads: canvases by sorting order, parents before children,
// colours with tint and group alpha, clip rects under viewports and masks, and the
// pixel scale for font sizes.
#include "UiFixture.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/Text.h"

namespace cr {
namespace {

// Builds small canvases, has UiSystem::BuildDrawList flatten them into a list of items, and
// compares that list with values worked out by hand. Items are reached by index, so the order of
// the list is part of what the tests rely on. The list is built anew after a change of state, and
// where a tint depends on the pointer, a queued press must be stepped through the engine first.
class DrawListTest : public UiFixture {};

// Turns the items into the names of the objects that hold their graphics, in list order, so that a
// wrong order shows up readably in a failure.
std::vector<std::string> Names(const std::vector<UiDrawItem>& items) {
  std::vector<std::string> out;
  for (const UiDrawItem& i : items) out.push_back(i.graphic->object()->name());
  return out;
}

TEST_F(DrawListTest, CanvasesDrawBySortingOrderAndParentsBeforeChildren) {
  Canvas* top = MakeCanvas("Top", 2);
  Canvas* bottom = MakeCanvas("Bottom", -1);
  RectTransform* panel = MakeRect("Panel", top->object(), {270, 480}, {200, 200});
  panel->object()->AddComponent<Image>();
  MakeRect("Title", panel->object(), {100, 150}, {200, 50})->object()->AddComponent<Text>();
  MakeRect("Backdrop", bottom->object(), {270, 480}, {540, 960})->object()->AddComponent<Image>();
  MakeRect("Hidden", top->object(), {0, 0}, {1, 1})->object()->SetActive(false);
  // A rect without a graphic must add no item, so this name is missing from the expected list.
  MakeRect("No graphic", top->object(), {0, 0}, {1, 1});
  const auto items = UiSystem::BuildDrawList();
  // Backdrop comes first through its canvas order of -1, although its canvas was made second.
  // Title follows Panel because it is its child.
  EXPECT_EQ(Names(items), (std::vector<std::string>{"Backdrop", "Panel", "Title"}));
  EXPECT_EQ(items[0].sortingOrder, -1);
  EXPECT_NE(items[2].text(), nullptr);
  EXPECT_EQ(items[2].image(), nullptr);
}

TEST_F(DrawListTest, ColoursCarryTheControlsTintAndTheGroupsAlpha) {
  Canvas* canvas = MakeCanvas("Canvas");
  auto* group = canvas->object()->AddComponent<CanvasGroup>();
  group->alpha = 0.5f;
  Button* button = MakeButton("Button", canvas->object(), {100, 100});
  button->GetComponent<Image>()->color = {1, 0, 0, 1};
  button->pressedColor = {0.5f, 0.5f, 0.5f, 1};
  button->disabledColor = {1, 1, 1, 0.5f};
  MakeRect("Label", button->object(), {50, 50}, {100, 100})->object()->AddComponent<Text>()->color = {0, 0, 1,
                                                                                                      1};

  auto items = UiSystem::BuildDrawList();
  // The channels are multiplied: alpha 1 of the image times 0.5 of the group gives 0.5.
  EXPECT_EQ(items[0].color, Color(1, 0, 0, 0.5f));
  EXPECT_EQ(items[1].color, Color(0, 0, 1, 0.5f)) << "only the target graphic is tinted";
  Input::QueuePointerDown({100, 100});
  // The press is only queued above; this frame delivers it and puts the button into its pressed
  // state.
  h.Step();
  // Red is 1 * 0.5 from the pressed tint. Alpha stays at 0.5, since that tint has an alpha of 1.
  EXPECT_EQ(UiSystem::BuildDrawList()[0].color, Color(0.5f, 0, 0, 0.5f));
  button->interactable = false;
  // The pointer is still down, yet the disabled tint wins over the pressed one. Alpha is 1 * 0.5
  // from the tint * 0.5 from the group = 0.25. No frame is needed for the change to show.
  EXPECT_EQ(UiSystem::BuildDrawList()[0].color, Color(1, 0, 0, 0.25f));
}

TEST_F(DrawListTest, MasksClipWhatIsBelowThemAndNestedClipsIntersect) {
  Canvas* canvas = MakeCanvas("Canvas");
  canvas->referenceResolution = {1080, 1920};                                          // half a pixel a unit
  RectTransform* outer = MakeRect("Outer", canvas->object(), {200, 200}, {200, 200});  // px 50..150
  outer->object()->AddComponent<RectMask>();
  outer->object()->AddComponent<Image>();
  RectTransform* inner = MakeRect("Inner", outer->object(), {150, 150}, {200, 200});  // px 75..175
  inner->object()->AddComponent<RectMask>();
  // Larger than both masks, so its clip rect comes from them and not from its own size.
  MakeRect("Deep", inner->object(), {0, 0}, {400, 400})->object()->AddComponent<Text>()->fontSize = 40;
  const auto items = UiSystem::BuildDrawList();
  // The inner mask has no graphic and so no item of its own. The check is fatal because the lines
  // below index two items.
  ASSERT_EQ(Names(items), (std::vector<std::string>{"Outer", "Deep"}));
  EXPECT_FALSE(items[0].clipped) << "a mask clips what is below it, not itself";
  EXPECT_TRUE(items[1].clipped);
  // Pixels 50..150 of the outer mask and 75..175 of the inner one overlap in 75..150 on both axes.
  EXPECT_EQ(items[1].clip, (UiRect{{75, 75}, {150, 150}}));
  EXPECT_FLOAT_EQ(items[1].pixelScale * items[1].text()->fontSize, 20);
}

}  // namespace
}  // namespace cr
