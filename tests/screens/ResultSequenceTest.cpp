// The win and fail sequences on their own: qualification after 2.25 s, the unqualified
// win that turns into a fail, the fail's reason cases and leaderboard calls, and the
// next and retry buttons.
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ScreensFixture.h"
#include "platform/haptics/Haptics.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Sprite.h"
#include "screens/NewFeatureManager.h"

namespace cr::test {
namespace {

// Raises the level's win and fail actions directly, without playing, and steps game time through
// the waits that follow. The tests set the race position, clock, trays or feature list first, then
// raise an end, run past QualifyWait and, for a fail, FailWait, and read the panel, the events and
// the calls kept by the recording board. Each test starts on a freshly loaded level, and those
// that loop over cases load it again, because a sequence leaves the screen, the input switch and
// the counters changed. One frame is the lateness allowed to a wait, since a wait can only end on
// a frame.
constexpr double Frame = 1.0 / 60;

class ResultSequenceTest : public ScreensTest {
 protected:
  // The board is added after the load because it takes the place of the leaderboard found in the
  // loaded scene. A test that loads another level and needs the calls must add a board again and
  // use that reference instead of the member.
  void SetUp() override {
    ScreensTest::SetUp();
    LoadLevel();
    board = &AddBoard();
  }
  int FailSounds() const { return int(std::count(h.Sounds().begin(), h.Sounds().end(), "Fail")); }
  // Checks the panel and both buttons together: a lost result offers retry and must not offer next
  // as well.
  bool ResultShowsRetry() { return Shows("Result Panel") && Shows("Result Panel/Card/Retry") && !Shows("Result Panel/Card/Next"); }

