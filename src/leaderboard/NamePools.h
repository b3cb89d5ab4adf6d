// The two fixed name pools of the results board's made-up racers.
#pragma once

#include <span>
#include <string_view>

namespace cr::NamePools {

// 115 first names, all different.
std::span<const std::string_view> FirstNames();
// 82 last names; five stand twice, so they come twice in a cycle.
std::span<const std::string_view> LastNames();

}  // namespace cr::NamePools
