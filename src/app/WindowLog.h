// WindowLog: in a window run, the game's log lines (a line per haptic, per cell) go to
// cellrally.log in the data directory from the start of the run, and the terminal keeps
// the warnings and errors. Headless runs keep every line in the terminal.
#pragma once

#include <memory>

namespace cr {
class LogFile;
}

namespace cr::app {

class WindowLog {
 public:
  static constexpr const char* kFileName = "cellrally.log";

  // Does nothing unless `window`; a file that cannot be written is reported and the
  // log stays in the terminal.
  explicit WindowLog(bool window);
  ~WindowLog();
  WindowLog(const WindowLog&) = delete;
  WindowLog& operator=(const WindowLog&) = delete;

 private:
  std::unique_ptr<LogFile> file_;
};

}  // namespace cr::app
