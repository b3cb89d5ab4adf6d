#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/MixerCore.h"

namespace cr {
namespace {

// Adds `frames` frames of one voice to `out`, reading the clip with linear
// interpolation at the voice's pitch, and moves the voice on.
void RenderVoice(detail::VoiceSlot& s, float* out, int frames, double step, float master) {
  const AudioClip& clip = *s.clip;
  const long n = clip.Frames();
  if (n == 0) {
    detail::MixerCore::Finish(s);
    return;
  }
  const int channels = clip.Channels();
  const int right = channels - 1;  // a mono clip feeds both sides
  const float* data = clip.Samples().data();
  const float gain = s.volume * master;
  const double inc = step * s.pitch;
  double p = s.position;
  for (int j = 0; j < frames; ++j) {
    const long i = long(p);
    const float f = float(p - double(i));
    // Past the last frame a looping clip reads its start, a one-time clip silence.
    const long next = i + 1 < n ? i + 1 : (s.loop ? 0 : -1);
    const float* a = data + i * channels;
    const float l1 = next >= 0 ? data[next * channels] : 0.0f;
    const float r1 = next >= 0 ? data[next * channels + right] : 0.0f;
    out[2 * j] += (a[0] + (l1 - a[0]) * f) * gain;
    out[2 * j + 1] += (a[right] + (r1 - a[right]) * f) * gain;
    p += inc;
    if (p >= double(n)) {
      if (!s.loop) {
        detail::MixerCore::Finish(s);
        return;
      }
      p = std::fmod(p, double(n));
    }
  }
  s.position = p;
}

}  // namespace

Mixer::Mixer(int outputRate) : core_(std::make_shared<detail::MixerCore>(std::max(outputRate, 1))) {
  core_->slots.reserve(32);
}

Mixer::~Mixer() = default;

int Mixer::OutputRate() const { return core_->outputRate; }

void Mixer::SetMasterVolume(float volume) {
  std::lock_guard lock(core_->mutex);
  core_->masterVolume = detail::ClampOrZero(volume, 1);
}

float Mixer::MasterVolume() const {
  std::lock_guard lock(core_->mutex);
  return core_->masterVolume;
}

AudioVoice Mixer::CreateVoice(VoiceSettings settings) { return AudioVoice(*this, std::move(settings)); }

void Mixer::PlayOneShot(ClipPtr clip, float volume, float pitch) {
  if (!clip || clip->Frames() == 0) return;
  const std::string name = clip->Name();
  {
    ClipPtr old;
    std::lock_guard lock(core_->mutex);
    old = core_->StartOneShot(std::move(clip), detail::ClampOrZero(volume, 1),
                              detail::ClampOrZero(pitch, detail::MaxPitch), -1, 0);
  }
  core_->played.Raise(name);
}

void Mixer::StopAll() {
  std::lock_guard lock(core_->mutex);
  for (detail::VoiceSlot& s : core_->slots) {
    if (s.playing) detail::MixerCore::Finish(s);
  }
}

int Mixer::PlayingCount() const {
  std::lock_guard lock(core_->mutex);
  return int(std::count_if(core_->slots.begin(), core_->slots.end(),
                           [](const detail::VoiceSlot& s) { return s.playing; }));
}

void Mixer::Mix(float* out, int frames) {
  if (frames <= 0) return;
  std::fill(out, out + 2 * size_t(frames), 0.0f);
  detail::MixerCore& core = *core_;
  // One voice per lock, so the game thread never waits for a whole buffer.
  for (size_t i = 0;; ++i) {
    std::lock_guard lock(core.mutex);
    if (i >= core.slots.size()) break;
    detail::VoiceSlot& s = core.slots[i];
    if (s.playing) RenderVoice(s, out, frames, core.step, core.masterVolume);
  }
  for (size_t k = 0; k < 2 * size_t(frames); ++k) out[k] = std::clamp(out[k], -1.0f, 1.0f);
}

void Mixer::SetNullDevice(bool nullDevice) { core_->nullDevice = nullDevice; }
bool Mixer::IsNullDevice() const { return core_->nullDevice; }

void Mixer::Update(double seconds) {
  if (core_->nullDevice) Advance(seconds);
}

void Mixer::Advance(double seconds) {
  if (!(seconds > 0)) return;
  std::lock_guard lock(core_->mutex);
  // The same arithmetic as Mix, so a voice ends on the same output frame either way.
  const double frames = seconds * core_->outputRate;
  for (detail::VoiceSlot& s : core_->slots) {
    if (!s.playing) continue;
    const double n = s.clip->Frames();
    const double p = s.position + frames * core_->step * s.pitch;
    if (n == 0 || (p >= n && !s.loop)) detail::MixerCore::Finish(s);
    else s.position = p >= n ? std::fmod(p, n) : p;
  }
}

Event<const std::string&>& Mixer::Played() { return core_->played; }

}  // namespace cr
