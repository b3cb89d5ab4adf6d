// AudioSystem: the engine's one mixer. With no audio device (headless runs, tests) it
// advances the mixer by frame time, so playing, stopping and IsPlaying behave the same.
// The window backend attaches the mixer to the sound card.
#pragma once

#include "platform/audio/Mixer.h"
#include "platform/loop/Engine.h"

namespace cr {

class AudioSystem : public EngineSystem {
 public:
  void OnPhase(FramePhase phase, Engine& engine) override;
  bool RunsIn(FramePhase phase) const override { return phase == FramePhase::Simulate; }
  void OnQuit() override { mixer_.StopAll(); }
  Mixer& mixer() { return mixer_; }

  // The running engine's mixer.
  static Mixer& Current();

 private:
  Mixer mixer_;
};

// The global output volume (0..1) of the running engine.
class AudioListener {
 public:
  static float volume();
  static void SetVolume(float v);
};

}  // namespace cr
