/*
 * Connects a scene component's public fields to a mixer voice. Field values reach the voice only
 * in Sync, which Play and PlayOneShot run first, so a volume changed in between is heard from the
 * next such call. Disabling stops the sound, and destroying gives the voice's slot back to the
 * mixer.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/scene/TypeRegistry.h"

namespace cr {

CR_REGISTER_TYPES(AudioSource) {
  RegisterComponent<AudioSource>("AudioSource")
      .Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop);
}

void AudioSource::OnCreate() { voice_.Attach(AudioSystem::Current()); }

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { voice_.Stop(); }

void AudioSource::OnDestroy() { voice_.Detach(); }

void AudioSource::Sync() {
  if (!voice_.IsAttached()) voice_.Attach(AudioSystem::Current());
  // SetClip stops the voice, so an unchanged clip is skipped; otherwise PlayOneShot would cut off
  // the clip already playing.
  if (voice_.Clip() != clip) voice_.SetClip(clip);
  voice_.SetVolume(volume);
  voice_.SetPitch(pitch);
  voice_.SetLoop(loop);
}

void AudioSource::Play() {
  if (!clip) return;
  Sync();
  voice_.Play();
}

void AudioSource::Stop() { voice_.Stop(); }

bool AudioSource::isPlaying() const { return voice_.IsPlaying(); }

void AudioSource::PlayOneShot(const ClipPtr& c, float volumeScale) {
  if (!c) return;
  Sync();
  voice_.PlayOneShot(c, volumeScale);
}

}  // namespace cr
