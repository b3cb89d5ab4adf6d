// LevelManager: creation, the start step (trays, budgets, clock subscription, attempt
// counter), tap input switching, the extra holding tray, and the type registration.
#include "puzzle/rules/LevelManager.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Template.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/store/Prefs.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiSystem.h"
#include "puzzle/board/Palette.h"
#include "puzzle/clock/Timer.h"
#include "shell/GameManager.h"
#include "shell/InputManager.h"

namespace cr {

namespace {
// Returns null, after logging, when the template carries no Tray; callers leave such a result out
// of their tray lists.
Tray* MakeTray(const Template& t, const Vec3& position, const Quat& rotation, const std::string& who) {
  Object* o = Instantiate(t, position, rotation);
  Tray* tray = o->GetComponent<Tray>();
  if (!tray) Log::Error(who + ": the tray template " + t.name() + " has no Tray");
  return tray;
}
}  // namespace

void LevelManager::OnCreate() { ClaimInstance(this); }

// The order matters: ConstructLevel fills mainTrays, which the tray count, the opponents' share
// and the budgets all read, and bestTime has to be taken from the asset before
// AssignTimeForEachTray multiplies by it.
void LevelManager::Start() {
  // A second copy is on its way out and does nothing (its object goes at the end of the
  // frame, after the start steps).
  if (instance() != this) return;
  // Done before any tray is built, so tweens belonging to the new level are not caught by it.
  Log::Info(std::to_string(Tweens::KillAll(true)));
  ConstructLevel();
  if (levelScriptable) bestTime = levelScriptable->bestTime;
  trayCount = int(mainTrays.size());
  // Divided as floats to keep the fraction: 16 opponents over 5 trays give 3.2. A level without
  // trays gets 0 instead of a division by zero.
  opponentsToCross = trayCount > 0 ? float(opponentCount) / float(trayCount) : 0;
  AssignTimeForEachTray();
  StartGame();
  InitaliseAttempNo();
}

// Builds the main queue and then the holding trays, appending to the two lists. Both templates are
// checked before anything is made, so a level lacking either one gets no trays at all.
void LevelManager::ConstructLevel() {
  const std::string who = object()->Path();
  if (!levelScriptable) {
    Log::Error(who + ": LevelManager has no levelScriptable, so the level has no trays");
    return;
  }
  const LevelScriptable& level = *levelScriptable;
  if (!level.mainTrayPrefab || !level.secondaryTrayPrefab) {
    Log::Error(who + ": the level asset needs both a mainTrayPrefab and a secondaryTrayPrefab");
    return;
  }
  const Transform& head = level.mainTrayPrefab->prototype()->transform();
  for (size_t i = 0; i < level.mainTraydata.size(); ++i) {
    const MainTrayData& data = level.mainTraydata[i];
    // The queue runs towards negative x from the template's own pose: the third tray (i = 2)
    // stands 9 units from the head. The offset follows the index in the asset, so a tray that
    // could not be made leaves its place empty.
    Tray* tray = MakeTray(*level.mainTrayPrefab, head.position() - Vec3(MainTraySpacing * float(i), 0, 0),
                          head.rotation(), who);
    if (!tray) continue;
    // The colour's number picks the palette entry, so Yellow (5) takes entry 5. The glass is
    // optional, and a tray without it still gets its ratio and colour below.
    if (tray->glass && tray->glass->material())
      tray->glass->material()->SetColor("_BaseColor", PaletteColor(&level, int(data.mainTrayColor), who));
    tray->trayRatio = data.timeRatio;
    tray->trayColor = data.mainTrayColor;
    mainTrays.push_back(tray);
  }
  // Only the head starts active, because UpdateTrayTime runs down the budget of mainActiveTray
  // alone.
  if (!mainTrays.empty()) {
    mainActiveTray = mainTrays.front();
    mainActiveTray->isActive = true;
  }
  const Transform& first = level.secondaryTrayPrefab->prototype()->transform();
  // Holding trays go the other way, towards positive x: the third one stands 1.7 from the first.
  for (int i = 0; i < level.secondaryTrayCount; ++i)
    if (Tray* tray = MakeTray(*level.secondaryTrayPrefab,
                              first.position() + Vec3(HoldingTraySpacing * float(i), 0, 0), first.rotation(), who))
      secondaryTrays.push_back(tray);
}

// Weighs each tray's ratio against an even share of the time. With 4 trays, a bestTime of 20 and a
// ratio of 0.5, the even share is 0.25, the coefficient 2 and the budget 2 x 5 = 10 seconds. The
// tray count cancels out, so a budget equals ratio x bestTime apart from rounding.
void LevelManager::AssignTimeForEachTray() {
  const int n = int(mainTrays.size());
  if (n == 0) return;
  // Single precision, in this order, as the budgets have always been worked out.
  normalTimeCoeff = 1.0f / float(n);
  for (const Ref<Tray>& tray : mainTrays) {
    if (!tray) continue;
    actualTimeCoeff = tray->trayRatio / normalTimeCoeff;
    tray->timer = actualTimeCoeff * (bestTime / float(n));
  }
}

// From here each clock tick reaches UpdateTrayTime with its frame time; OnDisable takes the
// subscription back.
void LevelManager::StartGame() {
  if (Timer* timer = Timer::instance())
    timer->trayTimeAction.Add(this, &LevelManager::UpdateTrayTime);
  else
    Log::Error(object()->Path() + ": the level scene has no Timer, so tray budgets never run down");
}

// Until a GameManager exists this schedules itself again every 0.1 seconds and returns before
// touching the count, so waiting does not add attempts. Once one is found, the next number goes
// both to the running game and to Prefs.
void LevelManager::InitaliseAttempNo() {
  GameManager* game = GameManager::instance();
  if (!game) {
    CallLater("InitaliseAttempNo", 0.1f);
    return;
  }
  const int attempt = GameManager::NextCount(Prefs::GetInt(GameManager::AttemptNoKey, 0));
  game->attemptNo = attempt;
  Prefs::SetInt(GameManager::AttemptNoKey, attempt);
}

void LevelManager::SubscribeInput() {
  InputManager* input = InputManager::instance();
  if (!input) {
    Log::Error(object()->Path() + ": tap input cannot be switched on without an InputManager");
    return;
  }
  if (input->Tap.Count(this, &LevelManager::Tap) > 0) return;
  input->Tap.Add(this, &LevelManager::Tap);
}

void LevelManager::UnsubscribeInput() {
  if (InputManager* input = InputManager::instance()) input->Tap.Remove(this, &LevelManager::Tap);
}

// Asks the Tap event itself instead of keeping a flag, so the answer cannot drift from the real
// subscription. The cast is there because the handler is registered with a non-const pointer;
// nothing is changed through it.
bool LevelManager::IsInputOn() const {
  InputManager* input = InputManager::instance();
  return input && input->Tap.Count(const_cast<LevelManager*>(this), &LevelManager::Tap) > 0;
}

// Undoes both subscriptions, so neither taps nor clock ticks reach a disabled manager. Either
// singleton may be absent at this point, hence the null checks.
void LevelManager::OnDisable() {
  UnsubscribeInput();
  if (Timer* timer = Timer::instance()) timer->trayTimeAction.Remove(this, &LevelManager::UpdateTrayTime);
}

// Makes room by sliding each holding tray 0.5 to the left, then adds the new one.
void LevelManager::AddSecondaryTray() {
  for (const Ref<Tray>& tray : secondaryTrays)
    if (tray) Tweens::DoMoveX(tray->transform(), tray->transform().position().x - 0.5f, 0.25f).SetEase(Ease::InCirc);
  // The wait outlasts the 0.25 second slide because AddTray measures from where the last tray
  // stands. A last tray at x 1.7 comes to rest at 1.2 and the new one goes to 2.05; placed during
  // the slide, it would end up too far right.
  CallLater("AddTray", 0.35f);
}

// Needs a live last tray to measure from; with none, or without the template, it adds nothing.
void LevelManager::AddTray() {
  if (!levelScriptable || !levelScriptable->secondaryTrayPrefab || secondaryTrays.empty() || !secondaryTrays.back())
    return;
  const Template& t = *levelScriptable->secondaryTrayPrefab;
  const Vec3 at = secondaryTrays.back()->transform().position() + Vec3(HoldingTraySpacing, 0, 0);
  if (Tray* tray = MakeTray(t, at, t.prototype()->transform().rotation(), object()->Path()))
    secondaryTrays.push_back(tray);
}

bool LevelManager::IsPointerOverUI() const { return UiSystem::IsPointerOverUi(); }

// LevelManager names this struct as a friend, which lets it register the private trayCount,
// normalTimeCoeff and actualTimeCoeff. AddTray and InitaliseAttempNo are also scheduled by name
// through CallLater, so those strings and the names registered here have to change together.
struct LevelManagerTypes {
  static void Register() {
    RegisterComponent<LevelManager>("LevelManager")
        .Field("levelScriptable", &LevelManager::levelScriptable)
        .Field("selectedStack", &LevelManager::selectedStack)
        .Field("selectedColor", &LevelManager::selectedColor)
        .Field("mainActiveTray", &LevelManager::mainActiveTray)
        .Field("mainTrays", &LevelManager::mainTrays)
        .Field("secondaryTrays", &LevelManager::secondaryTrays)
        .Field("car", &LevelManager::car)
        .Field("roadMovingAnim", &LevelManager::roadMovingAnim)
        .Field("pieceScaleInMainTray", &LevelManager::pieceScaleInMainTray)
        .Field("pieceScaleSecondaryTray", &LevelManager::pieceScaleSecondaryTray)
        .Field("bestTime", &LevelManager::bestTime)
        .Field("opponentCount", &LevelManager::opponentCount)
        .Field("trayCount", &LevelManager::trayCount)
        .Field("opponentsToCross", &LevelManager::opponentsToCross)
        .Field("normalTimeCoeff", &LevelManager::normalTimeCoeff)
        .Field("actualTimeCoeff", &LevelManager::actualTimeCoeff)
        .Field("electricEffect", &LevelManager::electricEffect)
        .Field("moveCount", &LevelManager::moveCount)
        .Field("connectedCanMove", &LevelManager::connectedCanMove)
        .Method("SubscribeInput", &LevelManager::SubscribeInput)
        .Method("UnsubscribeInput", &LevelManager::UnsubscribeInput)
        .Method("InitaliseAttempNo", &LevelManager::InitaliseAttempNo)
        .Method("AddSecondaryTray", &LevelManager::AddSecondaryTray)
        .Method("AddTray", &LevelManager::AddTray)
        .Method("SelectStack", &LevelManager::SelectStack)
        .Method("DelayAfterFail", &LevelManager::DelayAfterFail)
        .Method("PlayElectricEffect", &LevelManager::PlayElectricEffect)
        .Method("SecondaryToMainTray", &LevelManager::SecondaryToMainTray);
  }
};

CR_REGISTER_TYPES(LevelManager) { LevelManagerTypes::Register(); }

}  // namespace cr
