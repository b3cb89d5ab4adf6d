// The game's command line: parsed into RunOptions, with a usage text for bad input.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace cr::app {

// A frame of a fixed length: from a tenth of a millisecond (shorter ones would take days
// to run a level, and below some length the clock would stop moving) to a second.
inline constexpr double MinFixedDt = 1e-4;
inline constexpr double MaxFixedDt = 1;
// --seconds and --at: about eleven and a half days.
inline constexpr double MaxRunSeconds = 1e6;
// The frame time of a screenshot run without --fixed-dt.
inline constexpr double ScreenshotFrameTime = 1.0 / 60;

struct RunOptions {
  bool headless = false;
  std::optional<double> seconds;
  std::optional<long> frames;
  double fixedDt = 0;  // 0: 1/60 s headless, real time in a window
  std::optional<unsigned long> seed;
  std::string dataDir;
  std::string assetsDir;
  std::string scene;
  std::string script;
  std::string dump;
  std::optional<int> level;
  bool fps = false;
  int windowWidth = 540;
  int windowHeight = 960;
  bool mute = false;
  std::string screenshot;
  double screenshotAt = 0;
  bool help = false;
};

// Throws std::invalid_argument with a one-line reason for an unknown flag, a bad value, or
// flags that cannot go together (a screenshot that could never be taken).
RunOptions ParseCommandLine(const std::vector<std::string>& args);
const char* UsageText();

}  // namespace cr::app
