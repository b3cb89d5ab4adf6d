/*
 * Keeps a voice's settings here and mirrors them into a slot of the shared mixer core, so they
 * survive detaching and can be set before attaching. Setters store the value first, then copy it
 * under the mixer's lock. The slot is named by index and generation: freeing and claiming both
 * raise the generation, so one-shots of an earlier holder are not taken for this voice's. A clip
 * replaced in a slot is released after unlocking, so the audio thread does not wait for that.
 */
#include "platform/audio/AudioVoice.h"

#include <utility>

#include "platform/audio/Mixer.h"
#include "platform/audio/MixerCore.h"

namespace cr {
namespace {

using detail::ClampOrZero;
using detail::MaxPitch;

// Past this a one-shot would only clip.
constexpr float MaxVolumeScale = 4;

}  // namespace

// Runs `f` on this voice's slot with the mixer's lock held; nothing when detached.
template <class F>
void AudioVoice::WithSlot(F&& f) const {
  // Keeps the core alive for the whole call. The slot is looked up anew each time because Acquire
  // can grow the vector and move its slots.
  const std::shared_ptr<detail::MixerCore> core = core_.lock();
  if (!core) return;
  std::lock_guard lock(core->mutex);
  f(*core, core->slots[size_t(index_)]);
}

AudioVoice::AudioVoice(Mixer& mixer, VoiceSettings settings) : settings_(std::move(settings)) {
  settings_.volume = ClampOrZero(settings_.volume, 1);
  settings_.pitch = ClampOrZero(settings_.pitch, MaxPitch);
  Attach(mixer);
}

AudioVoice::AudioVoice(AudioVoice&& other) noexcept
    : settings_(std::move(other.settings_)),
      core_(std::move(other.core_)),
      index_(std::exchange(other.index_, -1)),
      generation_(other.generation_) {}

AudioVoice& AudioVoice::operator=(AudioVoice&& other) noexcept {
  if (this != &other) {
    // Must come before the members are overwritten: it needs the old index and generation to free
    // the slot they name.
    Release();
    settings_ = std::move(other.settings_);
    core_ = std::move(other.core_);
    index_ = std::exchange(other.index_, -1);
    generation_ = other.generation_;
  }
  return *this;
}

AudioVoice::~AudioVoice() { Release(); }

void AudioVoice::Release() {
  ClipPtr old;  // released after the lock, below
  WithSlot([&](detail::MixerCore& core, detail::VoiceSlot& s) {
    core.StopOwnedBy(index_, generation_);
    detail::MixerCore::Free(s);
    old = std::move(s.clip);
  });
  core_.reset();
  index_ = -1;
}

void AudioVoice::Attach(Mixer& mixer) {
  Release();
  core_ = mixer.core_;
  ClipPtr old;
  detail::MixerCore& core = *mixer.core_;
  std::lock_guard lock(core.mutex);
  index_ = core.Acquire();
  detail::VoiceSlot& s = core.slots[size_t(index_)];
  generation_ = s.generation;
  old = std::exchange(s.clip, settings_.clip);
  s.volume = settings_.volume;
  s.pitch = settings_.pitch;
  s.loop = settings_.loop;
}

void AudioVoice::Detach() { Release(); }

bool AudioVoice::IsAttached() const { return !core_.expired(); }

void AudioVoice::SetClip(ClipPtr clip) {
  ClipPtr old = std::exchange(settings_.clip, std::move(clip));
  WithSlot([&](detail::MixerCore&, detail::VoiceSlot& s) {
    // `old` still holds the previous clip, so the slot's reference is not the last one.
    s.clip = settings_.clip;
    // Left playing at frame 5000, a new clip of 3000 frames would be read past its samples, as
    // RenderVoice reads before it tests for the end.
    s.playing = false;
    s.position = 0;
  });
}

void AudioVoice::SetVolume(float volume) {
  settings_.volume = ClampOrZero(volume, 1);
  WithSlot([&](detail::MixerCore&, detail::VoiceSlot& s) { s.volume = settings_.volume; });
}

void AudioVoice::SetPitch(float pitch) {
  settings_.pitch = ClampOrZero(pitch, MaxPitch);
  WithSlot([&](detail::MixerCore&, detail::VoiceSlot& s) { s.pitch = settings_.pitch; });
}

void AudioVoice::SetLoop(bool loop) {
  settings_.loop = loop;
  WithSlot([&](detail::MixerCore&, detail::VoiceSlot& s) { s.loop = loop; });
}

void AudioVoice::Play() {
  if (!settings_.clip || settings_.clip->Frames() == 0) {
    Stop();
    return;
  }
  const std::shared_ptr<detail::MixerCore> core = core_.lock();
  if (!core) return;
  {
    std::lock_guard lock(core->mutex);
    detail::VoiceSlot& s = core->slots[size_t(index_)];
    s.position = 0;
    s.playing = true;
  }
  // Raised after unlocking: a handler run from here that calls IsPlaying would otherwise lock the
  // same non-recursive mutex twice.
  core->played.Raise(settings_.clip->Name());
}

void AudioVoice::Stop() {
  WithSlot([&](detail::MixerCore& core, detail::VoiceSlot& s) {
    s.playing = false;
    s.position = 0;
    core.StopOwnedBy(index_, generation_);
  });
}

bool AudioVoice::IsPlaying() const {
  bool playing = false;
  WithSlot([&](detail::MixerCore&, detail::VoiceSlot& s) { playing = s.playing; });
  return playing;
}

double AudioVoice::Time() const {
  double position = 0;
  WithSlot([&](detail::MixerCore&, detail::VoiceSlot& s) { position = s.position; });
  return position / AudioSampleRate;
}

void AudioVoice::PlayOneShot(ClipPtr clip, float volumeScale) {
  const std::shared_ptr<detail::MixerCore> core = core_.lock();
  if (!core || !clip || clip->Frames() == 0) return;
  // Copied now, since the clip is moved into the slot below.
  const std::string name = clip->Name();
  {
    ClipPtr old;  // released after the lock
    std::lock_guard lock(core->mutex);
    // The volume is fixed at the start, so a later SetVolume does not reach this one-shot; 0.5
    // with a scale of 6 gives 0.5 * 4 = 2. The index and generation let Stop find it.
    old = core->StartOneShot(std::move(clip), settings_.volume * ClampOrZero(volumeScale, MaxVolumeScale),
                             settings_.pitch, index_, generation_);
  }
  core->played.Raise(name);
}

}  // namespace cr
