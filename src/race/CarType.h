// The rival cars' kinds and paints. A car's type is the index of its template in
// RaceManager::npcCarPrefabs, so the templates are authored in this order; the
// leaderboard picks car pictures by it.
#pragma once

namespace cr {

enum class CarType { SUV = 0, Sedan = 1, Hathback = 2 };

// Kept for the leaderboard's pictures; a rival's paint is an index 0 to 3 into
// RaceManager::carColors, in this order.
enum class CarColor { Red = 0, Blue = 1, Yellow = 2, Green = 3 };

}  // namespace cr
