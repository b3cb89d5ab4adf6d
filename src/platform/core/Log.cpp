/*
 * Write sends a line to standard error if echo is on and the level is high enough, then to the
 * sinks whatever those settings are. Settings and sinks share one state, reached through State.
 * LogCapture is such a sink: it registers itself on construction and leaves by its id on
 * destruction.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <map>

namespace cr {
namespace {
struct LogState {
  bool echo = true;
  LogLevel echoLevel = LogLevel::Info;
  int nextId = 0;
  std::map<int, Log::Sink> sinks;
};
// Built on first use, so static objects of other files can log while they are being constructed.
LogState& State() {
  static LogState s;
  return s;
}
}  // namespace

const char* Log::Prefix(LogLevel l) {
  switch (l) {
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
    default: return "";
  }
}

void Log::Write(LogLevel level, std::string_view text) {
  auto& s = State();
  if (s.echo && level >= s.echoLevel)
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), int(text.size()), text.data());
  if (s.sinks.empty()) return;
  LogLine line{level, std::string(text)};
  // A copy, so a sink may add or remove sinks during the loop; one removed midway still gets this
  // line.
  auto sinks = s.sinks;
  for (auto& [id, sink] : sinks) sink(line);
}

void Log::SetEcho(bool echo) { State().echo = echo; }
void Log::SetEchoLevel(LogLevel lowest) { State().echoLevel = lowest; }
LogLevel Log::echoLevel() { return State().echoLevel; }

int Log::AddSink(Sink sink) {
  auto& s = State();
  s.sinks[++s.nextId] = std::move(sink);
  return s.nextId;
}

void Log::RemoveSink(int id) { State().sinks.erase(id); }

LogCapture::LogCapture() : sink_(Log::AddSink([this](const LogLine& l) { lines_.push_back(l); })) {}
LogCapture::~LogCapture() { Log::RemoveSink(sink_); }

// Matches whole lines only: "disk" does not find "disk full".
bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

int LogCapture::Count(std::string_view text) const {
  int n = 0;
  for (auto& l : lines_) n += l.text == text;
  return n;
}

std::vector<std::string> LogCapture::Errors() const {
  std::vector<std::string> out;
  for (auto& line : lines_)
    if (line.level == LogLevel::Error) out.push_back(line.text);
  return out;
}

std::vector<std::string> LogCapture::Texts() const {
  std::vector<std::string> out;
  for (auto& l : lines_) out.push_back(l.text);
  return out;
}

}  // namespace cr
