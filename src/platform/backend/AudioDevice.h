// AudioDevice: the engine's mixer on the SDL audio device (float stereo, pulled by
// SDL's audio thread). With no sound card it opens SDL's dummy driver instead, without
// a word, so the game runs the same; muted, no device is opened and the mixer keeps
// time by the frame clock.
#pragma once

#include <string>

namespace cr {

class Mixer;

class AudioDevice {
 public:
  // Never throws: a device that cannot be opened at all leaves the mixer on its clock.
  AudioDevice(Mixer& mixer, bool mute);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  bool open() const { return device_ != 0; }
  // The SDL driver in use ("pulseaudio", "alsa", "dummy"), empty when none is open.
  const std::string& driver() const { return driver_; }

 private:
  bool Open();

  Mixer& mixer_;
  unsigned device_ = 0;
  bool subsystem_ = false;
  std::string driver_;
};

}  // namespace cr
