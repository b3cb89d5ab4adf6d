// Power-ups: the "+1 TRAY" button's stock and its two uses per level, its locked and
// unlocked looks by build index with the wrap past the scene list, and the unlock
// pop-up of the power-up table.
#include <optional>
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "platform/input/InputScript.h"
#include "platform/testing/CaseName.h"
#include "platform/ui/Sprite.h"
#include "screens/ExtraSecondaryTray.h"
#include "screens/NewFeatureManager.h"
#include "screens/PowerUpManager.h"

namespace cr::test {
namespace {

// The path is relative to the HUD root. Shows takes it as it stands, while Find and Press need
// `Hud` put in front.
const std::string Button = "In Game/Extra Tray";

// The helpers look their objects up on each call instead of keeping pointers, so they can still be
// used after a retry has reloaded the scene.
class PowerUpTest : public ScreensTest {
 protected:
  ExtraSecondaryTray& tray() { return *h.Find(Hud + Button)->GetComponent<ExtraSecondaryTray>(); }
  size_t HoldingTrays() { return level().secondaryTrays.size(); }
  std::string CountText() { return tray().powerUpCountText->text; }
  // The fallback works as a marker as long as no test stores -99 itself; the lowest stock used
  // here is -3.
  int Stored() { return Prefs::GetInt(ExtraSecondaryTray::StockKey, -99); }  // -99: never stored
  // A level scene whose only start-of-level pop-up can be a power-up's: the power-up
  // table is `rows` whatever the shipped one holds.
  template <class F = void (*)()>
  void LoadWithPowerUps(
      int scene, std::vector<PowerUpUnlockData> rows, F more = [] {}) {
    // Emptying the feature and hard-level tables matters because their pop-ups would also switch
    // taps off and show panels that these tests check. It has to happen in this callback, before
    // the managers take their start step.
    LoadLevel(scene, [&] {
      NewFeatureManager::instance()->featureLevels.clear();
      NewFeatureManager::instance()->hardLevels.clear();
      PowerUpManager::instance()->powerUpUnlockDatas = rows;
      // Runs last, so a test can still change the tables or the button's fields before the start
      // step reads them.
      more();
    });
  }
};

// The expected values come in pairs, before and after the presses. `traysAdded` can be lower than
// `presses`, because a press on an empty stock or beyond the second use adds nothing.
struct StockCase {
  const char* name;
  std::optional<int> stored;
  int presses;
  const char* shownFirst;
  int traysAdded;
  int storedAfter;
  const char* shownAfter;
  bool spentFirst, spentAfter;  // greyed: no tray can be added any more in this level
};

class PowerUpStockTest : public PowerUpTest, public ::testing::WithParamInterface<StockCase> {};

TEST_P(PowerUpStockTest, PressesDrawOnTheStoredStock) {
  const StockCase& c = GetParam();
  // Stored before the load because the button reads its stock as it starts. Without a value the
  // key is left unset, which is a different case from a stored 0.
  if (c.stored) Prefs::SetInt(ExtraSecondaryTray::StockKey, *c.stored);
  // The row belongs to scene 1 and the level is scene 2, so the button is already unlocked but no
  // unlock pop-up opens to keep input off.
  LoadWithPowerUps(2, {{1, nullptr, "from the first level"}});
  EXPECT_FALSE(tray().isLocked);
  EXPECT_TRUE(tray().powerUpButton->interactable);
  EXPECT_TRUE(Shows(Button + "/Count"));
  EXPECT_FALSE(Shows(Button + "/Unlock Level"));
  EXPECT_EQ(CountText(), c.shownFirst);
  EXPECT_EQ(Stored(), c.stored.value_or(-99)) << "the start only reads the stock";
  const Color ready = tray().powerUpButton->targetGraphic->color;
  EXPECT_EQ(ready == tray().spentColor, c.spentFirst);

  const size_t before = HoldingTrays();
  // Each press must be accepted, even one that has no effect, because the button stays
  // interactable when it is spent.
  for (int i = 0; i < c.presses; ++i) ASSERT_TRUE(h.Press(Hud + Button));
  h.RunSeconds(0.5);  // the row makes room, then the tray is added
  // For a stock of 5 and three presses: two trays are added, 5 - 2 = 3 stays stored and the label
  // reads "+3".
  EXPECT_EQ(HoldingTrays(), before + size_t(c.traysAdded));
  EXPECT_EQ(Stored(), c.storedAfter);
  EXPECT_EQ(CountText(), c.shownAfter);
  EXPECT_EQ(tray().usesThisLevel(), c.traysAdded) << "a press on an empty stock is not a use";
  EXPECT_EQ(tray().powerUpButton->targetGraphic->color == tray().spentColor, c.spentAfter);
  EXPECT_TRUE(tray().powerUpButton->interactable) << "a spent button still takes presses, which do nothing";
}

// A stock that was never stored counts as 1, so the first press stores 0 and a second finds
// nothing. The button turns grey for either of two reasons: the stock is empty, or both uses of
// this level are gone (5 falls to 3 and stays there). A negative stock is shown as "+0" but is not
// corrected in storage.
INSTANTIATE_TEST_SUITE_P(
    Stocks, PowerUpStockTest,
    ::testing::Values(StockCase{"NeverStoredOnePress", std::nullopt, 1, "+1", 1, 0, "+0", false, true},
                      StockCase{"NeverStoredTwoPresses", std::nullopt, 2, "+1", 1, 0, "+0", false, true},
                      StockCase{"FiveOnePressLeavesItReady", 5, 1, "+5", 1, 4, "+4", false, false},
                      StockCase{"FiveTwoPresses", 5, 2, "+5", 2, 3, "+3", false, true},
                      StockCase{"FiveThirdPressDoesNothing", 5, 3, "+5", 2, 3, "+3", false, true},
                      StockCase{"Empty", 0, 1, "+0", 0, 0, "+0", true, true},
                      StockCase{"NegativeShowsZeroAndStays", -3, 1, "+0", 0, -3, "+0", true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The stock carries over a retry while the count of uses starts again: 5 - 2 = 3 before the reload
// and 3 - 2 = 1 after it. The third press in each round shows that the limit holds both times.
TEST_F(PowerUpTest, ARetryAllowsTwoMoreUses) {
  Prefs::SetInt(ExtraSecondaryTray::StockKey, 5);
  LoadWithPowerUps(3, {{1, nullptr, "from the first level"}});
  for (int i = 0; i < 3; ++i) h.Press(Hud + Button);
  EXPECT_EQ(Stored(), 3);
  ui().RetryLevel();
  h.Step();  // the reload, at the end of the frame
  // The reloaded scene does not keep the table set before, so the row is put back between the two
  // steps: after the reload, and before the frame in which the new button starts.
  PowerUpManager::instance()->powerUpUnlockDatas = {{1, nullptr, "from the first level"}};
  h.Step();
  EXPECT_EQ(CountText(), "+3");
  const size_t before = HoldingTrays();
  for (int i = 0; i < 3; ++i) h.Press(Hud + Button);
  h.RunSeconds(0.5);
  EXPECT_EQ(HoldingTrays(), before + 2);
  EXPECT_EQ(Stored(), 1);
  EXPECT_EQ(CountText(), "+1");
}

// The level-fail check switches off the manager's button, which the HUD points at the
// "+1 TRAY" control itself.
TEST_F(PowerUpTest, ALostLevelSwitchesTheButtonOff) {
  LoadWithPowerUps(3, {{1, nullptr, "from the first level"}});
  // Compares the pointers, since the test means something only if the manager and the tray control
  // share one button object.
  ASSERT_EQ(PowerUpManager::instance()->powerUpButton.Get(), tray().powerUpButton.Get());
  ASSERT_TRUE(tray().powerUpButton->interactable);
  const InputScript s =
      InputScript::LoadFile(std::string(CELLRALLY_ASSETS_DIR) + "/scripts/level_03_fail.script");
  // The script's times count from its own start, and loading the level has already used some time,
  // so each step is measured from this mark.
  const double start = Time::unscaledTime();
  for (const InputStep& step : s.steps) {
    // The limit of `step.at + 1` is generous: the wait is for a moment counted from the script's
    // start, so what is left of it is at most `step.at`.
    h.RunUntil([&] { return Time::unscaledTime() >= start + step.at; }, step.at + 1);
    ASSERT_TRUE(h.TapObject(step.path)) << s.Where(step);
  }
  h.RunSeconds(1);
  // Confirms that the level really was lost; otherwise a button that is off for another reason
  // would pass the next check.
  ASSERT_TRUE(h.log().Contains("Level Fail"));
  EXPECT_FALSE(tray().powerUpButton->interactable);
}

// Once the board is won the level is over, whether the place qualifies or not (a win
// short of the qualifying place is a loss): from the win on the button adds no tray and
// spends nothing.
struct WinCase {
  // `qualifiedLine` is the log line that shows which of the two outcomes the win led to.
  const char* name;
  int qualifyPosition;
  const char* qualifiedLine;
};

class PowerUpAfterAWinTest : public PowerUpTest, public ::testing::WithParamInterface<WinCase> {};

TEST_P(PowerUpAfterAWinTest, SwitchesTheButtonOffFromTheWinOn) {
  const WinCase& c = GetParam();
  // With a stock of 2 and no use made yet, neither an empty stock nor the limit per level can
  // explain why the button refuses.
  Prefs::SetInt(ExtraSecondaryTray::StockKey, 2);
  LoadWithPowerUps(3, {{1, nullptr, "from the first level"}});
  race().qualifyPosition = c.qualifyPosition;
  ASSERT_TRUE(tray().powerUpButton->interactable);
  // Raising the event directly stands for clearing the board, so the test does not depend on a
  // solution of the level.
  level().winAction.Raise();
  h.Step();
  // Taken after the win, as the number that must still hold at the end; the two refused presses
  // and the waits lie between.
  const size_t before = HoldingTrays();
  EXPECT_FALSE(tray().powerUpButton->interactable);
  EXPECT_FALSE(h.Press(Hud + Button)) << "during the wait before the results";
  // Waits past the pause before the results, so that the log line exists and the second press is
  // tried with the outcome settled.
  h.RunSeconds(UiManager::QualifyWait + 0.5);
  ASSERT_TRUE(h.log().Contains(c.qualifiedLine));
  EXPECT_FALSE(tray().powerUpButton->interactable);
  EXPECT_FALSE(h.Press(Hud + Button)) << "with the results up";
  h.RunSeconds(0.5);
  EXPECT_EQ(HoldingTrays(), before);
  EXPECT_EQ(Stored(), 2);
}

// The qualifying place alone separates the cases: 8 lets the player through and 0 does not. The
// button must behave the same in both.
INSTANTIATE_TEST_SUITE_P(Wins, PowerUpAfterAWinTest,
                         ::testing::Values(WinCase{"qualified", 8, "Player Qualified : True"},
                                           WinCase{"unqualified", 0, "Player Qualified : False"}),
                         test::NameOfCase());

// Row 0 unlocks from scene 4 and row 1 from scene 6; the button shows one of them.
struct LockCase {
  // `unlockIndex` is the table row that the button stands for. `locked` is about that row, while
  // `popUp` is about whether the level's scene has a row of its own.
  const char* name;
  int scene;
  int levelNo;
  int unlockIndex;
  bool locked;
  bool popUp;
};

class PowerUpLockTest : public PowerUpTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(PowerUpLockTest, TheButtonIsLockedBeforeItsUnlockScene) {
  const LockCase& c = GetParam();
  const auto lockPicture = Sprite::BuiltIn("circle");
  const auto trayPicture = Sprite::BuiltIn("pill");
  const auto popUpPicture = Sprite::BuiltIn("rounded");
  LoadWithPowerUps(c.scene, {{4, popUpPicture, "row 0"}, {6, popUpPicture, "row 1"}}, [&] {
    GameManager::instance()->levelNo = c.levelNo;
    ExtraSecondaryTray& button = tray();
    // The button's row and the level number on its label are separate fields, so they are set
    // together to match the table: row 0 with 4, row 1 with 6.
    button.unlockIndex = c.unlockIndex;
    button.unlockCount = c.unlockIndex == 0 ? 4 : 6;
    button.lockSprite = lockPicture;
    button.powerUpSprite = trayPicture;
  });
  EXPECT_EQ(tray().isLocked, c.locked);
  EXPECT_EQ(tray().powerUpButton->interactable, !c.locked);
  EXPECT_EQ(tray().powerUpImg->sprite, c.locked ? lockPicture : trayPicture);
  EXPECT_EQ(Shows(Button + "/Count"), !c.locked);
  EXPECT_EQ(Shows(Button + "/Unlock Level"), c.locked);
  if (c.locked) {
    // A locked button reports 0 although a stock that was never stored counts as 1; the lock is
    // applied before the stock matters.
    EXPECT_EQ(tray().powerUpCount, 0);
    EXPECT_EQ(tray().unlockCountText->text, c.unlockIndex == 0 ? "level 4" : "level 6");
    const Color white{1, 1, 1, 1};
    // Locked is not the same look as spent: the count is 0, but the graphic keeps plain white
    // instead of the grey of an empty stock.
    EXPECT_EQ(tray().powerUpButton->targetGraphic->color, white);
  } else {
    EXPECT_EQ(CountText(), "+1");
  }
  EXPECT_EQ(Shows("Start Panel"), c.popUp);
  EXPECT_EQ(h.log().Count("Unlock"), c.popUp ? 1 : 0);
  EXPECT_EQ(level().IsInputOn(), !c.popUp);
  if (c.popUp) {
    // The text belongs to the row of the current scene, so scene 4 shows row 0 and scene 6 shows
    // row 1.
    EXPECT_EQ(ui().unlockPowerUpText->text, c.scene == 4 ? "row 0" : "row 1");
    EXPECT_TRUE(ui().unlockPowerUpText->object()->IsActiveInHierarchy());
    EXPECT_EQ(ui().featureImage->sprite, popUpPicture);
  }
}

// On the first pass a row is open from its own scene on: row 0 is locked on scene 3, opens with a
// pop-up on scene 4 and is open without one on scene 5. Counters 10 and 11 on scene 1 still lock
// it, and 12 opens it there; row 1 stays locked at that same counter. The pop-up comes back when
// scene 4 is visited on the next pass.
INSTANTIATE_TEST_SUITE_P(Scenes, PowerUpLockTest,
                         ::testing::Values(LockCase{"FirstScene", 1, 0, 0, true, false},
                                           LockCase{"JustBefore", 3, 2, 0, true, false},
                                           LockCase{"UnlockScene", 4, 3, 0, false, true},
                                           LockCase{"UnlockSceneNextPass", 4, 13, 0, false, true},
                                           LockCase{"After", 5, 4, 0, false, false},
                                           LockCase{"CounterAtTheSceneCount", 1, 11, 0, true, false},
                                           LockCase{"CounterOneBelow", 1, 10, 0, true, false},
                                           LockCase{"CounterPastTheSceneList", 1, 12, 0, false, false},
                                           LockCase{"OtherRowPastTheSceneList", 1, 12, 1, true, false},
                                           LockCase{"OtherRowOnItsScene", 6, 5, 1, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The pop-up takes the first row of this scene; a scene of no row leaves it untouched.
struct PowerUpPopUpCase {
  const char* name;
  int scene;
  const char* text;  // nullptr: no pop-up
};

class PowerUpPopUp : public ::testing::TestWithParam<PowerUpPopUpCase> {};

TEST_P(PowerUpPopUp, IsFilledByTheScenesFirstRow) {
;
  testing::Harness h{CELLRALLY_ASSETS_DIR};
  const PowerUpPopUpCase& c = GetParam();
  // Emptied after the harness is up, so the count of "Unlock" lines below covers just the calls
  // made in this test.
  h.log().Clear();
  auto& powerUps = *h.world().NewObject("PowerUps")->AddComponent<PowerUpManager>();
  // Two rows share scene 3, so a search that took the last match would show "second" and fail.
  powerUps.powerUpUnlockDatas = {{3, Sprite::BuiltIn("circle"), "first"},
                                 {3, Sprite::BuiltIn("pill"), "second"},
                                 {5, Sprite::BuiltIn("rounded"), "third"}};
  powerUps.currLevel = c.scene;
  Object& panel = *h.world().NewObject("Panel");
  // The panel and the text start hidden, so finding them active later proves that the manager
  // switched them on, and finding them inactive proves that it left them alone.
  panel.SetActive(false);
  Text& text = *h.world().NewObject("Text")->AddComponent<Text>();
  text.object()->SetActive(false);
  Image& image = *h.world().NewObject("Image")->AddComponent<Image>();
  // Kept to recognise an untouched image, whatever picture a new one starts with.
  const auto blank = image.sprite;
  int reveals = 0;
  powerUps.powerUpRevealAction.Subscribe([&] { ++reveals; });

  EXPECT_EQ(powerUps.ShouldReveal(), c.text != nullptr);
  powerUps.SetPowerUpUnlockPanel(&panel, &text, &image);
  // The count is taken after both ShouldReveal and SetPowerUpUnlockPanel, so together they may
  // raise the event just once.
  EXPECT_EQ(reveals, c.text ? 1 : 0);
  EXPECT_EQ(h.log().Count("Unlock"), c.text ? 1 : 0);
  EXPECT_EQ(panel.IsActiveSelf(), c.text != nullptr);
  EXPECT_EQ(text.object()->IsActiveSelf(), c.text != nullptr);
  EXPECT_EQ(text.text, c.text ? c.text : "");
  // Despite its name the method gives a row index here: 0 for scene 3, 2 for scene 5 and -1 for a
  // scene without a row. The check for a negative value has to come before it is used as an index.
  const int row = powerUps.GetUnlockedPowerUpCount();
  EXPECT_EQ(image.sprite, row < 0 ? blank : powerUps.powerUpUnlockDatas[size_t(row)].powerUpSprite);
  EXPECT_EQ(row, c.scene == 3 ? 0 : c.scene == 5 ? 2 : -1);
  // The frame that follows the Destroy calls still runs inside the test, while `reveals`, which
  // the subscription refers to, is in scope.
  for (Object* o : {powerUps.object(), &panel, text.object(), image.object()}) Object::Destroy(o);
  h.Step();
}

INSTANTIATE_TEST_SUITE_P(Cases, PowerUpPopUp, ::testing::Values(PowerUpPopUpCase{"scene 3", 3, "first"}, PowerUpPopUpCase{"scene 2 unlocks nothing", 2, nullptr}, PowerUpPopUpCase{"scene 5", 5, "third"}), test::NameOfCase());

// The table has one row, so 1 is the first index past its end and -1 lies before its start. Both
// must answer "locked" without reading the table.
TEST(PowerUpTableTest, ARowOutsideTheTableIsReportedAndLocked) {
  testing::Harness h{CELLRALLY_ASSETS_DIR};
  auto& powerUps = *h.world().NewObject("PowerUps")->AddComponent<PowerUpManager>();
  powerUps.powerUpUnlockDatas = {{1, nullptr, ""}};
  powerUps.currLevel = 4;
  EXPECT_TRUE(powerUps.CheckIfUnlocked(0));
  EXPECT_FALSE(powerUps.CheckIfUnlocked(1));
  EXPECT_FALSE(powerUps.CheckIfUnlocked(-1));
  // Exactly two errors means that the valid row 0 logged none. It is an ASSERT because the next
  // line reads the first entry.
  ASSERT_EQ(h.log().Errors().size(), 2u);
  EXPECT_NE(h.log().Errors()[0].find("no power-up row 1"), std::string::npos) << h.log().Errors()[0];
}

}  // namespace
}  // namespace cr::test
