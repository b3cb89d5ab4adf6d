// InputScript: the steps a script file reads into, and errors that name the file and
// the line of what cannot be read.
#include <gtest/gtest.h>

#include "platform/input/InputScript.h"

namespace cr {
namespace {

using Kind = InputStep::Kind;

TEST(InputScriptTest, ReadsEveryKindOfStepSkippingCommentsAndBlankLines) {
  const InputScript s = InputScript::LoadFile(CELLRALLY_TEST_DATA_DIR "/playthrough.txt");
  ASSERT_EQ(s.steps.size(), 6u);
  EXPECT_EQ(s.steps[0].kind, Kind::Tap);
  EXPECT_DOUBLE_EQ(s.steps[0].at, 0.5);
  EXPECT_EQ(s.steps[0].point, Vec2(270, 480));
  EXPECT_EQ(s.steps[0].line, 2);
  EXPECT_EQ(s.steps[1].kind, Kind::TapObject);
  EXPECT_EQ(s.steps[1].path, "Board/Stack 3") << "quotes keep blanks; a trailing comment is dropped";
  EXPECT_EQ(s.steps[1].line, 4);
  EXPECT_EQ(s.steps[2].kind, Kind::Press);
  EXPECT_EQ(s.steps[2].path, "Canvas/Pause");
  EXPECT_EQ(s.steps[3].kind, Kind::SetTimeScale);
  // Each step keeps its time in at, while a time scale step puts its argument in value; here 0,
  // the lowest scale accepted.
  EXPECT_DOUBLE_EQ(s.steps[3].at, 2.25);
  EXPECT_EQ(s.steps[3].value, 0);
  EXPECT_EQ(s.steps[4].kind, Kind::Key);
  EXPECT_EQ(s.steps[4].key, KeyCode::Escape);
  EXPECT_EQ(s.steps[5].kind, Kind::Quit);
  EXPECT_EQ(s.Where(s.steps[5]), CELLRALLY_TEST_DATA_DIR "/playthrough.txt:8");
}

TEST(InputScriptTest, ReadsPointerStepsAndWindowsLineEnds) {
  const InputScript s =
      InputScript::Parse("at 0 down 1 2\r\nat 0.1 move 3.5 4\r\nat 0.2 up -1 4e2\r\n", "drag.txt");
  ASSERT_EQ(s.steps.size(), 3u);
  EXPECT_EQ(s.steps[0].kind, Kind::Down);
  EXPECT_EQ(s.steps[1].kind, Kind::Move);
  EXPECT_EQ(s.steps[1].point, Vec2(3.5f, 4));
  EXPECT_EQ(s.steps[2].kind, Kind::Up);
  EXPECT_EQ(s.steps[2].point, Vec2(-1, 400));
}

TEST(InputScriptTest, ABadLineIsAnErrorNamingTheFileAndTheLine) {
  struct Case {
    const char* text;
    const char* message;  // the whole message expected
  };
  const Case cases[] = {
      {"# ok\n\njump 1 2", "s.txt:3: expected \"at <seconds> <step> ...\", got \"jump 1 2\""},
      {"at 1 fly 2 3",
       "s.txt:1: unknown step \"fly\" (known: tap, tap-object, press, set-timescale, key, down, "
       "move, up, quit)"},
      {"at 1 tap 270", "s.txt:1: tap takes x y, got 1 word(s)"},
      {"at 1 tap 270 480 9", "s.txt:1: tap takes x y, got 3 word(s)"},
      {"at 1 tap 270 abc", "s.txt:1: expected a number for y, got \"abc\""},
      {"at soon tap 1 2", "s.txt:1: expected a number for the time, got \"soon\""},
      {"at -1 tap 1 2", "s.txt:1: the time must not be negative"},
      {"at 1 press \"Canvas/Pause", "s.txt:1: a quote is not closed"},
      {"at 1 press", "s.txt:1: press takes \"Object/Path\", got 0 word(s)"},
      {"at 1 press \"\"", "s.txt:1: press needs an object path"},
      {"at 1 key Enter", "s.txt:1: unknown key \"Enter\""},
      {"at 1 set-timescale -2", "s.txt:1: the time scale must not be negative"},
      {"at 1 set-timescale 1e10", "s.txt:1: the time scale must be at most 100, got 1e10"},
      {"at 1 set-timescale 1e300", "s.txt:1: the time scale must be at most 100, got 1e300"},
      {"at 1 tap 1e300 5", "s.txt:1: the number for x is too large, got \"1e300\""},
      {"at 1 quit now", "s.txt:1: quit takes nothing, got 1 word(s)"},
      {"at 2 tap 1 1\nat 1.5 tap 1 1", "s.txt:2: the time 1.5 comes before the previous step's 2"},
  };
  for (const Case& c : cases) {
    try {
      InputScript::Parse(c.text, "s.txt");
      // Reached when Parse did not throw. It records a failure without leaving the loop, so the
      // remaining cases still run.
      ADD_FAILURE() << "no error for: " << c.text;
    } catch (const InputScriptError& e) {
      EXPECT_EQ(std::string(e.what()), c.message) << c.text;
    }
  }
}

TEST(InputScriptTest, AMissingFileIsAnErrorNamingIt) {
  try {
    InputScript::LoadFile("/nonexistent/run.txt");
    ADD_FAILURE() << "no error";
  } catch (const InputScriptError& e) {
    // No line was read, so the message has no line number; it ends with the system's own reason.
    EXPECT_EQ(std::string(e.what()), "/nonexistent/run.txt: cannot open the input script: No such file or directory");
  }
}

}  // namespace
}  // namespace cr