  RecordingBoard* board = nullptr;
};

TEST_F(ResultSequenceTest, AnUnqualifiedWinSendsBothEventsAndEndsOnRetry) {
  race().playerPos = 5;
  race().qualifyPosition = 4;
  // Taken before the raise, so both waits below are measured from the moment of the win.
  const double wonAt = Time::time();
  level().winAction.Raise();
  EXPECT_TRUE(h.log().Contains("win"));
  // The completed event goes out at once, before qualification is decided. The failed event joins
  // it after the wait, so this one win sends both.
  EXPECT_EQ(Events(MissionEventKind::Completed), 1);
  EXPECT_EQ(SortingOrder(), UiManager::FrontSortingOrder);
  EXPECT_TRUE(level().IsInputOn()) << "a win leaves taps as they were";

  ASSERT_TRUE(h.RunUntil([&] { return h.log().Contains("Player Qualified : False"); }, 3));
  EXPECT_NEAR(Time::time() - wonAt, UiManager::QualifyWait, Frame + 1e-6);
  EXPECT_EQ(Events(MissionEventKind::Failed), 1);
  EXPECT_EQ(FailSounds(), 1);
  EXPECT_FALSE(level().IsInputOn());
  EXPECT_FALSE(Shows("Result Panel"));

  ASSERT_TRUE(h.RunUntil([&] { return Shows("Result Panel"); }, 2));
  // Two waits run one after the other, and each can overrun by up to a frame, hence twice the
  // tolerance used for the first wait.
  EXPECT_NEAR(Time::time() - wonAt, UiManager::QualifyWait + UiManager::FailWait, 2 * Frame + 1e-6);
  EXPECT_TRUE(ResultShowsRetry());
  EXPECT_FALSE(ui().audioSource->isPlaying()) << "no result sound without qualifying";
  h.RunSeconds(2);
  EXPECT_FALSE(Shows("Result Panel/Card/New Feature/Bar/Highlight"));
  EXPECT_FLOAT_EQ(ui().fillImage->fillAmount, 0) << "the bar does not fill";
}

TEST_F(ResultSequenceTest, QualifyingIsAPlaceAtOrAboveTheQualifyingPosition) {
  struct Case {
    int playerPos, qualifyPosition;
    bool qualified;
  };
  // A smaller number is a better place, and the limit itself qualifies: 4 against 4 passes, 5
  // against 4 does not.
  for (const Case c : {Case{4, 4, true}, Case{1, 4, true}, Case{5, 4, false}, Case{8, 8, true}}) {
    SCOPED_TRACE(::testing::Message() << c.playerPos << " against " << c.qualifyPosition);
    LoadLevel();
    race().playerPos = c.playerPos;
    race().qualifyPosition = c.qualifyPosition;
    // Events counts everything sent since the last clear, so without this a fail from an earlier
    // case would be counted again.
    Analytics::ClearSent();
    level().winAction.Raise();
    // Long enough for the slower path, where the fail wait follows the qualifying wait. A
    // qualified win has shown its panel well before that.
    h.RunSeconds(UiManager::QualifyWait + UiManager::FailWait + 0.1);
    EXPECT_EQ(Events(MissionEventKind::Failed), c.qualified ? 0 : 1);
    EXPECT_EQ(Shows("Result Panel/Card/Next"), c.qualified);
  }
}

// The qualified win ranks the player at the last position the race showed, or, before
// it first changed, at the place held.
TEST_F(ResultSequenceTest, AQualifiedWinRanksThePlayerAtTheFinishTime) {
  struct Case {
    int finalPlayerPos, playerPos, rank;
  };
  // A final position of 0 means the race has not reported a change yet, so the second case falls
  // back to the place held, 3.
  for (const Case c : {Case{2, 2, 2}, Case{0, 3, 3}}) {
    LoadLevel();
    // A new board for each case keeps the count of calls at one.
    RecordingBoard& b = AddBoard();
    race().finalPlayerPos = c.finalPlayerPos;
    race().playerPos = c.playerPos;
    // Despite the name, this holds the time played: 41 reaches the board unchanged as the finish
    // time.
    timer().timeRemaining = 41;
    level().winAction.Raise();
    h.RunSeconds(UiManager::QualifyWait + 0.05);
    ASSERT_EQ(b.calls.size(), 1u);
    EXPECT_EQ(b.calls[0], (std::pair<int, float>{c.rank, 41}));
    EXPECT_TRUE(Shows("Result Panel/Card/Next"));
  }
}

struct ReasonCase {
  const char* name;
  // When false, the test empties the level's secondary trays, so there is no free tray to find.
  bool trayFree;
  bool connectedCanMove;
  float timeRemaining;  // against a target of 60 s
  int finalPlayerPos;
  const char* reason;  // nullptr: no reason line
  // The rank and finish time expected on the board; empty means the board must not be called at
  // all.
  std::optional<std::pair<int, float>> ranking;
};

class FailReasonTest : public ResultSequenceTest, public ::testing::WithParamInterface<ReasonCase> {};

TEST_P(FailReasonTest, PicksTheFirstCaseThatHolds) {
  const ReasonCase& c = GetParam();
  // The target of 60 s and the field of 8 are the same in each case. They explain the out of space
  // ranking: last place, 8, with a time of 65, five seconds over the target, whatever the clock
  // says.
  level().bestTime = 60;
  level().connectedCanMove = c.connectedCanMove;
  if (!c.trayFree) level().secondaryTrays.clear();
  timer().timeRemaining = c.timeRemaining;
  race().totalPos = 8;
  race().playerPos = 6;
  race().finalPlayerPos = c.finalPlayerPos;
  level().failAction.Raise();
  EXPECT_EQ(Events(MissionEventKind::Failed), 1);
  EXPECT_EQ(SortingOrder(), UiManager::FrontSortingOrder);
  EXPECT_FALSE(level().IsInputOn());
  EXPECT_TRUE(Shows("In Game")) << "the panel waits a second";
  h.RunSeconds(UiManager::FailWait + 0.05);
  EXPECT_FALSE(Shows("In Game"));
  EXPECT_FALSE(Shows("Result Panel/Card/New Feature"));
  EXPECT_TRUE(ResultShowsRetry());
  // The text is compared only when a reason is due. Otherwise the line just has to be hidden,
  // whatever text it still holds.
  if (c.reason) {
    EXPECT_TRUE(Shows("Result Panel/Card/Lose Info"));
    EXPECT_EQ(ui().loseInfoText->text, c.reason);
  } else {
    EXPECT_FALSE(Shows("Result Panel/Card/Lose Info"));
  }
  if (c.ranking) {
    ASSERT_EQ(board->calls.size(), 1u);
    EXPECT_EQ(board->calls[0], *c.ranking);
  } else {
    EXPECT_TRUE(board->calls.empty());
  }
}

// Lack of space is tested before time: with no tray and 90 s on the clock the reason is still
// space. Time counts only when strictly over the target, so 60 gives no reason and no ranking,
// while 61 eliminates. An eliminated player keeps the real time and the last reported position, 3,
// or the place held, 6, when none was reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailReasonTest,
    ::testing::Values(
        ReasonCase{"NoHoldingRoom", false, true, 10, 3, "You are out of space!", std::pair<int, float>{8, 65}},
        ReasonCase{"FailedLinkedMoveWithRoomLeft", true, false, 10, 3, "You are out of space!",
                   std::pair<int, float>{8, 65}},
        ReasonCase{"OutOfSpaceOverTheTarget", false, true, 90, 3, "You are out of space!", std::pair<int, float>{8, 65}},
        ReasonCase{"AtTheTarget", true, true, 60, 3, nullptr, std::nullopt},
        ReasonCase{"OneSecondOver", true, true, 61, 3, "Eliminated!", std::pair<int, float>{3, 61}},
        ReasonCase{"OverBeforeThePositionChanged", true, true, 61, 0, "Eliminated!", std::pair<int, float>{6, 61}}),
    [](const ::testing::TestParamInfo<ReasonCase>& info) { return std::string(info.param.name); });

// The finish time the result hands the leaderboard and the target test, for a clock
// that was paused or that reached its six-minute end before the level was over.
struct ClockCase {
  const char* name;
  bool pauseBefore;  // a 5 s pause after 9.5 s of play
  bool toTheEnd;     // the clock runs to its end at six minutes
  bool pauseAfterEnd;
  bool qualified;
  // In whole seconds, with the fraction dropped: 9.5 s of play plus the 2.25 s wait is 11.75,
  // which is handed over as 11.
  float finishTime;
  const char* reason;  // nullptr: no reason line
};

class FinishTimeTest : public ResultSequenceTest, public ::testing::WithParamInterface<ClockCase> {
 protected:
  void PauseFor(double seconds) {
    settings().PauseGame();
    h.RunSeconds(seconds);
    settings().ResumeGame();
  }
};

TEST_P(FinishTimeTest, IsTheTimePlayed) {
  const ClockCase& c = GetParam();
  level().bestTime = 60;
  timer().StartTimer(0);
  h.RunSeconds(9.5);
  if (c.pauseBefore) PauseFor(5);
  if (c.toTheEnd) {
    Time::SetTimeScale(30);  // six minutes in a few hundred frames
    // The clock needs 360 s of game time in all, so a limit of 400 leaves room without hiding a
    // clock that never stops.
    ASSERT_TRUE(h.RunUntil([&] { return !timer().IsRunning(); }, 400));
    // Back to normal speed before the result is raised; at 30 times, a single frame would cover
    // half a second of its waits.
    Time::SetTimeScale(1);
    EXPECT_EQ(ui().timerText->text, "06 : 00") << "the label keeps the end";
  }
  if (c.pauseAfterEnd) {
    PauseFor(1);
    // Resuming restarts the ended clock from zero, yet the finish time expected below is still
    // 360: the end once reached must not be lost to the restart.
    EXPECT_TRUE(timer().IsRunning()) << "a clock that had ended starts again";
    EXPECT_EQ(ui().timerText->text, "00 : 00");
  }
  // Any place qualifies when the qualifying place is the last, none when it is 0.
  race().qualifyPosition = c.qualified ? race().totalPos : 0;
  level().winAction.Raise();
  // An unqualified win calls the board only after the extra fail wait, so it needs the longer run.
  h.RunSeconds(UiManager::QualifyWait + (c.qualified ? 0.05 : UiManager::FailWait + 0.1));
  ASSERT_EQ(board->calls.size(), 1u);
  EXPECT_FLOAT_EQ(board->calls[0].second, c.finishTime);
  // A hidden line counts as empty, so leftover text on an inactive object does not fail a case
  // without a reason.
  EXPECT_EQ(ui().loseInfoText->object()->IsActiveSelf() ? ui().loseInfoText->text : "", c.reason ? c.reason : "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FinishTimeTest,
    ::testing::Values(
        // 9.5 s, the pause, then the 2.25 s the win waits: 11 s, not the 2 s since the resume.
        ClockCase{"PausedBeforeTheWin", true, false, false, true, 11, nullptr},
        ClockCase{"WonAfterTheEnd", false, true, false, true, 360, nullptr},
        ClockCase{"UnqualifiedAfterTheEnd", false, true, false, false, 360, "Eliminated!"},
        ClockCase{"PausedAfterTheEnd", false, true, true, true, 360, nullptr}),
    [](const ::testing::TestParamInfo<ClockCase>& info) { return std::string(info.param.name); });

// The progress panel of a qualified win, with features on scenes 3, 5 and 7: it shows
// while a feature is ahead, with the highlight on a full bar; past the last feature there
// is nothing to show.
struct ProgressPanelCase {
  const char* name;
  int scene;
  bool shown;
  // Neither this nor the fill is compared when the panel is hidden, so the last case carries
  // filler values.
  const char* count;
  float fill;
  bool highlight;
};

class ProgressPanelTest : public ResultSequenceTest, public ::testing::WithParamInterface<ProgressPanelCase> {};

TEST_P(ProgressPanelTest, ShowsWhileAFeatureIsAhead) {
  const ProgressPanelCase& c = GetParam();
  // The list is swapped in after the managers exist but before the start steps, so the screen
  // starts with these three features and not with the shipped ones.
  LoadLevel(c.scene, [] {
    NewFeatureManager::instance()->featureLevels = {{3, Sprite::BuiltIn("circle"), "dead cells"},
                                                    {5, Sprite::BuiltIn("pill"), "linked floors"},
                                                    {7, Sprite::BuiltIn("rounded"), "chargers"}};
  });
  // With the limit at the last place any position qualifies, which keeps the race out of this
  // test.
  race().qualifyPosition = race().totalPos;
  level().winAction.Raise();
  // Covers the qualifying wait, the pause before filling and the fill itself. The highlight waits
  // for a full bar, so checking earlier would miss it.
  h.RunSeconds(UiManager::QualifyWait + UiManager::FillWait + UiManager::FillDuration + 0.1);
  ASSERT_TRUE(Shows("Result Panel/Card/Next"));
  EXPECT_EQ(Shows("Result Panel/Card/New Feature"), c.shown);
  EXPECT_EQ(Shows("Result Panel/Card/New Feature/Bar/Highlight"), c.highlight);
  if (!c.shown) return;
  EXPECT_EQ(ui().progressText->text, c.count);
  EXPECT_NEAR(ui().fillImage->fillAmount, c.fill, 1e-5);
}

// The bar and the count are different ratios: scene 1 reads 1/2 but fills a third. Both restart
// after a feature, so scene 6, between the features on 5 and 7, reads 2/2 with a full bar just as
// scene 2 does before the first. Scene 8 lies beyond the last feature and has no panel.
INSTANTIATE_TEST_SUITE_P(Cases, ProgressPanelTest,
                         ::testing::Values(ProgressPanelCase{"FirstLevel", 1, true, "1/2", 1.0f / 3, false},
                                           ProgressPanelCase{"JustBeforeTheFirstFeature", 2, true, "2/2", 1, true},
                                           ProgressPanelCase{"JustBeforeTheLastFeature", 6, true, "2/2", 1, true},
                                           ProgressPanelCase{"PastTheLastFeature", 8, false, "", 1, false}),
                         [](const ::testing::TestParamInfo<ProgressPanelCase>& info) { return std::string(info.param.name); });

// No time is stepped here, so only what a raise does immediately is counted. A second raise is not
// swallowed by the sequence already under way.
TEST_F(ResultSequenceTest, EachRaiseStartsItsOwnSequence) {
  level().failAction.Raise();
  level().failAction.Raise();
  EXPECT_EQ(h.log().Count("Failed"), 2);
  EXPECT_EQ(Events(MissionEventKind::Failed), 2);
  level().winAction.Raise();
  level().winAction.Raise();
  EXPECT_EQ(h.log().Count("win"), 2);
  EXPECT_EQ(Events(MissionEventKind::Completed), 2);
}

TEST_F(ResultSequenceTest, ADisabledScreenAnswersNeitherEnd) {
  ui().SetEnabled(false);
  level().winAction.Raise();
  level().failAction.Raise();
  // Longer than the qualifying and fail waits together, so a delayed reaction would show up too.
  h.RunSeconds(4);
  EXPECT_FALSE(h.log().Contains("win"));
  EXPECT_FALSE(h.log().Contains("Failed"));
  EXPECT_TRUE(Analytics::Sent().empty());
}

TEST_F(ResultSequenceTest, PausingHoldsTheQualifyingWait) {
  race().playerPos = 1;
  level().winAction.Raise();
  h.RunSeconds(1);
  settings().PauseGame();
  h.RunSeconds(5);
  EXPECT_FALSE(h.log().Contains("Player Qualified : True"));
  settings().ResumeGame();
  // Without the pause this makes 2.2 s of waiting, just short of 2.25, and the next 0.1 s crosses
  // it. Had the 5 s of pause counted, the line would already be in the log.
  h.RunSeconds(1.2);
  EXPECT_FALSE(h.log().Contains("Player Qualified : True"));
  h.RunSeconds(0.1);
  EXPECT_TRUE(h.log().Contains("Player Qualified : True"));
}

TEST_F(ResultSequenceTest, NextMovesOnAfterAHapticOnlyWhenVibrationIsOn) {
  for (bool vibration : {true, false}) {
    SCOPED_TRACE(vibration ? "vibration on" : "vibration off");
    LoadLevel();
    settings().vibrationToggle->SetIsOn(vibration);
    // Emptied after the toggle is set, so only what NextLevel itself triggers is checked.
    Haptics::ClearPlayed();
    h.log().Clear();
    // Read on each pass, so the checks ask for one level more than before and do not depend on
    // where the counter stands.
    const int levelNo = GameManager::instance()->levelNo;
    ui().NextLevel();
    EXPECT_EQ(h.log().Contains("vibrate"), vibration);
    EXPECT_EQ(Haptics::Played(), vibration ? std::vector<HapticType>{HapticType::LightImpact} : std::vector<HapticType>{});
    h.RunSeconds(GameManager::NextSceneDelay + 0.05);
    EXPECT_EQ(GameManager::instance()->levelNo, levelNo + 1);
    EXPECT_EQ(h.scenes().activeBuildIndex(), GameManager::LevelSceneIndex(levelNo + 1, h.scenes().sceneCountInBuildSettings()));
  }
}

TEST_F(ResultSequenceTest, RetryRefillsAnEmptyStockFromTheThirdAttempt) {
  struct Case {
    int attemptNo;
    std::optional<int> stock;  // none: never stored
    int after;
  };
  // Attempt 2 leaves an empty stock at 0, while attempts 3 and 7 raise it to 1. A stock of 2 is
  // kept as it is. A stock never stored counts as empty on attempt 3, but on attempt 1 nothing is
  // written, so the read returns its default of -1.
  for (const Case c : {Case{2, 0, 0}, Case{3, 0, 1}, Case{3, 2, 2}, Case{7, 0, 1}, Case{3, std::nullopt, 1},
                       Case{1, std::nullopt, -1}}) {
    SCOPED_TRACE(::testing::Message() << "attempt " << c.attemptNo << ", stock " << c.stock.value_or(-1));
    LoadLevel(3);
    // Removes what the previous case stored; a case without a stock needs the key to be truly
    // absent.
    Prefs::DeleteKey(UiManager::ExtraHolderKey);
    if (c.stock) Prefs::SetInt(UiManager::ExtraHolderKey, *c.stock);
    GameManager::instance()->attemptNo = c.attemptNo;
    // Time is stopped first to show that RetryLevel sets the scale back to 1 itself. The reloaded
    // level would otherwise start frozen.
    Time::SetTimeScale(0);
    ui().RetryLevel();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(Prefs::GetInt(UiManager::ExtraHolderKey, -1), c.after);
    // Taken after the call but before any step: the reload happens in the frames that follow, so
    // this is still the old screen.
    const UiManager* before = UiManager::instance();
    h.Step(2);
    EXPECT_NE(UiManager::instance(), before) << "the scene was loaded again";
    EXPECT_EQ(h.scenes().activeBuildIndex(), 3);
    EXPECT_EQ(GameManager::instance()->levelNo, 0) << "the level counter is not touched";
  }
}

}  // namespace
}  // namespace cr::test
