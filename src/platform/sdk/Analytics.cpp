/*
 * Turns each mission event into a log line, an entry in memory and, when a file is set, one line
 * of JSON appended to that file. The three mission calls differ only in the kind they hand to
 * Make, and all of them end in Send, which does the work. The path, the failure flag and the
 * entries live in an engine system, so they start afresh with each engine. Sending and setting the
 * file go through Require and need a running engine, while the getters and ClearSent go through
 * Current and accept that there is none.
 */
#include "platform/sdk/Analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/loop/Engine.h"

namespace cr {
namespace fs = std::filesystem;

namespace {
// Each engine's sink: its file and what it sent, made with the engine.
class AnalyticsSink : public EngineSystem {
 public:
  fs::path file;
  // Set by a failed append and cleared by the next good one or by SetFile; while it is set, Send
  // does not log further failures.
  bool writeFailing = false;
  std::vector<MissionEvent> sent;
  bool RunsIn(FramePhase) const override { return false; }
};
CR_ENGINE_SYSTEM(AnalyticsSink);

// Null when no engine runs, so callers test the result before using it.
AnalyticsSink* Current() { return Engine::CurrentSystem<AnalyticsSink>(); }
AnalyticsSink& Require() { return *Engine::Get().System<AnalyticsSink>(); }

// Names come from level data; an invalid byte must not lose the event.
std::string Dump(const nlohmann::ordered_json& j) {
  // The indent of -1 keeps the JSON on one line, which the one-event-per-line file depends on; a
  // newline inside a name comes out escaped.
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string UtcNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  ::gmtime_r(&seconds, &utc);
  char text[40];
  const size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  // Writes over the terminating null that strftime left at text[n]. The padding matters: 5 ms
  // gives ".005Z", where ".5Z" would read as half a second.
  std::snprintf(text + n, sizeof text - n, ".%03dZ", int(millis));
  return text;
}

// Appends one line in one write, so lines of two writers never interleave. A last line
// left without its newline (a crash mid-write) gets one first, so the new event stays a
// line of its own.
bool AppendLine(const fs::path& file, std::string line, std::string& error) {
  // Non-blocking: a FIFO in the file's place that nothing reads is an error, not a hang.
  const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
  if (fd < 0) {
    error = ErrnoText(errno);
    return false;
  }
  struct stat st {};
  char last = '\n';
  if (::fstat(fd, &st) == 0 && st.st_size > 0) {
    // The first descriptor is write-only, so the last byte is read through a second one. If that
    // fails, `last` stays a newline and the event is still appended, just without the repair.
    const int readFd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (readFd >= 0) {
      if (::pread(readFd, &last, 1, st.st_size - 1) != 1) last = '\n';
      ::close(readFd);
    }
  }
  if (last != '\n') line.insert(line.begin(), '\n');
  line += '\n';
  bool ok = WriteAll(fd, line);
  if (!ok) error = ErrnoText(errno);
  // A close can report a write error that came late. An earlier error from the write is kept, as
  // it is the first cause.
  if (::close(fd) != 0 && ok) {
    error = ErrnoText(errno);
    ok = false;
  }
  return ok;
}

MissionEvent Make(MissionEventKind kind, bool isTutorial, std::string_view missionType,
                  std::string_view missionName, std::string_view missionId, int attemptNumber) {
  MissionEvent e;
  e.kind = kind;
  e.isTutorial = isTutorial;
  e.missionType = missionType;
  e.missionName = missionName;
  e.missionId = missionId;
  e.attemptNumber = attemptNumber;
  return e;
}
}  // namespace

std::string_view MissionEvent::Name() const {
  switch (kind) {
    case MissionEventKind::Started: return "mission_started";
    case MissionEventKind::Completed: return "mission_completed";
    case MissionEventKind::Failed: return "mission_failed";
  }
  // Reached only when `kind` holds a value outside the enumerators.
  return "mission_unknown";
}

nlohmann::ordered_json MissionEvent::Params() const {
  nlohmann::ordered_json j;
  j["is_tutorial"] = isTutorial;
  j["mission_type"] = missionType;
  j["mission_name"] = missionName;
  j["mission_id"] = missionId;
  j["attempt_number"] = attemptNumber;
  return j;
}

void Analytics::MissionStarted(bool isTutorial, std::string_view missionType,
                               std::string_view missionName, std::string_view missionId, int attemptNumber) {
  Send(Make(MissionEventKind::Started, isTutorial, missionType, missionName, missionId,
            attemptNumber));
}

void Analytics::MissionCompleted(bool isTutorial, std::string_view missionType,
                                 std::string_view missionName, std::string_view missionId, int attemptNumber) {
  Send(Make(MissionEventKind::Completed, isTutorial, missionType, missionName, missionId,
            attemptNumber));
}

void Analytics::MissionFailed(bool isTutorial, std::string_view missionType,
                              std::string_view missionName, std::string_view missionId, int attemptNumber) {
  Send(Make(MissionEventKind::Failed, isTutorial, missionType, missionName, missionId,
            attemptNumber));
}

void Analytics::Send(const MissionEvent& event) {
  auto& s = Require();
  const nlohmann::ordered_json params = event.Params();
  Log::Info("analytics: " + std::string(event.Name()) + " " + Dump(params));
  // Recorded before the file is tried, so a failed append does not lose the entry.
  s.sent.push_back(event);
  if (s.file.empty()) return;

  nlohmann::ordered_json line;
  line["event"] = event.Name();
  // Puts the parameters between "event" and "time". A parameter with either of those names would
  // clash with it, so new ones need other names.
  for (auto& [key, value] : params.items()) line[key] = value;
  line["time"] = UtcNow();
  std::string error;
  if (AppendLine(s.file, Dump(line), error)) {
    s.writeFailing = false;
    return;
  }
  // Once per run of failures: a full disk would otherwise log on every event.
  if (!s.writeFailing) {
    Log::Error("analytics: cannot append to '" + s.file.string() + "': " + error +
               "; events go to the log only until it can be written");
  }
  s.writeFailing = true;
}

void Analytics::SetFile(const fs::path& file) {
  auto& s = Require();
  s.file = file;
  // A new file begins its own run of failures, so its first one is logged even if the old file was
  // failing.
  s.writeFailing = false;
}

const fs::path& Analytics::File() {
  // Static, because the function returns a reference that must outlive the call.
  static const fs::path none;
  const AnalyticsSink* s = Current();
  return s ? s->file : none;
}

const std::vector<MissionEvent>& Analytics::Sent() {
  static const std::vector<MissionEvent> none;
  const AnalyticsSink* s = Current();
  return s ? s->sent : none;
}

void Analytics::ClearSent() {
  if (AnalyticsSink* s = Current()) s->sent.clear();
}

}  // namespace cr
