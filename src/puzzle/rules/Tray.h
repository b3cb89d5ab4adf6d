// Tray: a main tray or a holding tray, an ordered list of slots. A full main tray jumps
// onto the player's car and is then let go to physics; the trays behind it slide up.
#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "puzzle/data/PieceColor.h"
#include "puzzle/rules/SlotInfo.h"

namespace cr {

class Animator;
class ParticleEffect;
class Renderer;
class Rigidbody;
class Transform;

class Tray : public Component {
 public:
  TrayColor trayColor = TrayColor::Red;
  bool isActive = false;         // set on the head main tray; no rule reads it
  std::vector<Ref<SlotInfo>> slots;  // in fill order; at least one
  float timer = 0;               // a main tray's remaining time budget, seconds
  float trayRatio = 0;           // its share of the level's target time
  Ref<Renderer> glass;           // takes a main tray's colour
  Ref<Renderer> extraPiece;      // not read
  Ref<Transform> trayEndPos;     // not read
  Ref<ParticleEffect> electricEffect;
  Ref<Animator> tranAnimation;  // not read
  Ref<Rigidbody> trayRB;        // kinematic until the tray is discarded

  // Full: the last slot is occupied. Empty: the first slot is free. A holding tray
  // emptied part-way from its first slot is both.
  bool IsTrayFull() const;
  bool IsTrayEmpty() const;
  // The first free slot in order, or -1.
  int FirstFreeSlot() const;
  int FreeSlotCount() const;

  // Slides to world x = endPos.
  void MoveTray(float endPos);
  // Jumps onto the car, shrinks away, and is let go 1.5 s later.
  void MoveToCar(Transform& carTrans);
  void DiscardEmptyTray();
};

}  // namespace cr
