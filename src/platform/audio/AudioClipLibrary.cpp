/*
 * Loads a folder of sounds and serves them by clip name. LoadFolder gathers and sorts the paths,
 * then passes each loaded clip to Add, which refuses a name already taken. The first error ends
 * the load, and clips added before it stay.
 */
#include "platform/audio/AudioClipLibrary.h"

#include <algorithm>
#include <filesystem>

#include "platform/audio/AudioError.h"

namespace cr {

void AudioClipLibrary::LoadFolder(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) throw AudioError(folder, "no such sound folder");
  std::vector<fs::path> files;
  // If the folder cannot be opened, the iterator starts at its end and the loop is skipped, so ec
  // is checked afterwards.
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
    const std::string name = e.path().filename().string();
    if (e.is_regular_file() && (name.ends_with(".sound.json") || name.ends_with(".wav"))) files.push_back(e.path());
  }
  if (ec) throw AudioError(folder, "cannot list folder: " + ec.message());
  // Directory order differs between machines; a fixed order keeps errors repeatable.
  std::sort(files.begin(), files.end());
  for (const fs::path& f : files) Add(std::make_shared<const AudioClip>(AudioClip::Load(f.string())), f.string());
}

void AudioClipLibrary::Add(ClipPtr clip, const std::string& source) {
  if (!clip) return;
  const auto it = clips_.find(clip->Name());
  // Names are shared by both formats: "horn.wav" clashes with a recipe named "horn", and the error
  // names both sources.
  if (it != clips_.end())
    throw AudioError(source, "sound \"" + clip->Name() + "\" is already given by " + it->second.source);
  clips_.emplace(clip->Name(), Entry{clip, source});
}

ClipPtr AudioClipLibrary::Find(std::string_view name) const {
  const auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second.clip;
}

std::vector<std::string> AudioClipLibrary::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, entry] : clips_) names.push_back(name);
  return names;
}

}  // namespace cr
