// LevelManager: the tap and move rules. A tap picks the stack under the pointer; locked
// floors shake, linked floors move only together with their partner floor, and the top
// floor's pieces go to the active main tray or to holding trays.
#include <string>

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleEffect.h"
#include "platform/tween/Tweens.h"
#include "puzzle/board/StackManager.h"
#include "puzzle/clock/Timer.h"
#include "puzzle/rules/LevelManager.h"
#include "race/RaceManager.h"
#include "shell/AudioManager.h"
#include "shell/MissionInfo.h"
#include "shell/Vibration.h"

namespace cr {

namespace {
void ShakeParent(LevelManager& level, StackSpawner& stack) {
  if (Transform* parent = stack.transform().parent()) level.ShakeStack(*parent->object());
}
}  // namespace

void LevelManager::Tap(Vec2 /*mousePos*/) { SelectStack(); }

void LevelManager::StartLevel() {
  Log::Info("Started");
  MissionInfo::Current().Send(MissionEventKind::Started);
  if (RaceManager* race = RaceManager::instance()) race->StartRace();
  // A tap before the first move that moves nothing starts the level again; a second
  // clock beside the running one would run every budget down twice as fast.
  if (Timer* timer = Timer::instance(); timer && !timer->IsRunning()) timer->StartTimer(timer->totalTime);
  if (StackManager* stacks = StackManager::instance()) stacks->RevealStacks();
}

void LevelManager::SelectStack() {
  Camera* camera = Camera::main();
  if (!camera) return;
  RaycastHit hit;
  const Vec2 pointer = Input::mousePosition();
  if (!Physics::Raycast(camera->ScreenPointToRay({pointer.x, pointer.y, 0}), Physics::Infinity, StackLayerMask, hit))
    return;
  selectedStack = hit.object ? hit.object->GetComponent<StackSpawner>() : nullptr;
  if (moveCount <= 0) StartLevel();

  StackSpawner* stack = selectedStack.Get();
  if (!stack || stack->floors.empty()) return;
  FloorData& top = stack->floors.back();
  if (top.immovable) {
    ShakeStack(*stack->object());
    return;
  }
  StackSpawner* partner = (top.pieceType == PieceType::Wire ? top.connectedFloor : stack->connectedStack).Get();
  if (top.isConnected && (!partner || top.connectedFloorInt != partner->TopFloorIndex())) {
    ShakeStack(*stack->object());
    return;
  }
  if (partner)
    if (FloorData* partnerTop = partner->TopFloor(); partnerTop && partnerTop->connectedWire) {
      partnerTop->connectedWire->SetActive(false);
      Log::Info(partnerTop->connectedWire->name());
    }

  // The tapped floor may leave its stack below, so what the rest needs is kept now.
  const bool isConnected = top.isConnected;
  const int partnerFloor = top.connectedFloorInt;
  if (isConnected) {
    if (!mainActiveTray) return;
    if (!ConnectedShouldMove(*partner, partnerFloor)) {
      const TrayColor active = mainActiveTray->trayColor;
      const bool either = Matches(top.coinColor, active) || Matches(partner->floors[size_t(partnerFloor)].coinColor, active);
      // The level is lost at this tap, whether the fail is raised now or after the shake.
      connectedCanMove = false;
      if (either) {
        SwitchPowerUpOff();  // the fail is raised after the shake, but no press may come first
        Log::Info("cantmove");
        Vibrate(HapticType::MediumImpact);
        ShakeParent(*this, *partner);
        CallLater("DelayAfterFail", 0.25f);
      } else {
        ShakeParent(*this, *partner);
        Vibrate(HapticType::MediumImpact);
        RaiseFail();
      }
      return;
    }
  }

  const int pieces = int(top.coins.size());
  const bool mainTrayWasActive = bool(mainActiveTray);
  GetPieceDestination(pieces, mainTrayWasActive, stack->TopFloorIndex());
  StartRoutine(CheckIfStackEmpty(stack, isConnected));
  StartRoutine(CheckForLevelFail(mainActiveTray, mainTrayWasActive ? 0.0f : 0.5f));
  if (partner)
    if (FloorData* partnerTop = partner->TopFloor(); partnerTop && partnerTop->pieceType == PieceType::Dead)
      RevealDeadStack(pieces);
  if (isConnected) {
    selectedStack = partner;
    if (partnerFloor == partner->TopFloorIndex()) {
      GetPieceDestination(partner->floors[size_t(partnerFloor)].coinCount, mainTrayWasActive, partnerFloor);
      if (partner->connectedWire) partner->connectedWire->SetActive(false);
    }
  }
  ++moveCount;
  selectedStack = nullptr;
}

void LevelManager::ShakeStack(Object& currStack) {
  Tweens::ShakeSettings settings;
  settings.vibrato = 5;
  settings.randomness = 0;
  settings.snapping = false;
  settings.fadeOut = true;
  Tweens::DoShakePosition(currStack.transform(), 0.1f, 0.5f, settings);
}

bool LevelManager::ConnectedShouldMove(StackSpawner& connStack, int connectedFloor) {
  const FloorData* top = selectedStack ? selectedStack->TopFloor() : nullptr;
  if (!top || connectedFloor < 0 || size_t(connectedFloor) >= connStack.floors.size()) return false;
  return GetSecondaryEmptySlotsCount() >= top->coinCount + connStack.floors[size_t(connectedFloor)].coinCount;
}

void LevelManager::GetPieceDestination(int coinCount, bool isMainTrayActive, int floorIndex) {
  if (!selectedStack || floorIndex < 0 || size_t(floorIndex) >= selectedStack->floors.size()) return;
  const FloorData& floor = selectedStack->floors[size_t(floorIndex)];
  if (isMainTrayActive && mainActiveTray && Matches(floor.coinColor, mainActiveTray->trayColor) &&
      !mainActiveTray->IsTrayFull())
    TransferCoinsToMainTray(coinCount, floorIndex);
  else
    MovePieceToSecondaryTray(coinCount);
}

void LevelManager::RevealDeadStack(int coinCount) {
  if (AudioManager* audio = AudioManager::instance()) audio->Play("Reveal");
  // The reveal goes to the tapped stack's own partner, also when a Wire floor named another.
  Ref<StackSpawner> dead = selectedStack ? selectedStack->connectedStack : nullptr;
  if (!dead) return;
  auto uncover = [dead, coinCount] {
    if (!dead || dead->floors.empty()) return;
    size_t f = 0;
    for (size_t i = 0; i < dead->floors.size(); ++i)
      if (dead->floors[i].immovable) {
        f = i;
        break;
      }
    FloorData& floor = dead->floors[f];
    const Color c = dead->PaletteColor(floor.coinColor);
    for (int i = 0; i < coinCount && size_t(i) < floor.coins.size(); ++i)
      if (floor.coins[size_t(i)]) floor.coins[size_t(i)]->RevealPieces(PieceStep * float(i), c);
    floor.immovable = false;
    if (int(f) == dead->TopFloorIndex()) {
      dead->connectedStack = nullptr;
      if (dead->connectedWire) dead->connectedWire->SetActive(false);
    }
  };
  if (!electricEffect) {
    uncover();
    return;
  }
  Ref<Object> spark = electricEffect->object();
  spark->SetActive(true);
  spark->transform().SetPosition(selectedStack->transform().position());
  Tweens::DoJump(spark->transform(), dead->transform().position(), -1, 1, 0.4f).OnComplete([spark, uncover] {
    if (spark) spark->SetActive(false);
    uncover();
  });
}

void LevelManager::DelayAfterFail() { RaiseFail(); }

}  // namespace cr
