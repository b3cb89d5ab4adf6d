// The frame-rate overlay's readings: a steady rate, the slow median, other time scales,
// the pause, a reset, and the frame on which an interval ends.
#include "platform/loop/Time.h"
#include "platform/scene/World.h"
#include "platform/ui/Text.h"
#include "shell/FPSDisplay.h"
#include "shell/FPSOverlay.h"
#include "ShellFixture.h"
#include "platform/testing/CaseName.h"

namespace cr::test {
namespace {

// Steps the engine with frames of a known length and compares the display's current rate, average,
// median and label with values worked out by hand. Make boots at the given frame length and puts
// the label and the display on one object. A reading is taken when half a second of scaled time is
// used up, so most tests stop one frame short of that point, check that nothing has changed, and
// then step once more.
class FPSDisplayTest : public ShellTest {
 protected:
  FPSDisplay& Make(double fixedDt, bool withText = true) {
    Boot("", fixedDt);
    Object* o = h().world().NewObject("FPS");
    if (withText) text_ = o->AddComponent<Text>();
    return *o->AddComponent<FPSDisplay>();
  }
  Text* text_ = nullptr;
};

TEST_F(FPSDisplayTest, SteadySixtyFramesPerSecond) {
  struct Reading {
    float average, median;
    const char* rateText;
    const char* medianText;
  };
  // At a steady 60 the average moves a tenth of the way each interval: 6, then 6 + 54 / 10 = 11.4.
  // The median rises by a twentieth of the average: 0.3, then 0.3 + 0.57 = 0.87. The milliseconds
  // are 1000 over the rate, as in 1000 / 0.87 = 1149.4.
  const Reading readings[] = {
      {6.0f, 0.3f, "60.00 FPS (16.7 ms)", "0.30 FPS (3333.3 ms)"},
      {11.4f, 0.87f, "60.00 FPS (16.7 ms)", "0.87 FPS (1149.4 ms)"},
  };
  for (bool showMedian : {false, true}) {
    SCOPED_TRACE(showMedian ? "median shown" : "rate shown");
    // Each pass needs a new display, because the average and median depend on all earlier
    // readings.
    FPSDisplay& fps = Make(1.0 / 60);
    fps.showMedian = showMedian;
    for (const Reading& r : readings) {
      h().Step(31);  // 30 frames of 1/60 s fill the half second, give or take a rounding
      EXPECT_NEAR(fps.CurrentFPS(), 60.0f, 1e-3f);
      EXPECT_NEAR(fps.FPSAverage(), r.average, 1e-4f);
      EXPECT_NEAR(fps.FPSMedian(), r.median, 1e-4f);
      EXPECT_EQ(text_->text, showMedian ? r.medianText : r.rateText);
    }
  }
}

// Frames of 1/64 s are exact in binary, so the half second ends on frame 32 exactly.
TEST_F(FPSDisplayTest, AnIntervalEndsOnTheFrameItsTimeIsUsedUp) {
  FPSDisplay& fps = Make(1.0 / 64);
  h().Step(31);
  EXPECT_EQ(fps.CurrentFPS(), 0.0f);
  EXPECT_EQ(text_->text, "");
  h().Step();
  EXPECT_FLOAT_EQ(fps.CurrentFPS(), 64.0f);
  EXPECT_EQ(text_->text, "64.00 FPS (15.6 ms)");
}

struct OtherTimeScalesCase {
  const char* name;
  float scale;
  // Half a second of scaled time over scale / 64 per frame: 0.5 / (2 / 64) = 16 frames, and 0.5 /
  // (0.5 / 64) = 64.
  int framesPerInterval;
};

class OtherTimeScales : public FPSDisplayTest, public ::testing::WithParamInterface<OtherTimeScalesCase> {};

TEST_P(OtherTimeScales, ReadRealFramesPerSecond) {
  const OtherTimeScalesCase& c = GetParam();
  FPSDisplay& fps = Make(1.0 / 64);
  Time::SetTimeScale(c.scale);
  h().Step(c.framesPerInterval - 1);
  EXPECT_EQ(fps.CurrentFPS(), 0.0f);
  h().Step();
  EXPECT_FLOAT_EQ(fps.CurrentFPS(), 64.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, OtherTimeScales, ::testing::Values(OtherTimeScalesCase{"double speed", 2.0f, 16}, OtherTimeScalesCase{"half speed", 0.5f, 64}), test::NameOfCase());

TEST_F(FPSDisplayTest, ThePauseHoldsTheInterval) {
  FPSDisplay& fps = Make(1.0 / 64);
  h().Step(16);
  Time::SetTimeScale(0);
  // More than three real seconds, so an interval run on real time would have ended here.
  h().Step(200);
  EXPECT_EQ(fps.CurrentFPS(), 0.0f);
  Time::SetTimeScale(1);
  h().Step(15);
  EXPECT_EQ(fps.CurrentFPS(), 0.0f);
  h().Step();
  EXPECT_FLOAT_EQ(fps.CurrentFPS(), 64.0f) << "paused frames are left out of the reading";
  // A tenth of 64, the value after exactly one reading.
  EXPECT_FLOAT_EQ(fps.FPSAverage(), 6.4f);
}

TEST_F(FPSDisplayTest, ResetStartsTheAverageAndMedianAgain) {
  FPSDisplay& fps = Make(1.0 / 64);
  h().Step(64);
  // Ten frames into the third interval, which leaves 22 of its 32.
  h().Step(10);
  fps.ResetMedianAndAverage();
  EXPECT_EQ(fps.FPSAverage(), 0.0f);
  EXPECT_EQ(fps.FPSMedian(), 0.0f);
  EXPECT_FLOAT_EQ(fps.CurrentFPS(), 64.0f);
  h().Step(22);  // the interval running at the reset ends as usual
  EXPECT_FLOAT_EQ(fps.FPSAverage(), 6.4f);
  EXPECT_FLOAT_EQ(fps.FPSMedian(), 0.32f);
}

TEST_F(FPSDisplayTest, SetsTheTargetFrameRateAndNeedsALabel) {
  Boot();
  // Set to another value first, so the 60 below can only come from the display.
  Time::SetTargetFrameRate(30);
  h().world().NewObject("Bare")->AddComponent<FPSDisplay>();
  EXPECT_EQ(Time::targetFrameRate(), 60);
  h().Step();
  EXPECT_TRUE(h().log().Contains("FPSDisplay on \"Bare\" has no Text on its object to write to"));
  // Long enough to pass the end of an interval, where the label would be written.
  h().Step(40);  // and keeps measuring without one
}

TEST_F(FPSDisplayTest, TheOverlayOfTheCommandLineStaysAcrossSceneLoads) {
  Boot();
  ASSERT_NE(ShowFPSOverlay(), nullptr);
  ASSERT_TRUE(h().LoadScene("scenes/level_placeholder.scene.json"));
  h().Step(31);
  Object* label = h().Find("FPS Overlay/Backdrop/FPS");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetComponent<Text>()->text, "60.00 FPS (16.7 ms)");
}

}  // namespace
}  // namespace cr::test
