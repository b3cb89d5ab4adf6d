// RingScene: the shipped scene of the older race controller (scenes/nitro_ring.scene.json)
// in a headless engine, with the ring cut to the number of groups a test wants and a
// clock that steps to times measured from a mark.
#pragma once

#include <optional>
#include <string>

#include "RaceScene.h"
#include "platform/render/MeshOutline.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Text.h"
#include "race/RacingManager.h"

namespace cr::racetest {

struct RingScene : SteppedScene {
  RacingManager* racing = nullptr;

  // `groups` keeps the ring's first groups and hides the other cars; `author` runs after
  // every OnCreate and before the first frame, as authored values would stand.
  explicit RingScene(int groups = 4, std::optional<int> storedPosition = {},
                     const std::function<void(RacingManager&)>& author = {}) {
    Prefs::DeleteAll();
    if (storedPosition) Prefs::SetInt(RacingManager::StoredPositionKey, *storedPosition);
    Random::Seed(7);
    if (!h.LoadScene("scenes/nitro_ring.scene.json")) {
      ADD_FAILURE() << "the scene does not load";
      return;
    }
    racing = RacingManager::instance();
    for (size_t g = size_t(groups); g < racing->nitrousInfo.size(); ++g)
      racing->nitrousInfo[g].npcCarObject->object()->SetActive(false);
    racing->nitrousInfo.resize(size_t(groups));
    if (author) author(*racing);
    h.Step();
    Mark();
  }

  // Starts the race and runs to its completion step; times are counted from there.
  void Start() {
    Mark();
    racing->StartRace();
    RunTo(RacingManager::StartMoveTime + Frame);
    Mark();
  }

  std::string Label() const { return racing->positionText->text; }
  Transform& Car(int group) const { return *racing->nitrousInfo.at(size_t(group)).npcCarObject; }
  Vec3 Point(const char* name) const {
    return h.Find(std::string("Race/Ring Points/") + name)->transform().position();
  }
  Transform& PlayerCar() const { return *racing->playerCar; }
  MeshOutline& Outline() const { return *racing->carOutLine; }
  // The time a ring move takes.
  double Slide() const { return racing->carBackMovementDelay; }
};

}  // namespace cr::racetest
