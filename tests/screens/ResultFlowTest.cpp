// A level played through the screens, on the shipped scenes: won, the result panel, next
// and on to the next level; lost, the result panel with retry, and the same level again.
#include <algorithm>
#include <string>

#include "ScreensFixture.h"
#include "platform/input/InputScript.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/RectTransform.h"
#include "screens/NewFeatureManager.h"

namespace cr::test {
namespace {

// Plays whole levels through the headless harness: a test boots the game or loads a scene, replays
// a script of taps with Play, waits for the result panel and, where the flow goes on, presses its
// button. The outcome is read back from the HUD objects, the log, the sent mission events and the
// level counter, both in memory and in Prefs. Order matters within a test: a stored counter has to
// be set before Boot, and a script is played once its level is up, because its times count from
// the call to Play.
class ResultFlowTest : public ScreensTest {
 protected:
  // Taps the stacks of a shipped playthrough script at its times, counted from now.
  void Play(const std::string& script) {
    const InputScript s = InputScript::LoadFile(std::string(CELLRALLY_ASSETS_DIR) + "/scripts/" + script);
    // Each step is timed from this one start, so frames spent on one tap do not push the later
    // ones back. A step at 3 s waits for start + 3, with a limit of 4 s.
    const double start = Time::unscaledTime();
    for (const InputStep& step : s.steps) {
      h.RunUntil([&] { return Time::unscaledTime() >= start + step.at; }, step.at + 1);
      // A fatal assertion leaves only this helper: the remaining taps are skipped, but the calling
      // test carries on to its own wait for the panel.
      ASSERT_TRUE(h.TapObject(step.path)) << s.Where(step);
    }
  }
};

TEST_F(ResultFlowTest, EveryLevelSceneLoadsItsScreensCleanly) {
  h.LoadBuildList();
  // Index 0 is the boot scene, so the levels begin at 1.
  for (int index = 1; index < h.scenes().sceneCountInBuildSettings(); ++index) {
    SCOPED_TRACE(h.scenes().buildList()[size_t(index)]);
    // Cleared for each scene, so an error is reported under the scene that logged it.
    h.log().Clear();
    ASSERT_TRUE(h.LoadBuildScene(index));
    h.RunSeconds(3.0);
    EXPECT_EQ(h.log().Errors(), std::vector<std::string>{});
    EXPECT_TRUE(level().IsInputOn()) << "taps work once any start pop-up has closed";
    EXPECT_EQ(ui().bestTimeText->text, UiManager::BestTimeText(level().bestTime));
    // The scenes are loaded directly and the level counter does not advance, so the label is the
    // same on each of them.
    EXPECT_EQ(ui().levelText->text, "race 1");
    EXPECT_TRUE(Shows("In Game"));
    EXPECT_FALSE(Shows("Result Panel"));
    EXPECT_FALSE(Shows("Pause Panel"));
    EXPECT_EQ(SortingOrder(), UiManager::BackSortingOrder);
  }
}

TEST_F(ResultFlowTest, AWonLevelShowsTheResultPanelAndNextLoadsTheNextLevel) {
  Boot();
  Play("level_01_win.script");
  ASSERT_TRUE(h.RunUntil([&] { return Shows("Result Panel"); }, 20));
  EXPECT_TRUE(h.log().Contains("Player Qualified : True"));
  EXPECT_EQ(Events(MissionEventKind::Completed), 1);
  EXPECT_EQ(Events(MissionEventKind::Failed), 0);
  EXPECT_FALSE(Shows("In Game"));
  EXPECT_TRUE(Shows("Result Panel/Card/Next"));
  EXPECT_FALSE(Shows("Result Panel/Card/Retry"));
  EXPECT_FALSE(Shows("Result Panel/Card/Lose Info"));
  EXPECT_EQ(SortingOrder(), UiManager::FrontSortingOrder);
  EXPECT_TRUE(ui().audioSource->isPlaying()) << "the result sound";
  // Gives the bar time to finish filling, so the amount read next is the final one and not a point
  // on the way.
  h.RunSeconds(1.6);
  // Level 1 of a cycle whose first feature comes on scene 3: a third of the way there.
  EXPECT_FLOAT_EQ(ui().fillImage->fillAmount, 1.0f / 3) << "progress toward the first feature";
  EXPECT_FALSE(Shows("Result Panel/Card/New Feature/Bar/Highlight")) << "the highlight waits for a full bar";

  ASSERT_TRUE(h.Press(Hud + "Result Panel/Card/Next"));
  h.RunSeconds(0.4);
  EXPECT_EQ(h.scenes().activeBuildIndex(), 1) << "the next level waits half a second";
  h.RunSeconds(0.3);
  EXPECT_EQ(h.scenes().activeBuildIndex(), 2);
  // The counter starts at 0, so after one win it is 1 while the scene index and the label are both
  // 2. The stored copy must match, since the next boot picks its level from it.
  EXPECT_EQ(GameManager::instance()->levelNo, 1);
  EXPECT_EQ(Prefs::GetInt(GameManager::LevelNoKey), 1);
  EXPECT_EQ(ui().levelText->text, "race 2");
  EXPECT_TRUE(Shows("In Game"));
  EXPECT_FALSE(Shows("Result Panel"));
  EXPECT_TRUE(level().IsInputOn());
}

// Level 2 is the last before the first feature (scene 3): the result panel shows the
// feature's picture, a full bar and the count 2/2 between the board and the buttons, and
// the highlight plays on the bar, never over the board.
TEST_F(ResultFlowTest, AWonLevelShowsTheProgressTowardTheNextFeature) {
  // Has to be stored before Boot, which loads the level the counter names: 1 leads to scene 2.
  Prefs::SetInt(GameManager::LevelNoKey, 1);
  Boot();
  ASSERT_EQ(h.scenes().activeBuildIndex(), 2);
  Play("level_02_win.script");
  ASSERT_TRUE(h.RunUntil([&] { return Shows("Result Panel/Card/Next"); }, 20));
  const std::string panel = "Result Panel/Card/New Feature";
  EXPECT_TRUE(Shows(panel));
  EXPECT_TRUE(Shows(panel + "/Unlockable"));
  EXPECT_TRUE(Shows(panel + "/Bar"));
  EXPECT_TRUE(Shows(panel + "/Progress"));
  EXPECT_EQ(ui().progressText->text, "2/2");
  const NewFeatureManager& features = *NewFeatureManager::instance();
  ASSERT_FALSE(features.featureLevels.empty());
  ASSERT_EQ(features.featureLevels[0].featureLevelCount, 3);
  EXPECT_EQ(ui().unlockableImage->sprite, features.featureLevels[0].featureSprite);

  // Screen rectangles put objects with different parents into one space, so their edges can be
  // compared directly. Y grows upward here: a lower object has the smaller values.
  auto rect = [&](const std::string& path) { return h.Find(Hud + path)->GetComponent<RectTransform>()->GetScreenRect(); };
  const UiRect progress = rect(panel);
  const UiRect board = rect("Result Panel/Card/Leaderboard");
  const UiRect next = rect("Result Panel/Card/Next");
  const UiRect card = rect("Result Panel/Card");
  EXPECT_GE(board.min.y, progress.max.y) << "the progress sits below the board";
  EXPECT_GE(progress.min.y, next.max.y) << "and above the buttons";
  // The far corner is tested one unit inside, so a panel flush with the card's edge still counts
  // as contained.
  EXPECT_TRUE(card.Contains(progress.min) && card.Contains(progress.max - Vec2(1)));

  // Each particle where the canvas draws it: about the centre of the effect's rect.
  ASSERT_TRUE(h.RunUntil([&] { return Shows(panel + "/Bar/Highlight"); }, 2));
  const UiParticleEffect& effect = *ui().highlightParticle;
  const RectTransform& at = *effect.GetComponent<RectTransform>();
  int seen = 0;
  for (int frame = 0; frame < 90; ++frame) {
    for (const Particle& p : effect.particles()) {
      // Particles live in world units, so the distance from the effect's origin is scaled to
      // pixels before it is added to the rectangle's centre.
      const Vec2 offset = Vec2(p.position - effect.transform().position()) * at.PixelsPerUnit().x;
      const Vec2 point = at.GetScreenRect().center() + offset;
      EXPECT_TRUE(progress.Contains(point)) << "frame " << frame << " at " << point.x << ", " << point.y;
      EXPECT_FALSE(board.Contains(point));
      ++seen;
    }
    h.Step();
  }
  // Without this count the loop would also pass if no particle had ever been drawn.
  EXPECT_GT(seen, 0) << "the highlight played";
  EXPECT_FLOAT_EQ(ui().fillImage->fillAmount, 1);
}

TEST_F(ResultFlowTest, ALostLevelShowsRetryWhichPlaysTheSameLevelAgain) {
  Boot();
  Play("level_01_fail.script");
  ASSERT_TRUE(h.RunUntil([&] { return Shows("Result Panel"); }, 20));
  EXPECT_EQ(Events(MissionEventKind::Failed), 1);
  EXPECT_EQ(Events(MissionEventKind::Completed), 0);
  EXPECT_FALSE(level().IsInputOn());
  EXPECT_FALSE(Shows("In Game"));
  EXPECT_FALSE(Shows("Result Panel/Card/Next"));
  EXPECT_TRUE(Shows("Result Panel/Card/Retry"));
  EXPECT_TRUE(Shows("Result Panel/Card/Lose Info"));
  EXPECT_EQ(ui().loseInfoText->text, "You are out of space!");
  EXPECT_EQ(std::count(h.Sounds().begin(), h.Sounds().end(), "Fail"), 1);

  ASSERT_TRUE(h.Press(Hud + "Result Panel/Card/Retry"));
  h.Step(2);
  EXPECT_EQ(h.scenes().activeBuildIndex(), 1);
  EXPECT_EQ(GameManager::instance()->levelNo, 0);
  // The first try counts as attempt 1, so one retry gives 2, while the level counter above stays
  // at 0.
  EXPECT_EQ(GameManager::instance()->attemptNo, 2);
  EXPECT_FALSE(Shows("Result Panel"));
  EXPECT_TRUE(level().IsInputOn());
  // The same script fits the reloaded level because Play takes a new start time on each call.
  Play("level_01_win.script");
  EXPECT_TRUE(h.RunUntil([&] { return Shows("Result Panel/Card/Next"); }, 20)) << "the replay can be won";
}

}  // namespace
}  // namespace cr::test
