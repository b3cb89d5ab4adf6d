// The publisher SDK core: tells the game once that the SDK is up (the boot scene raises it).
#pragma once

#include "platform/core/Event.h"

namespace cr {

class Sdk {
 public:
  // Raised once per run, by the first RaiseInitialized. A handler added later is not called
  // back; check IsInitialized first.
  static Event<>& Initialized();
  static bool IsInitialized();
  // The first call logs "sdk: initialized" and raises Initialized; later calls, including
  // one made from a handler, do nothing.
  static void RaiseInitialized();
  // A new run (and each test) starts uninitialised, with no handlers.
  static void Reset();
};

}  // namespace cr
