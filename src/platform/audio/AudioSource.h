// AudioSource: a component that plays one clip on the engine's mixer, with its own
// volume, pitch and loop; Play starts from the beginning, also while already playing.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioVoice.h"
#include "platform/scene/Component.h"

namespace cr {

class AudioSource : public Component {
 public:
  ClipPtr clip;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool playOnAwake = false;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void Play();
  void Stop();
  bool isPlaying() const;
  void PlayOneShot(const ClipPtr& c, float volumeScale = 1);

 private:
  void Sync();
  AudioVoice voice_;
};

}  // namespace cr
