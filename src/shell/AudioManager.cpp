/*
 * Turns the authored sound table into playable sources once, at creation, and afterwards starts
 * and stops them by name. Play and Stop both go through Require, which adds a warning to Find's
 * silent lookup.
 */
#include "shell/AudioManager.h"

#include "platform/core/Log.h"
#include "platform/scene/Object.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/TypeRegistry.h"

namespace cr {

void AudioManager::OnCreate() {
  // A copy that fails to claim the instance stops here, so it adds no sources and isn't kept
  // across scene loads.
  if (!ClaimInstance(this)) return;
  SceneManager::KeepAcrossSceneLoads(object());
  // By reference, so that the new source is stored in the table entry itself, where Play and Stop
  // look for it.
  for (Sound& s : sounds) {
    auto* source = object()->AddComponent<AudioSource>();
    source->clip = s.clip;
    source->volume = s.volume;
    source->pitch = s.pitch;
    source->loop = s.loop;
    s.source = source;
  }
}

Sound* AudioManager::Find(std::string_view name) {
  // The pointer returned leads into `sounds` and is valid only until the vector grows or is
  // rebuilt.
  for (Sound& s : sounds)
    if (s.name == name) return &s;
  return nullptr;
}

Sound* AudioManager::Require(std::string_view name) {
  Sound* s = Find(name);
  // Callers pass literals; a miss is a typo or a table that lacks a sound.
  if (!s) Log::Warning("AudioManager: no sound named \"" + std::string(name) + "\" in the table");
  return s;
}

void AudioManager::Play(const std::string& name) {
  // Checked before the lookup, so a muted call with an unknown name gives no warning.
  if (!canPlay) return;
  if (Sound* s = Require(name); s && s->source) s->source->Play();
}

void AudioManager::Stop(const std::string& name) {
  if (Sound* s = Require(name); s && s->source) s->source->Stop();
}

CR_REGISTER_TYPES(AudioManager) {
  RegisterRecord<Sound>("Sound")
      .Field("name", &Sound::name)
      .Field("clip", &Sound::clip)
      .Field("volume", &Sound::volume)
      .Field("pitch", &Sound::pitch)
      .Field("source", &Sound::source)
      .Field("loop", &Sound::loop);
  RegisterComponent<AudioManager>("AudioManager")
      .Field("sounds", &AudioManager::sounds)
      .Field("canPlay", &AudioManager::canPlay)
      .Method("Play", &AudioManager::Play)
      .Method("Stop", &AudioManager::Stop);
}

}  // namespace cr
