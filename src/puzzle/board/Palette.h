// The level palette: colour value v is entry v of the level asset's colours.
#pragma once

#include <string>

#include "platform/core/Math.h"
#include "puzzle/data/LevelScriptable.h"

namespace cr {

// The colour of `value`, or white with an error naming `who` when the asset has none.
Color PaletteColor(const LevelScriptable* level, int value, const std::string& who);

}  // namespace cr
