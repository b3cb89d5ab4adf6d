// Debug log: info, warning and error lines, written plainly to standard error (from a
// chosen level up), and to every sink added (a LogFile, a LogCapture in tests).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace cr {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }
  static void Write(LogLevel level, std::string_view text);

  // Standard error output can be silenced (tests keep their output short), or kept to
  // lines of a level and above (the window keeps its terminal to warnings and errors).
  static void SetEcho(bool echo);
  static void SetEchoLevel(LogLevel lowest);
  static LogLevel echoLevel();
  // "warning: ", "error: " or nothing, as lines are written.
  static const char* Prefix(LogLevel level);
  using Sink = std::function<void(const LogLine&)>;
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
};

// Records every line logged while it lives.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  const std::vector<LogLine>& Lines() const { return lines_; }
  bool Contains(std::string_view text) const;
  int Count(std::string_view text) const;  // lines equal to text
  std::vector<std::string> Texts() const;
  std::vector<std::string> Errors() const;  // the texts of error lines only
  void Clear() { lines_.clear(); }

 private:
  std::vector<LogLine> lines_;
  int sink_;
};

}  // namespace cr
