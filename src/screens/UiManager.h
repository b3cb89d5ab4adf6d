// UiManager: the level's on-screen interface. So far only what the puzzle and the race
// read and write: the clock label, the two position labels, the settings (for the
// vibration switch), the tutorial's panel and hand, and the switching on of tap input
// at level start.
#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "shell/Singleton.h"

namespace cr {

class Image;
class Object;
class SettingsManager;
class Text;

class UiManager : public Component, public Singleton<UiManager> {
 public:
  Ref<SettingsManager> settingsManager;
  Ref<Object> inGamePanel;
  Ref<Object> winPanel;
  Ref<Object> startPanel;
  Ref<Text> timerText;
  Ref<Text> bestTimeText;
  Ref<Text> playerPosTxt;
  Ref<Text> totalPosTxt;
  Ref<Image> handImage;
  Ref<Text> levelText;

  void OnCreate() override;
  void Start() override;
  void OnDisable() override;

  // Switches tap input on (the closing step of a pop-up, or a control bound to it).
  void TapToStart();
  Text* GetTimerTextObject() const;

 private:
  void OnLevelFail();
};

}  // namespace cr
