/*
 * Feeds a stand's reserve of stacks onto the board one at a time. Start shows the reserve count
 * and switches the reserve's colliders off. SpawnNextStack then takes the front of extraStacks
 * into activeStacks and starts ShowCoins, which reveals the pieces over later frames and turns the
 * collider on last. With no reserve left the displays go grey, and the stand sinks once
 * activeStacks is empty too.
 */
#include "puzzle/board/ChargerStack.h"

#include <algorithm>
#include <charconv>

#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Template.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"
#include "puzzle/board/PieceInfo.h"
#include "puzzle/board/StackSpawner.h"
#include "shell/AudioManager.h"

namespace cr {

namespace {
void SetCollider(StackSpawner& stack, bool on) {
  if (BoxCollider* c = stack.GetComponent<BoxCollider>()) c->SetEnabled(on);
}
}  // namespace

void ChargerStack::Start() {
  UpdateChargerVisuals(float(extraStacks.size()));
  for (const Ref<StackSpawner>& extra : extraStacks) {
    Log::Info("called");
    if (extra) SetCollider(*extra, false);
  }
  if (spawnLights && extraStacks.size() >= 2 && lightPrefab && lightPosition) {
    // Counting from 1 makes one light fewer than there are extra stacks: three stacks give two
    // lights, at 0.3 and 0.6 along x from lightPosition.
    for (size_t i = 1; i < extraStacks.size(); ++i) {
      Object* light = Instantiate(*lightPrefab, &transform());
      light->transform().SetPosition(lightPosition->position() + Vec3(0.3f * float(i), 0, 0));
    }
  }
}

// Call once for each emptied stack, since every call uses up one entry of the reserve. The emptied
// stack leaves activeStacks first, so that the check for an empty list further down sees only the
// others.
void ChargerStack::SpawnNextStack(Transform& currStack) {
  StackSpawner* emptied = currStack.GetComponent<StackSpawner>();
  auto it = std::find(activeStacks.begin(), activeStacks.end(), Ref<StackSpawner>(emptied));
  if (it != activeStacks.end()) activeStacks.erase(it);

  if (!extraStacks.empty()) {
    Ref<StackSpawner> next = extraStacks.front();
    extraStacks.erase(extraStacks.begin());
    if (next) {
      // The stack is moved before its reveal starts, so the pieces appear, and the effect follows
      // them, at the new place.
      next->transform().SetPosition(currStack.position());
      StartRoutine(ShowCoins(next, true, RevealStep));
    }
    activeStacks.push_back(next);
    UpdateChargerVisuals(float(extraStacks.size()));
    if (extraStacks.empty()) GreyDisplays();
    return;
  }
  // While another stack of the stand is still in play, the stand stays up and only the displays
  // and the counter change.
  if (activeStacks.empty()) {
    // The tween runs for a second, in which the stand may be destroyed, so the callback holds a
    // Ref and tests it.
    Ref<Object> stand = object();
    Tweens::DoMoveY(transform(), -4, 1).SetEase(Ease::Linear).OnComplete([stand] {
      if (stand) stand->SetActive(false);
    });
  }
  GreyDisplays();
  if (extraStacksCountTxt) extraStacksCountTxt->SetEnabled(false);
}

Routine ChargerStack::ShowCoins(Ref<StackSpawner> extraStack, bool isOn, float delay) {
  co_await WaitEndOfFrame();
  if (!extraStack) co_return;
  if (isOn) {
    if (chargingEffect) chargingEffect->Play();
    if (AudioManager* audio = AudioManager::instance()) audio->Play("Charge");
  }
  // The floors may change while this waits, so they are walked by index.
  for (size_t f = 0; extraStack && f < extraStack->floors.size(); ++f) {
    for (size_t k = 0; extraStack && f < extraStack->floors.size() && k < extraStack->floors[f].coins.size(); ++k) {
      Ref<PieceInfo> piece = extraStack->floors[f].coins[k];
      if (!piece) continue;
      piece->object()->SetActive(isOn);
      if (chargingEffect) chargingEffect->transform().SetPosition(piece->transform().position());
      if (delay > 0) co_await WaitSeconds(delay);
    }
  }
  // This comes last, so a stack being revealed has no collider switched on until all its pieces
  // have been shown.
  if (extraStack) SetCollider(*extraStack, isOn);
  if (isOn && chargingEffect) chargingEffect->Stop();
}

// std::to_chars writes the shortest form, so 3.0f gives "+3" without decimals. If the conversion
// failed, the text would be just "+".
void ChargerStack::UpdateChargerVisuals(float count) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, count);
  if (extraStacksCountTxt) extraStacksCountTxt->SetText("+" + std::string(buffer, ec == std::errc() ? end : buffer));
}

void ChargerStack::GreyDisplays() {
  for (const Ref<Renderer>& display : displays)
    if (display && display->materials.size() >= 2 && display->materials[1])
      display->materials[1]->SetColor("_BaseColor", Color{0.5f, 0.5f, 0.5f, 1});
}

CR_REGISTER_TYPES(ChargerStack) {
  RegisterComponent<ChargerStack>("ChargerStack")
      .Field("extraStacks", &ChargerStack::extraStacks)
      .Field("activeStacks", &ChargerStack::activeStacks)
      .Field("chargingEffect", &ChargerStack::chargingEffect)
      .Field("extraStacksCountTxt", &ChargerStack::extraStacksCountTxt)
      .Field("lightPrefab", &ChargerStack::lightPrefab)
      .Field("lightPosition", &ChargerStack::lightPosition)
      .Field("lights", &ChargerStack::lights)
      .Field("spawnLights", &ChargerStack::spawnLights)
      .Field("displays", &ChargerStack::displays);
}

}  // namespace cr
