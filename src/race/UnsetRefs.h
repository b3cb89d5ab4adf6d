// The race controllers' report of authored references left unset: each by name, in the
// order given, as "<where><name> is not set".
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "platform/core/Log.h"

namespace cr {

using AuthoredRef = std::pair<const char*, bool>;  // a reference's name, and whether it is set

// The name of the first reference that is not set, or null.
inline const char* FirstUnset(std::initializer_list<AuthoredRef> refs) {
  for (const auto& [name, set] : refs)
    if (!set) return name;
  return nullptr;
}

inline void LogUnset(const std::string& where, std::initializer_list<AuthoredRef> refs) {
  for (const auto& [name, set] : refs)
    if (!set) Log::Error(where + name + " is not set");
}

}  // namespace cr
