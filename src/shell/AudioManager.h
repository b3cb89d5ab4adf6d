// AudioManager: plays and stops the game's short sounds by name ("Charge", "Fail", ...).
// Lives in the boot scene beside GameManager and survives every scene load; each table
// entry gets one audio source of its own on the manager's object.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "shell/Singleton.h"
#include "shell/Sound.h"

namespace cr {

class AudioManager : public Component, public Singleton<AudioManager> {
 public:
  std::vector<Sound> sounds;  // in authored order; the first entry of a name wins
  bool canPlay = true;        // Play does nothing while false; Stop still stops

  void OnCreate() override;

  // Starts the first entry named `name` from its beginning, also when it plays already.
  void Play(const std::string& name);
  // Stops the first entry named `name`, whatever canPlay holds.
  void Stop(const std::string& name);

  // The first entry whose name equals `name` exactly, or nullptr.
  Sound* Find(std::string_view name);

 private:
  Sound* Require(std::string_view name);
};

}  // namespace cr
