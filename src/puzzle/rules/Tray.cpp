/*
 * Answers how full a tray is and animates its way out. The full and empty tests look at one end
 * slot each, which relies on the transfers filling slots in order. A completed main tray goes
 * through MoveToCar, which later hands it to DiscardEmptyTray, while the trays behind it get
 * MoveTray.
 */
#include "puzzle/rules/Tray.h"

#include "platform/physics/Rigidbody.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/Renderer.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/tween/Tweens.h"

namespace cr {

bool Tray::IsTrayFull() const { return !slots.empty() && slots.back() && slots.back()->IsOccupied(); }

bool Tray::IsTrayEmpty() const { return slots.empty() || !slots.front() || !slots.front()->IsOccupied(); }

int Tray::FirstFreeSlot() const {
  for (size_t i = 0; i < slots.size(); ++i)
    if (slots[i] && !slots[i]->IsOccupied()) return int(i);
  return -1;
}

int Tray::FreeSlotCount() const {
  int n = 0;
  for (const Ref<SlotInfo>& s : slots) n += s && !s->IsOccupied();
  return n;
}

// The 0.2 s slide ends within the 0.25 s that CheckIfTrayComplete waits before activating the next
// tray.
void Tray::MoveTray(float endPos) { Tweens::DoMoveX(transform(), endPos, 0.2f).SetEase(Ease::InOutCirc); }

void Tray::MoveToCar(Transform& carTrans) {
  // Parenting comes first, so the local jump to zero ends at the car's own origin even while the
  // car moves.
  transform().SetParent(&carTrans, true);
  Tweens::DoLocalJump(transform(), {0, 0, 0}, 1.5f, 2, 0.45f);
  Tweens::DoScale(transform(), 1.0f, 0.25f);
  Tweens::DoRotateQuaternion(transform(), carTrans.rotation(), 0.25f).SetDelay(0.2f);
  // Starts while the grow above still runs: the tray grows for 0.2 s, then shrinks away.
  Tweens::DoScale(transform(), 0.0f, 0.75f).SetDelay(0.2f);
  // The shrink ends at 0.2 + 0.75 = 0.95 s, so the tray has no size left when physics takes over.
  CallLater("DiscardEmptyTray", 1.5f);
}

void Tray::DiscardEmptyTray() {
  if (!trayRB) return;
  // A kinematic body ignores forces, so this must precede the impulse.
  trayRB->isKinematic = false;
  const Transform* parent = transform().parent();
  const Vec3 forward = parent ? parent->forward() : transform().forward();
  trayRB->AddForce(forward * 5.0f, ForceMode::Impulse);
}

CR_REGISTER_TYPES(Tray) {
  RegisterComponent<Tray>("Tray")
      .Field("trayColor", &Tray::trayColor)
      .Field("isActive", &Tray::isActive)
      .Field("slots", &Tray::slots)
      .Field("timer", &Tray::timer)
      .Field("trayRatio", &Tray::trayRatio)
      .Field("glass", &Tray::glass)
      .Field("extraPiece", &Tray::extraPiece)
      .Field("tranAnimation", &Tray::tranAnimation)
      .Field("trayRB", &Tray::trayRB)
      .Field("trayEndPos", &Tray::trayEndPos)
      .Field("electricEffect", &Tray::electricEffect)
      .Method("DiscardEmptyTray", &Tray::DiscardEmptyTray);
}

}  // namespace cr
