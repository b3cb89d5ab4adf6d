#include "platform/backend/AudioDevice.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>

#include "platform/audio/Mixer.h"
#include "platform/core/Log.h"

namespace cr {
namespace {

// Whether any sound output could be there: a sound card or a sound server's socket.
// Without one, SDL's ALSA probing would print errors of its own before failing.
bool SoundOutputLikely() {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (std::getenv("SDL_AUDIODRIVER") || std::getenv("PULSE_SERVER") || fs::exists("/dev/snd", ec)) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  return runtime && (fs::exists(fs::path(runtime) / "pulse" / "native", ec) || fs::exists(fs::path(runtime) / "pipewire-0", ec));
}

void Pull(void* user, Uint8* stream, int bytes) {
  static_cast<Mixer*>(user)->Mix(reinterpret_cast<float*>(stream), bytes / int(2 * sizeof(float)));
}

}  // namespace

AudioDevice::AudioDevice(Mixer& mixer, bool mute) : mixer_(mixer) {
  if (mute) return;
  if (!SoundOutputLikely()) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  if (!Open()) {
    // No sound card (or no sound server): the dummy driver consumes sound in real time.
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (!Open()) Log::Warning(std::string("audio: no device, not even SDL's dummy one: ") + SDL_GetError());
  }
  if (device_) {
    mixer_.SetNullDevice(false);
    SDL_PauseAudioDevice(device_, 0);
  }
}

bool AudioDevice::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  subsystem_ = true;
  SDL_AudioSpec want{}, have{};
  want.freq = mixer_.OutputRate();
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = Pull;
  want.userdata = &mixer_;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);  // SDL converts if the device differs
  if (!device_) return false;
  const char* d = SDL_GetCurrentAudioDriver();
  driver_ = d ? d : "";
  return true;
}

AudioDevice::~AudioDevice() {
  if (device_) {
    SDL_CloseAudioDevice(device_);  // waits for the callback to return
    mixer_.SetNullDevice(true);
  }
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace cr
