/*
 * Logs haptics and records them in a system owned by the engine, so each engine starts with an
 * empty list. Play requires that system, while Played and ClearPlayed tolerate its absence.
 */
#include "platform/haptics/Haptics.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/loop/Engine.h"

namespace cr {
namespace {
// What each engine played, made with it.
class HapticsRecord : public EngineSystem {
 public:
  std::vector<HapticType> played;
  bool RunsIn(FramePhase) const override { return false; }
};
CR_ENGINE_SYSTEM(HapticsRecord);
}  // namespace

std::string_view ToString(HapticType type) {
  switch (type) {
    case HapticType::LightImpact: return "LightImpact";
    case HapticType::MediumImpact: return "MediumImpact";
  }
  return "Unknown";
}

void Haptics::Play(HapticType type) {
  HapticsRecord& record = *Engine::Get().System<HapticsRecord>();
  Log::Info("haptic: " + std::string(ToString(type)));
  record.played.push_back(type);
}

// With a record present the reference points into it, so a later Play or ClearPlayed changes what
// the caller sees; copy the list to compare across calls.
const std::vector<HapticType>& Haptics::Played() {
  static const std::vector<HapticType> none;
  const HapticsRecord* record = Engine::CurrentSystem<HapticsRecord>();
  return record ? record->played : none;
}

void Haptics::ClearPlayed() {
  if (HapticsRecord* record = Engine::CurrentSystem<HapticsRecord>()) record->played.clear();
}

}  // namespace cr
