#include "platform/sdk/Sdk.h"

#include "platform/core/Log.h"

namespace cr {
namespace {
struct SdkState {
  Event<> initialized;
  bool isInitialized = false;
};
SdkState& State() {
  static SdkState s;
  return s;
}
}  // namespace

Event<>& Sdk::Initialized() { return State().initialized; }

bool Sdk::IsInitialized() { return State().isInitialized; }

void Sdk::RaiseInitialized() {
  auto& s = State();
  if (s.isInitialized) return;
  // Set before raising, so a handler that raises again does not raise twice.
  s.isInitialized = true;
  Log::Info("sdk: initialized");
  s.initialized.Raise();
}

void Sdk::Reset() {
  auto& s = State();
  s.isInitialized = false;
  s.initialized.Clear();
}

}  // namespace cr
