#include "platform/audio/AudioSystem.h"

namespace cr {

CR_ENGINE_SYSTEM(AudioSystem);

void AudioSystem::OnPhase(FramePhase phase, Engine& engine) {
  // Sound runs on real time: a paused game (time scale 0) still lets a sound finish.
  if (phase == FramePhase::Simulate) mixer_.Update(engine.time().unscaledDeltaTime);
}

Mixer& AudioSystem::Current() { return Engine::Get().System<AudioSystem>()->mixer(); }

float AudioListener::volume() { return AudioSystem::Current().MasterVolume(); }
void AudioListener::SetVolume(float v) { AudioSystem::Current().SetMasterVolume(v); }

}  // namespace cr
