// Presses by pointer: the top-most control by canvas order and drawing order gets it,
// groups and raycast targets decide what blocks, a click needs press and release on
// the same control, and the pointer is marked over the UI for the frame.
#include <functional>

#include "UiFixture.h"
#include "platform/testing/CaseName.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace cr {
namespace {

// Lays controls over one another, sends pointer events at a chosen point and checks which button
// was clicked. Events are queued on Input and take effect when the harness steps a frame, so state
// such as IsPressed or the mark for being over the UI is read after a step. The fixture's clicks
// list gathers the names of clicked buttons and is not emptied between taps, so a second tap in a
// test is checked against the whole history. Presses by path skip the pointer but must end in the
// same callbacks.
class HitTestTest : public UiFixture {};

// The middle of the 540 x 960 screen. Controls are stacked here so that one tap could reach any of
// them.
const Vec2 kCentre{270, 480};

TEST_F(HitTestTest, TheHigherCanvasSortingOrderGetsThePressWhateverTheCreationOrder) {
  Canvas* high = MakeCanvas("High", 5);
  Canvas* low = MakeCanvas("Low", 1);  // made later, still below
  MakeButton("High button", high->object(), kCentre);
  MakeButton("Low button", low->object(), kCentre);
  Tap(kCentre);
  EXPECT_EQ(clicks, std::vector<std::string>{"High button"});

  // A changed order counts for the next tap, without rebuilding the canvas. The list then holds
  // both clicks, the first from before the change.
  low->sortingOrder = 9;
  Tap(kCentre);
  EXPECT_EQ(clicks, (std::vector<std::string>{"High button", "Low button"}));
}

struct TopCase {
  const char* name;
  // Changes the upper layer after both buttons exist. It is a plain function pointer, so the case
  // lambdas cannot capture and get what they need as arguments.
  void (*setUp)(Object* top, Button* topButton);
  // Expected clicks in order; empty means that the press was swallowed and neither button got it.
  std::vector<std::string> clicks;
  bool overUi;
};

class WhatLiesOnTop : public HitTestTest, public ::testing::WithParamInterface<TopCase> {};

TEST_P(WhatLiesOnTop, DecidesWhetherTheButtonBelowGetsThePress) {
  const TopCase& c = GetParam();
  Canvas* upper = MakeCanvas("Upper", 2);
  Canvas* lower = MakeCanvas("Lower", 1);
  // A holder between the canvas and the button gives a case a place for a group, or something to
  // deactivate, without touching the canvas.
  Object* top = h.world().NewObject("Holder", &upper->transform());
  Button* topButton = MakeButton("Top", top, kCentre);
  MakeButton("Bottom", lower->object(), kCentre);
  c.setUp(top, topButton);
  // Press and release are sent in separate frames, not through Tap, so that the pointer's mark can
  // be read in the frame of the press.
  Input::QueuePointerDown(kCentre);
  h.Step();
  EXPECT_EQ(UiSystem::IsPointerOverUi(), c.overUi);
  Input::QueuePointerUp(kCentre);
  h.Step();
  EXPECT_EQ(clicks, c.clicks);
}

// Two questions are kept apart: whether the top layer blocks the ray, and whether it can react.
// Switching off interaction still blocks, so nothing is clicked, while switching off raycasts or
// the object lets the press reach Bottom. The pointer counts as over the UI in all the cases,
// since the lower button catches what the upper layer lets through.
INSTANTIATE_TEST_SUITE_P(
    Cases, WhatLiesOnTop,
    ::testing::Values(
        TopCase{"an interactable button on top", [](Object*, Button*) {}, {"Top"}, true},
        TopCase{"a group that does not block raycasts lets it through",
                [](Object* top, Button*) { top->AddComponent<CanvasGroup>()->blocksRaycasts = false; },
                {"Bottom"},
                true},
        TopCase{"a non-interactable button swallows it", [](Object*, Button* b) { b->interactable = false; }, {}, true},
        TopCase{"a non-interactable group swallows it",
                [](Object* top, Button*) { top->AddComponent<CanvasGroup>()->interactable = false; },
                {},
                true},
        TopCase{"a disabled button leaves a plain image that blocks",
                [](Object*, Button* b) { b->SetEnabled(false); },
                {},
                true},
        TopCase{"a plain image that is no raycast target lets it through",
                [](Object*, Button* b) {
                  // The image outlives its disabled button as a blocker, so this alone would
                  // swallow the press. The next line is what lets it through.
                  b->SetEnabled(false);
                  b->GetComponent<Image>()->raycastTarget = false;
                },
                {"Bottom"},
                true},
        TopCase{"an inactive top", [](Object* top, Button*) { top->SetActive(false); }, {"Bottom"}, true}),
    test::NameOfCase());

TEST_F(HitTestTest, WithinACanvasTheLaterDrawnSiblingIsOnTop) {
  Canvas* canvas = MakeCanvas("Canvas");
  MakeButton("First", canvas->object(), kCentre);
  Button* second = MakeButton("Second", canvas->object(), kCentre);
  Tap(kCentre);
  EXPECT_EQ(clicks, std::vector<std::string>{"Second"});
  // Index 0 is drawn first and so lies lowest, which brings First to the top.
  second->transform().SetSiblingIndex(0);
  Tap(kCentre);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Second", "First"}));
}

TEST_F(HitTestTest, AChildGraphicPressesTheButtonAboveItAndALabelDoesNotBlock) {
  Canvas* canvas = MakeCanvas("Canvas");
  Button* button = MakeButton("Button", canvas->object(), kCentre);
  // Centred on the button, so the tap lands on the icon. The icon has no control of its own, and
  // the press goes up to the button that is its parent.
  RectTransform* icon = MakeRect("Icon", button->object(), {50, 50}, {40, 40});
  icon->object()->AddComponent<Image>();
  // A higher canvas with a text that covers the whole button; the tap must pass through it.
  Canvas* labels = MakeCanvas("Labels", 3);
  MakeRect("Label", labels->object(), kCentre, {300, 300})->object()->AddComponent<Text>()->SetText("Play");
  Tap(kCentre);
  EXPECT_EQ(clicks, std::vector<std::string>{"Button"});
}

TEST_F(HitTestTest, AClickNeedsThePressAndTheReleaseOnTheSameControl) {
  Canvas* canvas = MakeCanvas("Canvas");
  // Buttons are 100 units wide, so A covers x 50..150 and B covers 250..350, with a gap between
  // them.
  Button* a = MakeButton("A", canvas->object(), {100, 100});
  MakeButton("B", canvas->object(), {300, 100});

  Input::QueuePointerDown({100, 100});
  h.Step();
  EXPECT_TRUE(a->IsPressed());
  EXPECT_EQ(a->CurrentTint(), a->pressedColor);
  Input::QueuePointerMove({300, 100});
  h.Step();
  EXPECT_TRUE(a->IsPressed()) << "held while the pointer is down, wherever it is";
  Input::QueuePointerUp({300, 100});
  h.Step();
  // Neither button is clicked: A was pressed but not released on, and B was released on but not
  // pressed.
  EXPECT_TRUE(clicks.empty()) << "released over another button";
  EXPECT_FALSE(a->IsPressed());

  Input::QueuePointerDown({100, 100});
  Input::QueuePointerMove({400, 400});
  // Back within A, whose square runs from 50 to 150, though not at the point of the press. What
  // counts is the control under the pointer at the release, not the path taken.
  Input::QueuePointerMove({110, 90});
  Input::QueuePointerUp({110, 90});
  // Four frames for the four queued events.
  h.Step(4);
  EXPECT_EQ(clicks, std::vector<std::string>{"A"}) << "out and back in before the release";
}

TEST_F(HitTestTest, ThePointerIsOverTheUiOnlyWhereARaycastTargetIs) {
  Canvas* canvas = MakeCanvas("Canvas");
  MakeButton("Button", canvas->object(), kCentre);
  // Far from the button, which covers 220..320 by 430..530.
  Input::QueuePointerDown({10, 10});
  h.Step();
  EXPECT_FALSE(UiSystem::IsPointerOverUi());
  EXPECT_TRUE(clicks.empty());
  // The release is over the button, but the press was on empty space, so there is no control to
  // complete a click on.
  Input::QueuePointerUp(kCentre);
  h.Step();
  EXPECT_TRUE(UiSystem::IsPointerOverUi());
  EXPECT_TRUE(clicks.empty()) << "a release alone is no click";
  EXPECT_TRUE(UiSystem::IsOverUi(kCentre + Vec2(49, 49)));
  // The lower edges belong to the rect and the upper ones do not: x = 319 is inside and x = 320 is
  // outside. Neighbours that share an edge therefore never both claim a point.
  EXPECT_FALSE(UiSystem::IsOverUi(kCentre + Vec2(50, 0))) << "the top right edges are outside";
}

TEST_F(HitTestTest, ClicksRunTheBindingsThenTheEventAndPressByPathDoesTheSame) {
  Canvas* canvas = MakeCanvas("Canvas");
  Button* button = MakeButton("Pause", canvas->object(), kCentre);
  auto* recorder = h.world().NewObject("Game")->AddComponent<Recorder>();
  // The binding calls by name with the argument 3, which the recorder logs as "Add 3". The
  // subscriber below writes to the same log, so the order of the two is visible.
  button->onClickBindings.push_back(UiBinding::To(recorder, "Add", 3));
  button->onClick.Subscribe([&] { recorder->calls.push_back("event"); });
  Tap(kCentre);
  EXPECT_TRUE(UiSystem::Press("Canvas/Pause"));
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Add 3", "event", "Add 3", "event"}));
}

// One path that must fail and the message expected for it. The path also serves as the name of the
// test case.
struct BadPress {
  const char* name;  // the path pressed
  const char* log;
};

class PressByPath : public HitTestTest, public ::testing::WithParamInterface<BadPress> {};

// Builds one object for each reason to refuse, so the path alone picks the failure. Press must
// return false, log the reason and leave clicks empty. The fourth path matches nothing built here.
TEST_P(PressByPath, ReportsWhatIsWrong) {
  Canvas* canvas = MakeCanvas("Canvas");
  MakeButton("Off", canvas->object(), kCentre)->interactable = false;
  MakeRect("Plain", canvas->object(), kCentre, {10, 10});
  MakeButton("Hidden", canvas->object(), kCentre)->object()->SetActive(false);
  EXPECT_FALSE(UiSystem::Press(GetParam().name));
  EXPECT_TRUE(h.log().Contains(GetParam().log));
  EXPECT_TRUE(clicks.empty());
}

INSTANTIATE_TEST_SUITE_P(Paths, PressByPath,
                         ::testing::Values(BadPress{"Canvas/Off", "UI press: \"Canvas/Off\" is not interactable"},
                                           BadPress{"Canvas/Plain", "UI press: \"Canvas/Plain\" has no Button or Toggle"},
                                           BadPress{"Canvas/Hidden", "UI press: \"Canvas/Hidden\" is inactive"},
                                           BadPress{"Canvas/Nothing", "UI press: no object \"Canvas/Nothing\""}),
                         test::NameOfCase());

}  // namespace
}  // namespace cr
