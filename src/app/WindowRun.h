// WindowRun: the game in a window. Opens it before the scene loads (a real window where
// there is a display; SDL's offscreen one for --screenshot without a display), puts the
// engine's mixer on the audio device, and runs frames at the target frame rate until
// the window is closed, the asked time has run, or the screenshot is written.
#pragma once

#include <memory>

#include "CommandLine.h"

namespace cr {
class Engine;
}

namespace cr::app {

class WindowRun {
 public:
  // Whether these options open a window (where a window run's log goes: WindowLog).
  static bool WillOpen(const RunOptions& options);

  // Logs why when it does not open: --headless, no display and no screenshot asked for
  // (the game then runs headless), or the window backend failed (failed() is true).
  WindowRun(Engine& engine, const RunOptions& options);
  ~WindowRun();
  WindowRun(const WindowRun&) = delete;
  WindowRun& operator=(const WindowRun&) = delete;

  bool open() const { return state_ != nullptr; }
  bool failed() const { return failed_; }
  // Runs the frame loop; false when the screenshot could not be written or the run
  // ended before its time.
  bool Run();

 private:
  struct State;
  Engine& engine_;
  const RunOptions& options_;
  std::unique_ptr<State> state_;
  bool failed_ = false;
};

}  // namespace cr::app
