// The game's command line: parsed into RunOptions, with a usage text for bad input.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace cr::app {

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

// Throws std::invalid_argument with a one-line reason for an unknown flag or bad value.
RunOptions ParseCommandLine(const std::vector<std::string>& args);
const char* UsageText();

}  // namespace cr::app
