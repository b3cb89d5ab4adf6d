// Analytics: mission events for the publisher, written to the log and, one JSON object a
// line, to analytics.jsonl in the data directory.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace cr {

enum class MissionEventKind { Started, Completed, Failed };

struct MissionEvent {
  MissionEventKind kind = MissionEventKind::Started;
  bool isTutorial = false;
  std::string missionType;  // e.g. "Normal"
  std::string missionName;
  std::string missionId;  // the level number + 1, as text
  int attemptNumber = 0;

  // "mission_started", "mission_completed", "mission_failed".
  std::string_view Name() const;
  // {"is_tutorial":..,"mission_type":..,"mission_name":..,"mission_id":..,"attempt_number":..}
  nlohmann::ordered_json Params() const;
  bool operator==(const MissionEvent&) const = default;
};

// Each event logs one line, "analytics: mission_started {...params}", and, when a file is
// set, appends {"event":"mission_started",...params,"time":"<UTC ISO 8601>"} to it. A file
// that cannot be written is reported once per run of failures; the log and Sent() still
// get the event. The file and the events sent belong to the running engine (each has its
// own, with no file at first); with none running, Sent() is empty, File() is empty, and
// sending or setting a file throws std::logic_error.
class Analytics {
 public:
  static void MissionStarted(bool isTutorial, std::string_view missionType,
                             std::string_view missionName, std::string_view missionId, int attemptNumber);
  static void MissionCompleted(bool isTutorial, std::string_view missionType,
                               std::string_view missionName, std::string_view missionId, int attemptNumber);
  static void MissionFailed(bool isTutorial, std::string_view missionType,
                            std::string_view missionName, std::string_view missionId, int attemptNumber);
  static void Send(const MissionEvent& event);

  // Usually <data dir>/analytics.jsonl; an empty path sends to the log only (the default).
  static void SetFile(const std::filesystem::path& file);
  static const std::filesystem::path& File();

  // Every event the running engine sent since the last ClearSent, oldest first (for tests
  // and the harness).
  static const std::vector<MissionEvent>& Sent();
  static void ClearSent();
};

}  // namespace cr
