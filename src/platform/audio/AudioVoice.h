// AudioVoice: one voice of the mixer, owned by whatever plays sound (the AudioSource
// component): a clip, volume, pitch and loop, played, stopped and asked whether it plays.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/AudioClip.h"

namespace cr {

namespace detail {
struct MixerCore;
}
class Mixer;

// What a voice plays and how; a component can hold these before any mixer exists.
struct VoiceSettings {
  ClipPtr clip;
  float volume = 1;  // 0..1
  float pitch = 1;   // playback speed; 2 plays an octave up in half the time; 0 holds
  bool loop = false;
};

// Move-only. Destroying a voice stops it and its one-shots. A voice that is not attached
// to a mixer (default-constructed, or its mixer is gone) keeps its settings and never
// plays, so game code needs no checks for a missing audio device.
class AudioVoice {
 public:
  AudioVoice() = default;
  explicit AudioVoice(Mixer& mixer, VoiceSettings settings = {});
  AudioVoice(AudioVoice&& other) noexcept;
  AudioVoice& operator=(AudioVoice&& other) noexcept;
  AudioVoice(const AudioVoice&) = delete;
  AudioVoice& operator=(const AudioVoice&) = delete;
  ~AudioVoice();

  // Moves the voice to `mixer` with its settings, stopped.
  void Attach(Mixer& mixer);
  void Detach();
  bool IsAttached() const;

  // Changing the clip stops the voice; volume, pitch and loop apply while playing.
  void SetClip(ClipPtr clip);
  const ClipPtr& Clip() const { return settings_.clip; }
  void SetVolume(float volume);
  float Volume() const { return settings_.volume; }
  void SetPitch(float pitch);
  float Pitch() const { return settings_.pitch; }
  void SetLoop(bool loop);
  bool Loop() const { return settings_.loop; }
  const VoiceSettings& Settings() const { return settings_; }

  // Plays the clip from its start, also when it was already playing.
  void Play();
  void Stop();
  // False once a clip that does not loop has played to its end.
  bool IsPlaying() const;
  // Seconds into the clip; 0 when stopped.
  double Time() const;

  // Plays `clip` once alongside the voice's own clip, at the voice's volume times
  // `volumeScale` and its pitch. Stop() stops it; it does not count for IsPlaying().
  void PlayOneShot(ClipPtr clip, float volumeScale = 1);

 private:
  void Release();
  template <class F>
  void WithSlot(F&& f) const;

  VoiceSettings settings_;
  std::weak_ptr<detail::MixerCore> core_;
  int index_ = -1;
  uint32_t generation_ = 0;
};

}  // namespace cr
