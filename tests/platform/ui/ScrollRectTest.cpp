// ScrollRect: normalised positions against a laid-out content, scrolling kept within
// the ends, dragging by pointer instead of clicking, and the viewport clipping hits.
#include "UiFixture.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace cr {
namespace {

class ScrollRectTest : public UiFixture {
 protected:
  // The view is 200 px high and the six rows of 100 px make 600 px of content. The numbers in the
  // tests below all follow from these sizes.
  void SetUp() override {
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* view = MakeRect("Scores", canvas->object(), {270, 480}, {200, 200});  // y 380..580
    scroll = view->object()->AddComponent<ScrollRect>();
    content = MakeRect("Content", view->object(), {0, 0}, {0, 0});
    // Anchored to the view's top edge with its pivot at its own top, the content spans the view's
    // width and grows downwards as the layout group sets its height.
    content->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
    content->object()->AddComponent<VerticalLayoutGroup>()->fitContentHeight = true;
    for (int i = 0; i < 6; ++i) MakeButton("Row " + std::to_string(i), content->object(), {0, 0}, {200, 100});
    scroll->content = content;
    scroll->onValueChanged.Subscribe([this](Vec2 n) { changes.push_back(n.y); });
  }
  float ContentBottom() const { return content->GetScreenRect().min.y; }

  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
  std::vector<float> changes;
};

TEST_F(ScrollRectTest, NormalisedPositionsRunFromTheBottomEndToTheTopEnd) {
  // 600 of content in 200 of view: 400 to scroll.
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1) << "the content starts with its top showing";
  // The content's bottom lies at 380 - 400 * position: 380 at position 0, and 280 at 0.25.
  scroll->SetVerticalNormalizedPosition(0);
  EXPECT_FLOAT_EQ(ContentBottom(), 380);
  scroll->SetVerticalNormalizedPosition(0.25f);
  EXPECT_FLOAT_EQ(ContentBottom(), 280);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.25f);
  scroll->SetVerticalNormalizedPosition(7);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
  // Reading the position raises nothing. Each set raises one event with the value after clamping,
  // so 7 arrives as 1.
  EXPECT_EQ(changes, (std::vector<float>{0, 0.25f, 1}));
}

TEST_F(ScrollRectTest, ScrollingStaysWithinTheEndsAndOnlyOnItsAxes) {
  // A positive y moves the content up, towards its bottom end. The 1000 px are cut to the 400
  // available.
  scroll->ScrollByPixels({0, 1000});
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
  scroll->ScrollByPixels({0, -50});
  // 50 of the 400 px back towards the top is 50 / 400 = 0.125.
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.125f);
  scroll->ScrollByPixels({80, 0});
  // 170 is the view's left edge, 270 - 100, so the 80 px sideways had no effect.
  EXPECT_FLOAT_EQ(content->GetScreenRect().min.x, 170) << "not a horizontal scroller";
  scroll->ScrollByPixels({0, -5000});
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
}

TEST_F(ScrollRectTest, ContentThatFitsDoesNotScroll) {
  // Two rows remain, 200 px in a view of 200 px, which leaves nothing to scroll. The step and the
  // layout update come before the bottom is measured, so it is read with the four rows gone.
  for (int i = 2; i < 6; ++i) Object::Destroy(content->object()->Find("Row " + std::to_string(i)));
  h.Step();
  UiSystem::UpdateLayout();
  const float bottom = ContentBottom();
  scroll->SetVerticalNormalizedPosition(0);
  scroll->ScrollByPixels({0, 30});
  EXPECT_FLOAT_EQ(ContentBottom(), bottom);
  EXPECT_TRUE(changes.empty());
}

TEST_F(ScrollRectTest, DraggingScrollsInsteadOfClicking) {
  Input::QueuePointerDown({270, 530});  // on Row 0
  Input::QueuePointerMove({270, 540});  // within the drag threshold
  h.Step(2);
  EXPECT_TRUE(h.Find("Canvas/Scores/Content/Row 0")->GetComponent<Button>()->IsPressed());
  Input::QueuePointerMove({270, 560});
  Input::QueuePointerMove({270, 630});
  Input::QueuePointerUp({270, 630});
  h.Step(3);
  EXPECT_TRUE(clicks.empty());
  // The drag is measured from the press at y 530, not from where the threshold was crossed: 630 -
  // 530 = 100 px, and 1 - 100 / 400 = 0.75.
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.75f) << "the content followed the pointer 100 px";
}

TEST_F(ScrollRectTest, RowsOutsideTheViewportTakeNoHits) {
  // Row 2 spans y 280..380, just below the viewport.
  Tap({270, 330});
  EXPECT_TRUE(clicks.empty());
  EXPECT_FALSE(UiSystem::IsOverUi({270, 330}));
  // Row 1 spans y 380..480, so this point is 10 px inside both the row and the viewport.
  Tap({270, 390});
  EXPECT_EQ(clicks, std::vector<std::string>{"Row 1"});
}

}  // namespace
}  // namespace cr
