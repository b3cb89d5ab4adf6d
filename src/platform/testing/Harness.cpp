/*
 * Drives the engine frame by frame for a test and gathers what the game emits. The constructor
 * boots the engine first and then subscribes to its sounds. Taps are only queued, so a test must
 * step frames before it can see their effect. Sound names collect in this object, while analytics
 * and haptics are copied out of their own systems' records on each call.
 */
#include "platform/testing/Harness.h"

#include "platform/ScriptedInput.h"
#include "platform/audio/AudioSystem.h"
#include "platform/haptics/Haptics.h"
#include "platform/input/Input.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/UiSystem.h"

namespace cr::testing {

Harness::Harness(std::string assetsDir, double fixedDt) {
  Log::SetEcho(false);
  EngineConfig config;
  config.assetsDir = std::move(assetsDir);
  config.fixedDeltaTime = fixedDt;
  config.headless = true;
  engine_ = std::make_unique<Engine>(config);
  soundSubscription_ =
      AudioSystem::Current().Played().Subscribe([this](const std::string& name) { sounds_.push_back(name); });
}

Harness::~Harness() {
  // The handler captures this, so it is removed before the engine goes and before sounds_ is
  // destroyed.
  AudioSystem::Current().Played().Unsubscribe(soundSubscription_);
  engine_.reset();
}

bool Harness::RunUntil(const std::function<bool()>& done, double maxSeconds) {
  const double end = engine_->time().unscaledTime + maxSeconds;
  while (!done()) {
    // Checked after done(), so a condition met on the very last frame still counts as success.
    if (engine_->time().unscaledTime >= end || engine_->hasQuit()) return false;
    engine_->Step();
  }
  return true;
}

void Harness::Tap(Vec2 pixel) { Input::QueueTap(pixel); }

bool Harness::TapObject(const std::string& path) {
  auto p = TapPointOf(Find(path));
  if (!p) return false;
  Input::QueueTap(*p);
  return true;
}

bool Harness::Press(const std::string& path) { return UiSystem::Press(path); }

std::vector<std::string> Harness::AnalyticsEvents() const {
  std::vector<std::string> out;
  for (auto& e : Analytics::Sent()) out.emplace_back(e.Name());
  return out;
}

std::vector<std::string> Harness::Haptics() const {
  std::vector<std::string> out;
  for (auto h : Haptics::Played()) out.emplace_back(ToString(h));
  return out;
}

void Harness::ClearRecords() {
  Analytics::ClearSent();
  Haptics::ClearPlayed();
  sounds_.clear();
  log_.Clear();
}

}  // namespace cr::testing
