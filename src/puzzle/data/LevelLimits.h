// How much a level's authored data may hold. Each bound is far above any level made (the
// shipped ones have at most 8 main trays, 3 holding trays, 3 floors a stack and 6 pieces
// a floor); a file beyond one is refused with an error naming the field, so a damaged
// count cannot keep the game building a level for minutes.
#pragma once

namespace cr {

inline constexpr int MaxMainTrays = 100;
inline constexpr int MaxHoldingTrays = 50;
inline constexpr int MaxFloorsPerStack = 100;
inline constexpr int MaxPiecesPerFloor = 100;
// All the pieces of all the stacks of one level scene, charger stands' reserves included.
inline constexpr int MaxPiecesPerLevel = 5000;

}  // namespace cr
