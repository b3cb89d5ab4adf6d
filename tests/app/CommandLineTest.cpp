// The game's command line: what each flag sets, and the one-line reason for each kind of
// bad input (the program prints it with the usage and exits with status 2).
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace cr::app {
namespace {

using Args = std::vector<std::string>;

// Covers accepted input in three steps: one long line that sets many flags at once, an empty line
// for the defaults, then short lines at the edges of what is allowed. Each call returns its own
// RunOptions, so a value from the first line must not show up in the later ones.
TEST(CommandLine, TheHeadlessInterface) {
  // The run length is given by --seconds alone, since --seconds with --frames is refused, and
  // --screenshot is absent because it is refused with --headless. --headless and --fps take no
  // value, so --fps can end the line.
  const RunOptions o = ParseCommandLine({"--headless", "--seconds", "2.5", "--fixed-dt", "0.0166667", "--seed", "42",
                                         "--data-dir", "d", "--assets", "a", "--scene", "scenes/x.scene.json",
                                         "--script", "s.script", "--dump", "out.json", "--level", "7", "--fps"});
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.seconds, 2.5);
  // A length in seconds is not turned into a frame count, though 2.5 s at this step would be about
  // 150 frames.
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
  // Nothing given must read as false for each of these five; a failure here does not tell which
  // one was set.
  EXPECT_FALSE(plain.headless || plain.seconds || plain.frames || plain.level || plain.fps);
  EXPECT_EQ(ParseCommandLine({"--frames", "120"}).frames, 120);
  // Zero is a real level, while --frames 0 is refused in the table below.
  EXPECT_EQ(ParseCommandLine({"--level", "0"}).level, 0) << "the first level";
  EXPECT_EQ(ParseCommandLine({"--seed", "0"}).seed, 0ul);
  EXPECT_EQ(ParseCommandLine({"--fixed-dt", "0.0001"}).fixedDt, 1e-4) << "the shortest frame";
  // The end of the run is inclusive: 5 in a 5 s run passes, 10 in a 5 s run is refused below.
  EXPECT_EQ(ParseCommandLine({"--screenshot", "a.png", "--at", "5", "--seconds", "5"}).screenshotAt, 5)
      << "the last frame of the run";
  // The sides differ, so a swap of width and height would fail here.
  const RunOptions window = ParseCommandLine({"--window", "720x1280"});
  EXPECT_EQ(window.windowWidth, 720);
  EXPECT_EQ(window.windowHeight, 1280);
}

// Each row must make the parser throw std::invalid_argument. An exception of another type is not
// caught here and would end the test before the remaining rows ran.
TEST(CommandLine, BadInputNamesTheFlagAndTheValue) {
  struct Case {
    Args args;
    // Matched as a part of the message, so a row may stop early: "--frames needs a whole number
    // from 1 to" leaves the upper limit unchecked.
    std::string reason;
  };
  // The rows pin limits as well as wording. For --level, 2147483646 is the largest value, so
  // 2147483647 is refused by one. For --window each side is checked as its own number: "720x" has
  // an empty height, hence got "". The end of a run counted in frames is frames times the step: 60
  // frames at 0.01 s end at 0.6 s, and 60 at the default step end at 1 s.
  const Case cases[] = {
      {{"--no-such-flag"}, "unknown option \"--no-such-flag\""},
      {{"headless"}, "unknown option \"headless\""},
      {{"--seconds"}, "--seconds needs a value"},
      {{"--seconds", "soon"}, "--seconds needs a positive number, got \"soon\""},
      {{"--seconds", "0"}, "--seconds needs a positive number, got \"0\""},
      {{"--seconds", "-1"}, "--seconds needs a positive number"},
      {{"--seconds", "2s"}, "--seconds needs a positive number, got \"2s\""},
      {{"--seconds", "inf"}, "--seconds needs a positive number, got \"inf\""},
      {{"--seconds", "nan"}, "--seconds needs a positive number, got \"nan\""},
      {{"--fixed-dt", "inf"}, "--fixed-dt needs a positive number, got \"inf\""},
      {{"--fixed-dt", "0"}, "--fixed-dt needs a positive number"},
      {{"--frames", "0"}, "--frames needs a whole number from 1 to"},
      {{"--frames", "1.5"}, "--frames needs a whole number from 1 to"},
      {{"--frames", "99999999999"}, "--frames needs a whole number from 1 to"},
      {{"--seed", "-3"}, "--seed needs a whole number of at least 0, got \"-3\""},
      {{"--seed", "x"}, "--seed needs a whole number of at least 0, got \"x\""},
      {{"--level", "-1"}, "--level needs a whole number from 0 to 2147483646, got \"-1\""},
      {{"--level", "2147483647"}, "--level needs a whole number from 0 to 2147483646"},
      {{"--level", "99999999999"}, "--level needs a whole number from 0 to 2147483646"},
      {{"--level", ""}, "--level needs a whole number"},
      {{"--window", "720"}, "--window needs WIDTHxHEIGHT, got \"720\""},
      {{"--window", "10x10"}, "--window needs a whole number from 64 to 16384, got \"10\""},
      {{"--window", "720x"}, "--window needs a whole number from 64 to 16384, got \"\""},
      {{"--at", "-1"}, "--at needs a non-negative number, got \"-1\""},
      {{"--seconds", "1", "--frames", "2"}, "--seconds and --frames cannot be used together"},
      // Numbers are plain decimals within sane bounds: a frame of 1e-300 s never ends a run.
      {{"--seconds", "0x10"}, "--seconds needs a positive number, got \"0x10\""},
      {{"--seconds", " 5"}, "--seconds needs a positive number, got \" 5\""},
      {{"--seconds", "1e300"}, "--seconds needs a number from 0 to 1000000, got \"1e300\""},
      {{"--frames", "0x10"}, "--frames needs a whole number from 1 to"},
      {{"--fixed-dt", "1e-300"}, "--fixed-dt needs a number from 0.0001 to 1, got \"1e-300\""},
      {{"--fixed-dt", "1e-9"}, "--fixed-dt needs a number from 0.0001 to 1, got \"1e-9\""},
      {{"--fixed-dt", "30"}, "--fixed-dt needs a number from 0.0001 to 1, got \"30\""},
      // An empty name would quietly mean the default, or nothing at all.
      {{"--screenshot", ""}, "--screenshot needs a name, got \"\""},
      {{"--data-dir", ""}, "--data-dir needs a name, got \"\""},
      {{"--assets", ""}, "--assets needs a name"},
      {{"--scene", ""}, "--scene needs a name"},
      {{"--script", ""}, "--script needs a name"},
      {{"--dump", ""}, "--dump needs a name"},
      // A picture that could never be taken.
      {{"--screenshot", "a.png", "--at", "10", "--seconds", "5"},
       "--at 10 is after the end of the run at 5 s, so no picture would be taken"},
      {{"--screenshot", "a.png", "--at", "3", "--frames", "60"}, "--at 3 is after the end of the run at 1 s"},
      {{"--screenshot", "a.png", "--at", "3", "--frames", "60", "--fixed-dt", "0.01"},
       "--at 3 is after the end of the run at 0.6 s"},
      {{"--headless", "--screenshot", "a.png"}, "--screenshot draws in a window, so it cannot be used with --headless"},
      {{"--at", "2"}, "--at needs --screenshot FILE"},
  };
  for (const Case& c : cases) {
    // All rows fail at the same source lines, so the trace adds the row's arguments to the failure
    // message.
    SCOPED_TRACE(::testing::PrintToString(c.args));
    try {
      ParseCommandLine(c.args);
      // Reached only when nothing was thrown. The failure is not fatal, so the rows after it still
      // run.
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace cr::app
