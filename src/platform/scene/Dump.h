// The state dump: every live object (path, active flags, world position) with its
// components' registered fields, as one JSON document.
#pragma once

#include <nlohmann/json.hpp>

namespace cr {
class World;
nlohmann::json DumpWorld(const World& world);
}  // namespace cr
