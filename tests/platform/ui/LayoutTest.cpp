// VerticalLayoutGroup: children top to bottom with padding and spacing, widths,
// alignment, preferred and shared heights, fitting the content, nesting.
#include "UiFixture.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace cr {
namespace {

class LayoutTest : public UiFixture {
 protected:
  void SetUp() override {
    canvas = MakeCanvas("Canvas");
    // x 120..420, y 230..730
    list = MakeRect("List", canvas->object(), {270, 480}, {300, 500});
    group = list->object()->AddComponent<VerticalLayoutGroup>();
    group->padding = {10, 20, 30, 40};
    group->spacing = 5;
  }
  RectTransform* Row(const std::string& name, float height, float width = 100) {
    return MakeRect(name, list->object(), {0, 0}, {width, height});
  }
  // Top and bottom edges of each row on the screen.
  static std::vector<std::pair<float, float>> EdgesOf(const std::vector<RectTransform*>& rows) {
    std::vector<std::pair<float, float>> out;
    for (RectTransform* r : rows) out.emplace_back(r->GetScreenRect().max.y, r->GetScreenRect().min.y);
    return out;
  }

  Canvas* canvas = nullptr;
  RectTransform* list = nullptr;
  VerticalLayoutGroup* group = nullptr;
};

using Spans = std::vector<std::pair<float, float>>;

TEST_F(LayoutTest, RowsGoTopToBottomStretchedToTheWidthSkippingInactiveOnes) {
  RectTransform* a = Row("A", 50);
  RectTransform* hidden = Row("Hidden", 999);
  hidden->object()->SetActive(false);
  RectTransform* b = Row("B", 60);
  RectTransform* ignored = Row("Ignored", 999);
  ignored->object()->AddComponent<LayoutElement>()->ignoreLayout = true;
  RectTransform* c = Row("C", 70);
  UiSystem::UpdateLayout();

  EXPECT_EQ(EdgesOf({a, b, c}), (Spans{{700, 650}, {645, 585}, {580, 510}}));
  for (RectTransform* r : {a, b, c}) {
    EXPECT_FLOAT_EQ(r->GetScreenRect().min.x, 130);
    EXPECT_FLOAT_EQ(r->GetScreenRect().max.x, 400);
  }
}

TEST_F(LayoutTest, WithoutWidthControlRowsKeepTheirWidthAndFollowTheAlignment) {
  group->controlChildWidth = false;
  group->childAlignment = TextAnchor::MiddleCenter;
  RectTransform* a = Row("A", 50, 100);
  RectTransform* b = Row("B", 60, 40);
  b->pivot = {0, 1};  // the pivot does not move a laid-out row
  RectTransform* c = Row("C", 70, 100);
  UiSystem::UpdateLayout();
  // 190 of content in 430 of room: 120 above and below.
  EXPECT_EQ(EdgesOf({a, b, c}), (Spans{{580, 530}, {525, 465}, {460, 390}}));
  // Centred in x 130..400.
  EXPECT_FLOAT_EQ(a->GetScreenRect().min.x, 215);
  EXPECT_FLOAT_EQ(b->GetScreenRect().min.x, 245);
  EXPECT_FLOAT_EQ(b->GetScreenRect().width(), 40);

  group->childAlignment = TextAnchor::LowerRight;
  UiSystem::UpdateLayout();
  EXPECT_FLOAT_EQ(c->GetScreenRect().min.y, 270);
  EXPECT_FLOAT_EQ(c->GetScreenRect().max.x, 400);
}

TEST_F(LayoutTest, ControlledHeightsComeFromLayoutElementsAndShareTheSpareRoom) {
  group->controlChildHeight = true;
  RectTransform* a = Row("A", 10);
  a->object()->AddComponent<LayoutElement>()->preferredHeight = 80;
  RectTransform* b = Row("B", 60);  // no element: its own height
  UiSystem::UpdateLayout();
  EXPECT_EQ(EdgesOf({a, b}), (Spans{{700, 620}, {615, 555}}));

  // 430 of room, 145 used: the 285 left goes to the flexible rows by weight.
  group->childForceExpandHeight = true;
  a->object()->GetComponent<LayoutElement>()->flexibleHeight = 1;
  auto* be = b->object()->AddComponent<LayoutElement>();
  be->flexibleHeight = 2;
  UiSystem::UpdateLayout();
  EXPECT_FLOAT_EQ(a->GetScreenRect().height(), 80 + 95);
  EXPECT_FLOAT_EQ(b->GetScreenRect().height(), 60 + 190);
  EXPECT_FLOAT_EQ(b->GetScreenRect().min.y, 270);
}

TEST_F(LayoutTest, AFittingGroupTakesItsChildrensHeightAndNestedGroupsFitFirst) {
  list->Set({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -10}, {300, 0});  // hangs from the top
  group->fitContentHeight = true;
  RectTransform* header = Row("Header", 50);
  RectTransform* inner = Row("Inner", 0);
  auto* innerGroup = inner->object()->AddComponent<VerticalLayoutGroup>();
  innerGroup->fitContentHeight = true;
  innerGroup->spacing = 2;
  for (int i = 0; i < 3; ++i) MakeRect("Item " + std::to_string(i), inner->object(), {0, 0}, {10, 20});
  RectTransform* footer = Row("Footer", 40);

  VerticalLayoutGroup::RebuildAll(list->object());
  EXPECT_FLOAT_EQ(inner->GetScreenRect().height(), 64);
  // 30 + 50 + 5 + 64 + 5 + 40 + 40
  EXPECT_FLOAT_EQ(list->GetScreenRect().height(), 234);
  EXPECT_EQ(EdgesOf({header, inner, footer}), (Spans{{920, 870}, {865, 801}, {796, 756}}));
  EXPECT_FLOAT_EQ(inner->object()->Find("Item 2")->GetComponent<RectTransform>()->GetScreenRect().min.y, 801);
}

TEST_F(LayoutTest, TheUiSystemLaysOutEachFrameBeforeHitTests) {
  Row("A", 50);
  RectTransform* b = Row("B", 60);
  h.Step();
  const float before = b->GetScreenRect().max.y;
  Row("New first", 100)->transform().SetSiblingIndex(0);
  h.Step();
  EXPECT_FLOAT_EQ(b->GetScreenRect().max.y, before - 105);
}

}  // namespace
}  // namespace cr
