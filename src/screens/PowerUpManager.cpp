#include "screens/PowerUpManager.h"

#include "platform/scene/SceneManager.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Button.h"

namespace cr {

void PowerUpManager::OnCreate() { ClaimInstance(this); }

void PowerUpManager::Start() {
  if (instance() != this) return;  // a second copy, on its way out
  currLevel = SceneManager::Get().activeBuildIndex();
}

// Without a table no power-up unlocks on this scene.
void PowerUpManager::SetPowerUpUnlockPanel(Ref<Object>, Ref<Text>, Ref<Image>) {}

CR_REGISTER_TYPES(PowerUpManager) {
  RegisterComponent<PowerUpManager>("PowerUpManager")
      .Field("currLevel", &PowerUpManager::currLevel)
      .Field("powerUpButton", &PowerUpManager::powerUpButton);
}

}  // namespace cr
