#include "platform/sdk/Analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <system_error>

#include "platform/core/Log.h"

namespace cr {
namespace fs = std::filesystem;

namespace {
struct AnalyticsState {
  fs::path file;
  bool writeFailing = false;
  std::vector<MissionEvent> sent;
};
AnalyticsState& State() {
  static AnalyticsState s;
  return s;
}

// Names come from level data; an invalid byte must not lose the event.
std::string Dump(const nlohmann::ordered_json& j) {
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
    error = std::error_code(errno, std::generic_category()).message();
    return false;
  }
  struct stat st {};
  char last = '\n';
  if (::fstat(fd, &st) == 0 && st.st_size > 0) {
    const int readFd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (readFd >= 0) {
      if (::pread(readFd, &last, 1, st.st_size - 1) != 1) last = '\n';
      ::close(readFd);
    }
  }
  if (last != '\n') line.insert(line.begin(), '\n');
  line += '\n';
  size_t done = 0;
  bool ok = true;
  while (done < line.size()) {
    const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = std::error_code(errno, std::generic_category()).message();
      ok = false;
      break;
    }
    done += size_t(n);
  }
  if (::close(fd) != 0 && ok) {
    error = std::error_code(errno, std::generic_category()).message();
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
  auto& s = State();
  const nlohmann::ordered_json params = event.Params();
  Log::Info("analytics: " + std::string(event.Name()) + " " + Dump(params));
  s.sent.push_back(event);
  if (s.file.empty()) return;

  nlohmann::ordered_json line;
  line["event"] = event.Name();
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
  auto& s = State();
  s.file = file;
  s.writeFailing = false;
}

const fs::path& Analytics::File() { return State().file; }

const std::vector<MissionEvent>& Analytics::Sent() { return State().sent; }

void Analytics::ClearSent() { State().sent.clear(); }

}  // namespace cr
