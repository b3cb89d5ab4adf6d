#include "platform/haptics/Haptics.h"

#include <string>

#include "platform/core/Log.h"

namespace cr {
namespace {
std::vector<HapticType>& PlayedList() {
  static std::vector<HapticType> played;
  return played;
}
}  // namespace

std::string_view ToString(HapticType type) {
  switch (type) {
    case HapticType::LightImpact: return "LightImpact";
    case HapticType::MediumImpact: return "MediumImpact";
  }
  return "Unknown";
}

void Haptics::Play(HapticType type) {
  Log::Info("haptic: " + std::string(ToString(type)));
  PlayedList().push_back(type);
}

const std::vector<HapticType>& Haptics::Played() { return PlayedList(); }

void Haptics::ClearPlayed() { PlayedList().clear(); }

}  // namespace cr
