// The publisher SDK core: tells the game once that the SDK is up (the boot scene raises it).
// It belongs to the running engine: each engine starts uninitialised, with no handlers.
// With none running it is not initialised, and the event and raising it throw
// std::logic_error.
#pragma once

#include "platform/core/Event.h"

namespace cr {

class Sdk {
 public:
  // Raised once per engine, by the first RaiseInitialized. A handler added later is not
  // called back; check IsInitialized first.
  static Event<>& Initialized();
  static bool IsInitialized();
  // The first call logs "sdk: initialized" and raises Initialized; later calls, including
  // one made from a handler, do nothing.
  static void RaiseInitialized();
};

}  // namespace cr
