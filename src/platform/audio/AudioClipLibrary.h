// AudioClipLibrary: the game's sounds by name ("Charge", "Click"), loaded from a folder
// of sound recipes (.sound.json) and WAV files, shared by every voice that plays them.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace cr {

class AudioClipLibrary {
 public:
  // Loads every .sound.json and .wav file directly in `folder`, in name order. Throws
  // AudioError for a bad file, a missing folder, or two files giving one sound name.
  void LoadFolder(const std::string& folder);
  // `source` says where the clip came from in a duplicate-name error.
  void Add(ClipPtr clip, const std::string& source = "(added in code)");

  ClipPtr Find(std::string_view name) const;  // nullptr when there is no such sound
  std::vector<std::string> Names() const;     // sorted
  size_t Size() const { return clips_.size(); }

 private:
  struct Entry {
    ClipPtr clip;
    std::string source;
  };
  std::map<std::string, Entry, std::less<>> clips_;
};

}  // namespace cr
