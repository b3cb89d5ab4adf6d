// The game's command line: what each flag sets, and the one-line reason for each kind of
// bad input (the program prints it with the usage and exits with status 2).
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "platform/testing/CaseName.h"

namespace cr::app {
namespace {

using Args = std::vector<std::string>;

TEST(CommandLine, TheHeadlessInterface) {
  const RunOptions o = ParseCommandLine({"--headless", "--seconds", "2.5", "--fixed-dt", "0.0166667", "--seed", "42",
                                         "--data-dir", "d", "--assets", "a", "--scene", "scenes/x.scene.json",
                                         "--script", "s.script", "--dump", "out.json", "--level", "7", "--fps"});
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.seconds, 2.5);
  EXPECT_FALSE(o.frames);
  EXPECT_DOUBLE_EQ(o.fixedDt, 0.0166667);
  EXPECT_EQ(o.seed, 42ul);
  EXPECT_EQ(o.dataDir, "d");
  EXPECT_EQ(o.assetsDir, "a");
  EXPECT_EQ(o.scene, "scenes/x.scene.json");
  EXPECT_EQ(o.script, "s.script");
  EXPECT_EQ(o.dump, "out.json");
  EXPECT_EQ(o.level, 7);
  EXPECT_TRUE(o.fps);

  const RunOptions plain = ParseCommandLine({});
  EXPECT_FALSE(plain.headless || plain.seconds || plain.frames || plain.level || plain.fps);
  EXPECT_EQ(ParseCommandLine({"--frames", "120"}).frames, 120);
  EXPECT_EQ(ParseCommandLine({"--level", "0"}).level, 0) << "the first level";
  EXPECT_EQ(ParseCommandLine({"--seed", "0"}).seed, 0ul);
  EXPECT_EQ(ParseCommandLine({"--fixed-dt", "0.0001"}).fixedDt, 1e-4) << "the shortest frame";
  EXPECT_EQ(ParseCommandLine({"--screenshot", "a.png", "--at", "5", "--seconds", "5"}).screenshotAt, 5)
      << "the last frame of the run";
  const RunOptions window = ParseCommandLine({"--window", "720x1280"});
  EXPECT_EQ(window.windowWidth, 720);
  EXPECT_EQ(window.windowHeight, 1280);
}

struct BadCommandLinesCase {
  const char* name;
  Args args;
  std::string reason;
};

class BadCommandLines : public ::testing::TestWithParam<BadCommandLinesCase> {};

TEST_P(BadCommandLines, NameTheFlagAndTheValue) {
  const BadCommandLinesCase& c = GetParam();
  try {
    ParseCommandLine(c.args);
    ADD_FAILURE() << "accepted";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
  }
}

const BadCommandLinesCase kBadCommandLinesCases[] = {
    {"unknown flag", {"--no-such-flag"}, "unknown option \"--no-such-flag\""},
    {"flag without dashes", {"headless"}, "unknown option \"headless\""},
    {"seconds without a value", {"--seconds"}, "--seconds needs a value"},
    {"seconds as a word", {"--seconds", "soon"}, "--seconds needs a positive number, got \"soon\""},
    {"zero seconds", {"--seconds", "0"}, "--seconds needs a positive number, got \"0\""},
    {"negative seconds", {"--seconds", "-1"}, "--seconds needs a positive number"},
    {"seconds with a unit", {"--seconds", "2s"}, "--seconds needs a positive number, got \"2s\""},
    {"infinite seconds", {"--seconds", "inf"}, "--seconds needs a positive number, got \"inf\""},
    {"seconds not a number", {"--seconds", "nan"}, "--seconds needs a positive number, got \"nan\""},
    {"infinite frame time", {"--fixed-dt", "inf"}, "--fixed-dt needs a positive number, got \"inf\""},
    {"zero frame time", {"--fixed-dt", "0"}, "--fixed-dt needs a positive number"},
    {"zero frames", {"--frames", "0"}, "--frames needs a whole number from 1 to"},
    {"fractional frames", {"--frames", "1.5"}, "--frames needs a whole number from 1 to"},
    {"too many frames", {"--frames", "99999999999"}, "--frames needs a whole number from 1 to"},
    {"negative seed", {"--seed", "-3"}, "--seed needs a whole number of at least 0, got \"-3\""},
    {"seed as a letter", {"--seed", "x"}, "--seed needs a whole number of at least 0, got \"x\""},
    {"negative level", {"--level", "-1"}, "--level needs a whole number from 0 to 2147483646, got \"-1\""},
    {"level at the int limit", {"--level", "2147483647"}, "--level needs a whole number from 0 to 2147483646"},
    {"level beyond int", {"--level", "99999999999"}, "--level needs a whole number from 0 to 2147483646"},
    {"empty level", {"--level", ""}, "--level needs a whole number"},
    {"window without a height", {"--window", "720"}, "--window needs WIDTHxHEIGHT, got \"720\""},
    {"window too small", {"--window", "10x10"}, "--window needs a whole number from 64 to 16384, got \"10\""},
    {"window with an empty height", {"--window", "720x"}, "--window needs a whole number from 64 to 16384, got \"\""},
    {"negative picture time", {"--at", "-1"}, "--at needs a non-negative number, got \"-1\""},
    {"seconds and frames together", {"--seconds", "1", "--frames", "2"}, "--seconds and --frames cannot be used together"},
    // Numbers are plain decimals within sane bounds: a frame of 1e-300 s never ends a run.
    {"hexadecimal seconds", {"--seconds", "0x10"}, "--seconds needs a positive number, got \"0x10\""},
    {"seconds with a leading space", {"--seconds", " 5"}, "--seconds needs a positive number, got \" 5\""},
    {"too many seconds", {"--seconds", "1e300"}, "--seconds needs a number from 0 to 1000000, got \"1e300\""},
    {"hexadecimal frames", {"--frames", "0x10"}, "--frames needs a whole number from 1 to"},
    {"frame time too short", {"--fixed-dt", "1e-300"}, "--fixed-dt needs a number from 0.0001 to 1, got \"1e-300\""},
    {"frame time of a nanosecond", {"--fixed-dt", "1e-9"}, "--fixed-dt needs a number from 0.0001 to 1, got \"1e-9\""},
    {"frame time too long", {"--fixed-dt", "30"}, "--fixed-dt needs a number from 0.0001 to 1, got \"30\""},
    // An empty name would quietly mean the default, or nothing at all.
    {"empty screenshot name", {"--screenshot", ""}, "--screenshot needs a name, got \"\""},
    {"empty data folder", {"--data-dir", ""}, "--data-dir needs a name, got \"\""},
    {"empty assets folder", {"--assets", ""}, "--assets needs a name"},
    {"empty scene", {"--scene", ""}, "--scene needs a name"},
    {"empty script", {"--script", ""}, "--script needs a name"},
    {"empty dump", {"--dump", ""}, "--dump needs a name"},
    // A picture that could never be taken.
    {"picture after the end in seconds", {"--screenshot", "a.png", "--at", "10", "--seconds", "5"},
     "--at 10 is after the end of the run at 5 s, so no picture would be taken"},
    {"picture after the end in frames", {"--screenshot", "a.png", "--at", "3", "--frames", "60"}, "--at 3 is after the end of the run at 1 s"},
    {"picture after the end at a set frame time", {"--screenshot", "a.png", "--at", "3", "--frames", "60", "--fixed-dt", "0.01"},
     "--at 3 is after the end of the run at 0.6 s"},
    {"screenshot while headless", {"--headless", "--screenshot", "a.png"}, "--screenshot draws in a window, so it cannot be used with --headless"},
    {"picture time without a screenshot", {"--at", "2"}, "--at needs --screenshot FILE"}
};
INSTANTIATE_TEST_SUITE_P(Cases, BadCommandLines, ::testing::ValuesIn(kBadCommandLinesCases), test::NameOfCase());

}  // namespace
}  // namespace cr::app
