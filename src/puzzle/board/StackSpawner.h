// StackSpawner: a battery stand on the board with its floors of pieces. At the start it
// builds its floor objects and pieces from the authored floors, sizes its stand and tap
// collider to the pile, and joins the level's list of stacks.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "puzzle/data/FloorData.h"
#include "puzzle/data/LevelScriptable.h"

namespace cr {

class ChargerStack;
class DoubleBattery;
class Material;
class Object;
class ParticleEffect;
class Template;

class StackSpawner : public Component {
 public:
  static constexpr float PieceSpacing = 0.15f;
  static constexpr float StandScalePerPiece = 0.085f;

  PieceType stackType = PieceType::Normal;  // a Wire stack turns as it sinks
  bool showCoinsOnStart = true;             // off: pieces are built hidden (charger stacks)
  std::vector<FloorData> floors;            // bottom first; a floor goes once its pieces left
  std::shared_ptr<Template> piecePrefab;
  std::shared_ptr<Template> floorPrefab;
  Ref<StackSpawner> connectedStack;  // partner for linked floors; cleared by the dead-stack reveal
  std::shared_ptr<LevelScriptable> levelScriptable;  // the palette
  Ref<Object> connectedWire;
  std::shared_ptr<Material> glassMatforStand;  // not read
  Ref<Object> cellStandProp;   // its material colour is what the front cover fades towards
  Ref<Object> cellStandfront;  // the front cover
  Ref<Object> cellStandTop;    // not read
  Ref<Object> mainCellStand;   // the stand, scaled in height to the pile
  Ref<ChargerStack> chargerStack;
  Ref<ParticleEffect> electricEffect;  // not read
  Ref<DoubleBattery> doubleBattery;
  Ref<ParticleEffect> wireEffect;      // not read

  void Start() override;

  void BuildStack();
  // Sizes the box collider for `numberOfObjects` (the number of pieces - 1).
  void AdjustHeight(int numberOfObjects);
  void RevealBatteryStand();
  void RemoveWireEffect() {}

  // The top floor, or nullptr when the stack has none.
  FloorData* TopFloor() { return floors.empty() ? nullptr : &floors.back(); }
  int TopFloorIndex() const { return int(floors.size()) - 1; }
  // The palette colour of `color`, or white (with an error naming the stack) when the
  // level asset has none for it.
  Color PaletteColor(PieceColor color) const;
};

}  // namespace cr
