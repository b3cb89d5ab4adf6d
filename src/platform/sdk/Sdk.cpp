#include "platform/sdk/Sdk.h"

#include "platform/core/Log.h"
#include "platform/loop/Engine.h"

namespace cr {
namespace {
// Each engine's SDK core: a new engine starts uninitialised, with no handlers.
class SdkCore : public EngineSystem {
 public:
  Event<> initialized;
  bool isInitialized = false;
  bool RunsIn(FramePhase) const override { return false; }
};
CR_ENGINE_SYSTEM(SdkCore);

SdkCore& Require() { return *Engine::Get().System<SdkCore>(); }
}  // namespace

Event<>& Sdk::Initialized() { return Require().initialized; }

bool Sdk::IsInitialized() {
  const SdkCore* s = Engine::CurrentSystem<SdkCore>();
  return s && s->isInitialized;
}

void Sdk::RaiseInitialized() {
  auto& s = Require();
  if (s.isInitialized) return;
  // Set before raising, so a handler that raises again does not raise twice.
  s.isInitialized = true;
  Log::Info("sdk: initialized");
  s.initialized.Raise();
}

}  // namespace cr
