#include "platform/testing/Harness.h"

namespace cr::testing {

Harness::Harness(std::string assetsDir, double fixedDt) {
  Log::SetEcho(false);
  EngineConfig config;
  config.assetsDir = std::move(assetsDir);
  config.fixedDeltaTime = fixedDt;
  config.headless = true;
  engine_ = std::make_unique<Engine>(config);
}

Harness::~Harness() { engine_.reset(); }

}  // namespace cr::testing
