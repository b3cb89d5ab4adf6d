// Sound: one entry of the named-sound table that AudioManager plays by name.
#pragma once

#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Ref.h"

namespace cr {

struct Sound {
  std::string name;  // what callers pass, compared exactly
  ClipPtr clip;
  float volume = 1;
  float pitch = 1;
  bool loop = false;  // plays until stopped
  Ref<AudioSource> source;  // made on creation; anything authored is replaced
};

}  // namespace cr
