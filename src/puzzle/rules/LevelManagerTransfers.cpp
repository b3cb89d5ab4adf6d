// LevelManager: the piece transfers. Each picks its slots, books them at once (before
// the piece leaves), orders every piece's jump with its own delay, keeps the floors'
// piece lists in step and starts the completion routine when a main tray fills.
#include <algorithm>

#include "platform/render/ParticleEffect.h"
#include "puzzle/rules/LevelManager.h"

namespace cr {

namespace {
const Vec3 IntoMainTray{-90, -90, 0};
const Vec3 IntoHoldingTray{-90, 0, 0};

// Books `slot` for `piece` and orders its jump there.
void Send(PieceInfo& piece, SlotInfo& slot, float delay, const Vec3& rotation, const Vec3& scale, float power) {
  piece.MovePiece(slot.transform(), delay, rotation, scale, power);
  // Booking now, not on landing, lets the next FirstFreeSlot or IsTrayFull count this piece, even
  // within the same loop or tap.
  slot.occupiedPieceInfo = &piece;
}

void PlaceSpark(Tray& tray, SlotInfo& slot) {
  if (tray.electricEffect) tray.electricEffect->transform().SetPosition(slot.transform().position() + Vec3(-0.1f, 0, 0));
}
}  // namespace

// Fills slots in order from the first free one and stops once the tray is full. Pieces that found
// no slot stay on the floor, which is removed only when it holds none.
void LevelManager::TransferCoinsToMainTray(int coinCount, int floorIndex) {
  if (!selectedStack || !mainActiveTray) return;
  StackSpawner& stack = *selectedStack;
  Tray& tray = *mainActiveTray;
  const int first = tray.FirstFreeSlot();
  if (first < 0) return;
  std::vector<Ref<PieceInfo>>& coins = stack.floors[size_t(floorIndex)].coins;
  // A partner floor's authored count may be more than it still holds.
  const int count = std::min(coinCount, int(coins.size()));
  for (int i = 0; i < count && first + i < int(tray.slots.size()); ++i) {
    const size_t index = size_t(count - 1 - i);  // top piece first
    Ref<PieceInfo> piece = coins[index];
    SlotInfo& slot = *tray.slots[size_t(first + i)];
    if (piece) Send(*piece, slot, PieceStep * float(i), IntoMainTray, pieceScaleInMainTray, 3.5f);
    PlaceSpark(tray, slot);
    // With a count of 3 the indices run 2, 1, 0, so each erase leaves the lower ones still to come
    // in place.
    coins.erase(coins.begin() + std::ptrdiff_t(index));
    if (tray.IsTrayFull()) {
      // The moment the last piece lands.
      StartRoutine(CheckIfTrayComplete(PieceStep * float(i) + 0.2f));
      break;
    }
  }
  CallLater("PlayElectricEffect", 0.25f);
  // Erasing the floor also destroys the list that coins refers to, so coins must not be used after
  // this.
  if (coins.empty()) stack.floors.erase(stack.floors.begin() + floorIndex);
}

// Takes from the top floor, last piece first, going on to another holding tray when one fills. If
// the trays can take only three of five pieces, the floor stays with two; it is popped only when
// the whole count was placed.
void LevelManager::MovePieceToSecondaryTray(int coinCount) {
  if (!selectedStack || selectedStack->floors.empty()) return;
  StackSpawner& stack = *selectedStack;
  FloorData& floor = stack.floors.back();
  const int count = std::min(coinCount, int(floor.coins.size()));
  int placed = 0;
  while (placed < count) {
    Tray* tray = GetEmptySecondaryTray();
    if (!tray) break;  // the rest stay on the floor
    tray->trayColor = ToTrayColor(floor.coinColor);
    for (const Ref<SlotInfo>& slot : tray->slots) {
      if (placed >= count) break;
      if (!slot || slot->IsOccupied()) continue;
      Ref<PieceInfo> piece = floor.coins.back();
      if (piece) Send(*piece, *slot, PieceStep * float(placed), IntoHoldingTray, pieceScaleSecondaryTray, 3.0f);
      floor.coins.pop_back();
      ++placed;
    }
  }
  if (placed == count) stack.floors.pop_back();
}

// Runs when a new main tray becomes active and pulls matching pieces out of the holding trays. If
// they fill it, completion starts again from here, so several trays can finish in a row without a
// tap.
void LevelManager::SecondaryToMainTray() {
  if (!mainActiveTray) return;
  Tray& tray = *mainActiveTray;
  for (const Ref<Tray>& holding : secondaryTrays) {
    int m = tray.FirstFreeSlot();
    if (m < 0 || !holding) return;
    for (const Ref<SlotInfo>& from : holding->slots) {
      if (!from || !from->IsOccupied() || !Matches(from->occupiedPieceInfo->pieceColor, tray.trayColor)) continue;
      if (m >= int(tray.slots.size())) return;
      SlotInfo& to = *tray.slots[size_t(m)];
      PlaceSpark(tray, to);
      Ref<PieceInfo> piece = from->occupiedPieceInfo;
      from->occupiedPieceInfo = nullptr;
      // The delay follows the slot index, not a count per holding tray, so jumps stay staggered
      // across trays: slot 4 leaves four steps after slot 0.
      Send(*piece, to, PieceStep * float(m), IntoMainTray, pieceScaleInMainTray, 1.25f);
      const bool full = tray.IsTrayFull();
      if (full) StartRoutine(CheckIfTrayComplete(PieceStep * float(m) + 0.2f));
      CallLater("PlayElectricEffect", 0.25f);
      if (full) return;
      ++m;
    }
  }
}

void LevelManager::PlayElectricEffect() {
  if (mainActiveTray && mainActiveTray->electricEffect) mainActiveTray->electricEffect->Play();
}

// The first fit in list order wins, so an empty tray is taken before a later, partly filled one of
// the floor's colour.
Tray* LevelManager::GetEmptySecondaryTray() {
  const FloorData* top = selectedStack ? selectedStack->TopFloor() : nullptr;
  for (const Ref<Tray>& tray : secondaryTrays) {
    if (!tray) continue;
    if (tray->IsTrayEmpty()) return tray.Get();
    if (top && !tray->IsTrayFull() && int(tray->trayColor) == int(top->coinColor)) return tray.Get();
  }
  return nullptr;
}

// Counts only trays whose first slot is free, each with all its slots; free places in a started
// tray add nothing, even where the colour would match.
int LevelManager::GetSecondaryEmptySlotsCount() const {
  int n = 0;
  for (const Ref<Tray>& tray : secondaryTrays)
    if (tray && tray->IsTrayEmpty()) n += int(tray->slots.size());
  return n;
}

int LevelManager::GetMainEmptySlotsCount() const { return mainActiveTray ? mainActiveTray->FreeSlotCount() : 0; }

}  // namespace cr
