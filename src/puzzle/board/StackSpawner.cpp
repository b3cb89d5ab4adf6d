/*
 * Builds a stack of pieces from its floor data and fades out its front cover on request. Start
 * runs BuildStack and then joins the StackManager's list. BuildStack makes the floors, pieces and
 * wires, records each piece in its floor's `coins`, which ChargerStack's ShowCoins walks later,
 * and ends by scaling the stand and having AdjustHeight fit the collider. RevealBatteryStand is
 * separate and touches only the cover.
 */
#include "puzzle/board/StackSpawner.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/Renderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/Template.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/tween/Tweens.h"
#include "puzzle/board/ChargerStack.h"
#include "puzzle/board/DoubleBattery.h"
#include "puzzle/board/Palette.h"
#include "puzzle/board/PieceInfo.h"
#include "puzzle/board/StackManager.h"
#include "puzzle/data/LevelLimits.h"

namespace cr {

namespace {
constexpr Color DeadGrey{0.5f, 0.5f, 0.5f, 1};

// Gives nullptr when the object, its Renderer or the material is missing, so callers need just one
// test.
Material* MaterialOf(const Ref<Object>& o) {
  if (!o) return nullptr;
  Renderer* r = o->GetComponent<Renderer>();
  return r ? r->material() : nullptr;
}

// Direct children are enough: an object is active in the hierarchy only if its parent is, so an
// active grandchild implies an active child.
bool HasActiveDescendant(const Transform& t) {
  for (Transform* child : t.children())
    if (child->object()->IsActiveInHierarchy()) return true;
  return false;
}
}  // namespace

void StackSpawner::Start() {
  BuildStack();
  // A stack whose BuildStack stopped for want of a prefab joins the list as well.
  if (StackManager* manager = StackManager::instance()) manager->stacks.push_back(this);
}

Color StackSpawner::PaletteColor(PieceColor color) const {
  return cr::PaletteColor(levelScriptable.get(), int(color), object()->Path());
}

// Run this once per stack: it adds floors, pieces and wires to whatever is there and clears
// nothing.
void StackSpawner::BuildStack() {
  if (!floorPrefab || !piecePrefab) {
    Log::Error(object()->Path() + ": StackSpawner needs a floorPrefab and a piecePrefab to build its floors");
    return;
  }
  const Vec3 stackPos = transform().position();
  // This carries the height on from floor to floor. With floors of 3 and 2 pieces it is 3 at the
  // second floor, whose first piece then sits one PieceSpacing above the last piece of the first
  // floor.
  int placed = 0;  // pieces placed so far in the whole stack
  for (size_t f = 0; f < floors.size(); ++f) {
    FloorData& floor = floors[f];
    Object* floorObject = Instantiate(*floorPrefab, &transform());
    // Floor heights are world heights that ignore the stack's own y: floor 0 is at 0.25 and floor
    // 2 at 2.25.
    floorObject->transform().SetPosition({stackPos.x, float(f) + 0.25f, stackPos.z});
    const Vec3 floorPos = floorObject->transform().position();
    for (int k = 0; k < floor.coinCount; ++k) {
      Object* pieceObject = Instantiate(*piecePrefab, &floorObject->transform());
      PieceInfo* piece = pieceObject->GetComponent<PieceInfo>();
      if (!piece) {
        Log::Error(object()->Path() + ": the piece template has no PieceInfo");
        // The faulty object is dropped and never reaches `coins`.
        Object::Destroy(pieceObject);
        continue;
      }
      // Heights run on across floors: the first piece of a stack sits at -0.05.
      pieceObject->transform().SetPosition({floorPos.x, float(placed + k - 1) * PieceSpacing + 0.1f, floorPos.z});
      // A dead piece looks grey, but its pieceColor below still gets the floor's colour, so the
      // real one can be shown later.
      const Color shown = floor.pieceType == PieceType::Dead ? DeadGrey : PaletteColor(floor.coinColor);
      if (piece->pieceRenderer && piece->pieceRenderer->material())
        piece->pieceRenderer->material()->SetColor("_BaseColor", shown);
      if (piece->trailRenderer && piece->trailRenderer->material) piece->trailRenderer->material->SetColor("_Color", shown);
      piece->pieceColor = floor.coinColor;
      piece->pieceType = floor.pieceType;
      floor.coins.push_back(piece);
      // Pieces of a reserve stack can be built hidden this way; ShowCoins activates them one by
      // one.
      pieceObject->SetActive(showCoinsOnStart);
      // The wire is a child of the stack, not of the piece, so it stays behind when the piece
      // moves under its slot. The piece keeps a reference through which PieceTransfer hides it.
      if (doubleBattery && doubleBattery->wirePrefab && doubleBattery->wireTransform) {
        Object* wire = Instantiate(*doubleBattery->wirePrefab, &transform());
        wire->transform().SetPosition(doubleBattery->wireTransform->position() +
                                      Vec3(0, float(placed + k) * PieceSpacing + 0.1f, 0.15f));
        wire->transform().SetEulerAngles({0, -180, 0});
        doubleBattery->wire.push_back(wire);
        piece->connectedWire = wire;
      }
    }
    placed += floor.coinCount;
  }
  // The y scale is set outright from the piece count, replacing the old value, while x and z are
  // kept.
  if (mainCellStand) {
    Transform& stand = mainCellStand->transform();
    const Vec3 s = stand.localScale();
    stand.SetLocalScale({s.x, float(placed) * StandScalePerPiece, s.z});
  }
  AdjustHeight(placed - 1);
}

// BuildStack passes one less than the piece count. A count of zero or less, as from a stack of a
// single piece, leaves the collider as it was.
void StackSpawner::AdjustHeight(int numberOfObjects) {
  BoxCollider* collider = GetComponent<BoxCollider>();
  if (numberOfObjects <= 0) {
    Log::Warning("Number of objects must be greater than zero.");
    return;
  }
  // An active floor object is enough to pass, even when its pieces are hidden.
  if (!HasActiveDescendant(transform())) {
    Log::Warning("No child objects found to adjust the BoxCollider height.");
    return;
  }
  if (!collider) return;
  // For a count of 5 the height is 1.0 and the centre lies at world y 0.45 - 0.2 = 0.25. That
  // point is then converted, because the collider's centre is in local space.
  const float height = float(numberOfObjects) * 0.2f;
  collider->size.y = height;
  const Vec3 p = transform().position();
  collider->center = transform().InverseTransformPoint({p.x, height * 0.5f * 0.9f - 0.2f, p.z});
}

// The cover fades to the prop's colour with alpha 0, or to its own colour with alpha 0 when there
// is no prop material. Without a front material there is nothing to fade and the call does
// nothing.
void StackSpawner::RevealBatteryStand() {
  Material* front = MaterialOf(cellStandfront);
  if (!front) return;
  Material* prop = MaterialOf(cellStandProp);
  const Color c = prop ? prop->color() : front->GetColor("_BaseColor");
  Renderer* frontRenderer = cellStandfront->GetComponent<Renderer>();
  Ref<Object> cover = cellStandfront;
  // Getter and setter look the material up afresh through the Ref on each call, since the cover
  // may be destroyed while the fade runs. It is deactivated only once the fade is complete.
  Tweens::To<Color>(
      frontRenderer,
      [cover] {
        Material* m = MaterialOf(cover);
        return m ? m->GetColor("_BaseColor") : Color{};
      },
      [cover](const Color& v) {
        if (Material* m = MaterialOf(cover)) m->SetColor("_BaseColor", v);
      },
      Color{c.r, c.g, c.b, 0}, 0.25f)
      .OnComplete([cover] {
        if (cover) cover->SetActive(false);
      });
}

CR_REGISTER_TYPES(StackSpawner) {
  FloorDataType()
      .Field("connectedFloor", &FloorData::connectedFloor)
      .Field("coins", &FloorData::coins);
  RegisterComponent<StackSpawner>("StackSpawner")
      .Field("stackType", &StackSpawner::stackType)
      .Field("showCoinsOnStart", &StackSpawner::showCoinsOnStart)
      .Field("floors", &StackSpawner::floors, {0, MaxFloorsPerStack})
      .Field("piecePrefab", &StackSpawner::piecePrefab)
      .Field("floorPrefab", &StackSpawner::floorPrefab)
      .Field("connectedStack", &StackSpawner::connectedStack)
      .Field("levelScriptable", &StackSpawner::levelScriptable)
      .Field("connectedWire", &StackSpawner::connectedWire)
      .Field("glassMatforStand", &StackSpawner::glassMatforStand)
      .Field("cellStandProp", &StackSpawner::cellStandProp)
      .Field("cellStandfront", &StackSpawner::cellStandfront)
      .Field("cellStandTop", &StackSpawner::cellStandTop)
      .Field("mainCellStand", &StackSpawner::mainCellStand)
      .Field("chargerStack", &StackSpawner::chargerStack)
      .Field("electricEffect", &StackSpawner::electricEffect)
      .Field("doubleBattery", &StackSpawner::doubleBattery)
      .Field("wireEffect", &StackSpawner::wireEffect)
      .Method("BuildStack", &StackSpawner::BuildStack)
      .Method("AdjustHeight", &StackSpawner::AdjustHeight)
      .Method("RevealBatteryStand", &StackSpawner::RevealBatteryStand)
      .Method("RemoveWireEffect", &StackSpawner::RemoveWireEffect)
      .SceneCheck([](const std::vector<const StackSpawner*>& stacks, ReadContext& ctx) {
        // The limit is per level, so it takes a sum over all stacks, which the range on `floors`
        // cannot check. A total of exactly MaxPiecesPerLevel still passes.
        long pieces = 0;
        for (const StackSpawner* stack : stacks)
          for (const FloorData& floor : stack->floors) pieces += floor.coinCount;
        if (pieces > MaxPiecesPerLevel)
          ctx.Fail("the stacks of this scene hold " + std::to_string(pieces) + " pieces; a level holds at most " +
                   std::to_string(MaxPiecesPerLevel));
      });
}

}  // namespace cr
