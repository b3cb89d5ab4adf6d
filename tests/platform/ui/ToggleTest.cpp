// Toggle: a change from code or a click raises its bindings (by name, with the bool)
// and its event; SetIsOnWithoutNotify and setting the same value stay silent.
#include "UiFixture.h"

namespace cr {
namespace {

class ToggleTest : public UiFixture {
 protected:
  // The Recorder sits on an object outside the canvas, so what it notes has come through the
  // binding. The event list is filled by a separate subscription, which lets the tests tell the
  // two channels apart.
  void SetUp() override {
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* rt = MakeRect("Sound", canvas->object(), {270, 480}, {100, 100});
    rt->object()->AddComponent<Image>();
    toggle = rt->object()->AddComponent<Toggle>();
    RectTransform* check = MakeRect("Check", rt->object(), {50, 50}, {60, 60});
    toggle->graphic = check->object()->AddComponent<Image>();
    recorder = h.world().NewObject("Settings")->AddComponent<Recorder>();
    // No argument is given, so the binding passes on the toggle's new value.
    toggle->onValueChangedBindings.push_back(UiBinding::To(recorder, "SetFlag"));
    toggle->valueChanged.Subscribe([this](bool on) { events.push_back(on); });
  }
  Object* Check() const { return toggle->object()->Find("Check"); }

  Toggle* toggle = nullptr;
  Recorder* recorder = nullptr;
  std::vector<bool> events;
};

TEST_F(ToggleTest, SettingFromCodeRaisesTheBindingsWithTheNewValueAndTheEvent) {
  // A new toggle starts on. Without that, the first SetIsOn(false) would be no change and the
  // expected lists would not hold.
  ASSERT_TRUE(toggle->isOn());
  toggle->SetIsOn(false);
  toggle->SetIsOn(false);  // no change, no call
  toggle->SetIsOn(true);
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"SetFlag false", "SetFlag true"}));
  EXPECT_EQ(events, (std::vector<bool>{false, true}));
}

TEST_F(ToggleTest, SetIsOnWithoutNotifyChangesItSilentlyAndShowsTheCheckMark) {
  toggle->SetIsOnWithoutNotify(false);
  EXPECT_FALSE(toggle->isOn());
  // Silent concerns only the listeners: the check mark's object must still be switched off and on
  // with the value.
  EXPECT_FALSE(Check()->IsActiveSelf());
  EXPECT_TRUE(recorder->calls.empty());
  EXPECT_TRUE(events.empty());
  toggle->SetIsOnWithoutNotify(true);
  EXPECT_TRUE(Check()->IsActiveSelf());
}

TEST_F(ToggleTest, AClickAndAPressFlipItWhileANonInteractableOneStays) {
  Tap({270, 480});
  EXPECT_FALSE(toggle->isOn());
  EXPECT_TRUE(UiSystem::Press(toggle->object()));
  EXPECT_TRUE(toggle->isOn());
  // From here both routes must be refused. The tap does nothing and Press returns false, so the
  // events stay at the two changes made before.
  toggle->interactable = false;
  Tap({270, 480});
  EXPECT_FALSE(UiSystem::Press("Canvas/Sound"));
  EXPECT_TRUE(toggle->isOn());
  EXPECT_EQ(events, (std::vector<bool>{false, true}));
}

TEST_F(ToggleTest, BindingsPickTheComponentByTypeAndAFixedArgumentWins) {
  toggle->onValueChangedBindings.clear();
  Object* settings = recorder->object();
  UiBinding byType;
  byType.target = settings;
  // This is the name Recorder is registered under in the type registry, not an object's name.
  byType.component = "Recorder";
  byType.method = "Say";
  byType.argument.value = "music";
  UiBinding anyComponent;  // found on the first component whose type has the method
  anyComponent.target = settings;
  anyComponent.method = "Ping";
  toggle->onValueChangedBindings = {byType, anyComponent};
  toggle->SetIsOn(false);
  // Say receives the fixed "music" rather than the toggle's false, and Ping, which takes no
  // parameter, is called without the value. The calls follow the order of the list.
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Say music", "Ping"}));
}

TEST_F(ToggleTest, ABrokenBindingIsAnErrorNamingTheControlAndTheRestStillRun) {
  UiBinding noMethod = UiBinding::To(recorder, "Jump");
  // Add takes an int and "three" cannot be read as one, so the method must not be called at all.
  UiBinding badArgument = UiBinding::To(recorder, "Add", "three");
  UiBinding unknownType = UiBinding::To(recorder, "Ping");
  // Overrides the component type that To filled in from the recorder, so the lookup fails at the
  // type before it gets to the method.
  unknownType.component = "Nothing";
  UiBinding gone;
  gone.targetPath = "Menu/Gone";
  gone.method = "Ping";
  // The one good binding comes last, so it runs only if none of the four failures before it stops
  // the loop.
  toggle->onValueChangedBindings = {noMethod, badArgument, unknownType, gone,
                                    UiBinding::To(recorder, "SetFlag")};
  toggle->SetIsOn(false);
  EXPECT_EQ(recorder->calls, std::vector<std::string>{"SetFlag false"});
  // One message for each broken binding, in list order. The part in brackets is component.method,
  // or the method alone when no component was named, as for "Ping".
  EXPECT_EQ(
      h.log().Texts(),
      (std::vector<std::string>{
          "UI binding of \"Canvas/Sound\" (Recorder.Jump): \"Settings\" has no Recorder with a method "
          "\"Jump\"",
          "UI binding of \"Canvas/Sound\" (Recorder.Add): the argument \"three\" does not fit the method",
          "UI binding of \"Canvas/Sound\" (Nothing.Ping): unknown component type \"Nothing\"",
          "UI binding of \"Canvas/Sound\" (Ping): the target \"Menu/Gone\" is not found",
      }));
}

}  // namespace
}  // namespace cr
