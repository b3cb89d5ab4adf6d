// VerticalLayoutGroup: children top to bottom with padding and spacing, widths,
// alignment, preferred and shared heights, fitting the content, nesting.
#include "UiFixture.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace cr {
namespace {

// Stacks rows in a list of known size and compares their screen edges with sums done by hand.
// SetUp builds the canvas, list and group that the tests share, and a test adds rows, changes
// settings and then has to run a layout before it reads any rect. That layout comes from
// UpdateLayout, from RebuildAll or from a stepped frame. The parameterised part at the end
// compares the layout that may skip settled groups with a full rebuild, which serves as the
// reference.
class LayoutTest : public UiFixture {
 protected:
  void SetUp() override {
    canvas = MakeCanvas("Canvas");
    // x 120..420, y 230..730
    list = MakeRect("List", canvas->object(), {270, 480}, {300, 500});
    group = list->object()->AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom. Rows therefore lie within x 120 + 10 = 130 to 420 -
    // 20 = 400, and within y 730 - 30 = 700 down to 230 + 40 = 270. The expected numbers below
    // start from these edges.
    group->padding = {10, 20, 30, 40};
    group->spacing = 5;
  }
  // The position is a placeholder that the layout replaces. The height counts as it stands unless
  // the group controls heights, and the width matters when the group does not control widths.
  RectTransform* Row(const std::string& name, float height, float width = 100) {
    return MakeRect(name, list->object(), {0, 0}, {width, height});
  }
  // Top and bottom edges of each row on the screen.
  static std::vector<std::pair<float, float>> EdgesOf(const std::vector<RectTransform*>& rows) {
    std::vector<std::pair<float, float>> out;
    // Screen y grows upwards, so max.y is the top edge and is stored first.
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
  // Still active, unlike the hidden row, but left out of the stack. Its height of 999 would push C
  // far down if it were counted.
  ignored->object()->AddComponent<LayoutElement>()->ignoreLayout = true;
  RectTransform* c = Row("C", 70);
  UiSystem::UpdateLayout();

  // From the top at 700: 50 of A ends at 650, 5 of spacing leads to 645, 60 of B ends at 585, and
  // so on. The skipped rows take no spacing either, or the gaps would be wider than 5.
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
  // The content is 50 + 60 + 70 plus two gaps of 5.
  UiSystem::UpdateLayout();
  // 190 of content in 430 of room: 120 above and below.
  EXPECT_EQ(EdgesOf({a, b, c}), (Spans{{580, 530}, {525, 465}, {460, 390}}));
  // Centred in x 130..400.
  EXPECT_FLOAT_EQ(a->GetScreenRect().min.x, 215);
  // The centre of 130..400 is 265, and half of the width of 40 puts the left edge at 245.
  EXPECT_FLOAT_EQ(b->GetScreenRect().min.x, 245);
  EXPECT_FLOAT_EQ(b->GetScreenRect().width(), 40);

  group->childAlignment = TextAnchor::LowerRight;
  UiSystem::UpdateLayout();
  // The last row touches the lower padding edge at 270, so the whole stack moved down and not just
  // its first row.
  EXPECT_FLOAT_EQ(c->GetScreenRect().min.y, 270);
  EXPECT_FLOAT_EQ(c->GetScreenRect().max.x, 400);
}

TEST_F(LayoutTest, ControlledHeightsComeFromLayoutElementsAndShareTheSpareRoom) {
  group->controlChildHeight = true;
  RectTransform* a = Row("A", 10);
  // The preferred height replaces the row's own 10 once the group controls heights.
  a->object()->AddComponent<LayoutElement>()->preferredHeight = 80;
  RectTransform* b = Row("B", 60);  // no element: its own height
  UiSystem::UpdateLayout();
  EXPECT_EQ(EdgesOf({a, b}), (Spans{{700, 620}, {615, 555}}));

  // 430 of room, 145 used: the 285 left goes to the flexible rows by weight.
  group->childForceExpandHeight = true;
  // The weights are 1 and 2, so the spare 285 splits into 95 and 190. B has an element now but no
  // preferred height in it, and still starts from its own 60.
  a->object()->GetComponent<LayoutElement>()->flexibleHeight = 1;
  auto* be = b->object()->AddComponent<LayoutElement>();
  be->flexibleHeight = 2;
  UiSystem::UpdateLayout();
  EXPECT_FLOAT_EQ(a->GetScreenRect().height(), 80 + 95);
  EXPECT_FLOAT_EQ(b->GetScreenRect().height(), 60 + 190);
  // 700 - 175 - 5 - 250 = 270: the spare room is used up exactly.
  EXPECT_FLOAT_EQ(b->GetScreenRect().min.y, 270);
}

TEST_F(LayoutTest, AFittingGroupTakesItsChildrensHeightAndNestedGroupsFitFirst) {
  // Anchored and pivoted at the top, so the top edge stays at 960 - 10 = 950 while the fitted
  // height grows downwards.
  list->Set({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -10}, {300, 0});  // hangs from the top
  group->fitContentHeight = true;
  RectTransform* header = Row("Header", 50);
  // Starts with no height. The outer group can place the footer correctly only after this one has
  // been fitted to its items.
  RectTransform* inner = Row("Inner", 0);
  auto* innerGroup = inner->object()->AddComponent<VerticalLayoutGroup>();
  innerGroup->fitContentHeight = true;
  innerGroup->spacing = 2;
  for (int i = 0; i < 3; ++i) MakeRect("Item " + std::to_string(i), inner->object(), {0, 0}, {10, 20});
  RectTransform* footer = Row("Footer", 40);

  VerticalLayoutGroup::RebuildAll(list->object());
  // Three items of 20 and two gaps of 2.
  EXPECT_FLOAT_EQ(inner->GetScreenRect().height(), 64);
  // 30 + 50 + 5 + 64 + 5 + 40 + 40
  EXPECT_FLOAT_EQ(list->GetScreenRect().height(), 234);
  EXPECT_EQ(EdgesOf({header, inner, footer}), (Spans{{920, 870}, {865, 801}, {796, 756}}));
  // The last item ends on the lower edge of its group, which shows that the nested rows moved
  // along when the outer group placed them.
  EXPECT_FLOAT_EQ(inner->object()->Find("Item 2")->GetComponent<RectTransform>()->GetScreenRect().min.y, 801);
}

TEST_F(LayoutTest, TheUiSystemLaysOutEachFrameBeforeHitTests) {
  Row("A", 50);
  RectTransform* b = Row("B", 60);
  // No explicit layout call here: the frame itself must do it.
  h.Step();
  const float before = b->GetScreenRect().max.y;
  Row("New first", 100)->transform().SetSiblingIndex(0);
  h.Step();
  // The new row pushes B down by its height of 100 and one more spacing of 5.
  EXPECT_FLOAT_EQ(b->GetScreenRect().max.y, before - 105);
}

// The per-frame layout skips a group that settled; every change it reads must bring it
// back. Each row changes one thing after the layout settled and checks that the frame's
// layout already shows it: a full rebuild afterwards moves nothing.
struct LayoutParts {
  World& world;
  Canvas* canvas;
  RectTransform* list;
  VerticalLayoutGroup* group;
  // A reference to the test's own list, so a change that adds a row can append it and have it
  // compared too.
  std::vector<RectTransform*>& rows;
};
struct SettledChange {
  // Used directly as the name of the test case, so it must be unique and hold no spaces or
  // punctuation.
  const char* name;
  void (*change)(LayoutParts& t);
};

class LayoutChangeTest : public LayoutTest, public ::testing::WithParamInterface<SettledChange> {};

std::vector<UiRect> RectsOf(const std::vector<RectTransform*>& rows) {
  std::vector<UiRect> out;
  for (RectTransform* r : rows) out.push_back(r->GetScreenRect());
  return out;
}

// Compares exactly, without a tolerance: both layouts work from the same inputs, so any difference
// means that something moved. Lists of different length count as different.
bool Same(const std::vector<UiRect>& a, const std::vector<UiRect>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].min != b[i].min || a[i].max != b[i].max) return false;
  return true;
}

