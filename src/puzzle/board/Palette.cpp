/*
 * Looks up a colour by index, testing the asset and then the range, so a bad value is logged
 * instead of read out of bounds.
 */
#include "puzzle/board/Palette.h"

#include "platform/core/Log.h"

namespace cr {

Color PaletteColor(const LevelScriptable* level, int value, const std::string& who) {
  if (!level) {
    Log::Error(who + ": no level asset, so no palette colour for colour value " + std::to_string(value));
    return Color{};
  }
  // The sign is tested before the cast, which would turn -1 into a huge index.
  if (value < 0 || size_t(value) >= level->colors.size()) {
    Log::Error(who + ": the level asset's palette has " + std::to_string(level->colors.size()) +
               " colours, none for colour value " + std::to_string(value));
    return Color{};
  }
  return level->colors[size_t(value)];
}

}  // namespace cr