// Settles the layout, makes one change, lays out once and then forces a full rebuild. If the
// single layout wrongly skipped the group, the rebuild moves rows and the first check fails. The
// second check guards the case itself, since a change without effect would pass the first one for
// no reason.
TEST_P(LayoutChangeTest, TheNextLayoutShowsIt) {
  std::vector<RectTransform*> rows{Row("A", 50), Row("B", 60), Row("C", 70)};
  // Added before settling, so that the cases which use it change one field on a known element and
  // do not add a component.
  rows[1]->object()->AddComponent<LayoutElement>();
  group->controlChildHeight = true;
  for (int i = 0; i < 3; ++i) UiSystem::UpdateLayout();  // settled
  const std::vector<UiRect> before = RectsOf(rows);

  LayoutParts parts{h.world(), canvas, list, group, rows};
  GetParam().change(parts);
  UiSystem::UpdateLayout();
  // Must be taken before the rebuild below, which would hide a skipped group.
  const std::vector<UiRect> laidOut = RectsOf(rows);
  VerticalLayoutGroup::RebuildAll(canvas->object());
  EXPECT_TRUE(Same(laidOut, RectsOf(rows))) << "a full rebuild still moved rows";
  EXPECT_FALSE(Same(before, laidOut)) << "the change moved nothing; the row tests nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, LayoutChangeTest,
    ::testing::Values(
        SettledChange{"RowHeight", [](LayoutParts& t) { t.rows[0]->sizeDelta.y = 80; }},
        SettledChange{
            "PreferredHeight",
            [](LayoutParts& t) { t.rows[1]->object()->GetComponent<LayoutElement>()->preferredHeight = 90; }},
        SettledChange{
            "IgnoredRow",
            [](LayoutParts& t) { t.rows[1]->object()->GetComponent<LayoutElement>()->ignoreLayout = true; }},
        SettledChange{"RowDeactivated", [](LayoutParts& t) { t.rows[0]->object()->SetActive(false); }},
        SettledChange{"RowsReordered", [](LayoutParts& t) { t.rows[2]->transform().SetSiblingIndex(0); }},
        SettledChange{"RowAdded",
                      [](LayoutParts& t) {
                        RectTransform* d =
                            t.world.NewObject("D", &t.list->transform())->AddComponent<RectTransform>();
                        d->sizeDelta = {100, 40};
                        // The new row is the fourth child, index 3. Moving it to the top shifts
                        // the three older rows as well.
                        t.list->transform().GetChild(3)->SetSiblingIndex(0);
                        t.rows.push_back(d);
                      }},
        SettledChange{
            "RowReparented",
            [](LayoutParts& t) { t.rows[0]->transform().SetParent(&t.canvas->transform(), false); }},
        SettledChange{"Padding", [](LayoutParts& t) { t.group->padding.top = 0; }},
        SettledChange{"Spacing", [](LayoutParts& t) { t.group->spacing = 15; }},
        SettledChange{"GroupMoved", [](LayoutParts& t) { t.list->anchoredPosition.y += 25; }},
        SettledChange{"GroupResized", [](LayoutParts& t) { t.list->sizeDelta.x = 200; }},
        SettledChange{"CanvasScale",
                      [](LayoutParts& t) {
                        t.canvas->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
                        // Half of the 540 x 960 screen, so a unit becomes two pixels. The group's
                        // own settings stay the same; what it must notice is the canvas.
                        t.canvas->referenceResolution = {270, 480};
                      }}),
    [](const ::testing::TestParamInfo<SettledChange>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cr
