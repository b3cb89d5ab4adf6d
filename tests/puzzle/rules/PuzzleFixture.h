// A small level built from code for the puzzle tests: managers, a top-down camera,
// piece, floor and tray templates, stacks placed on demand, and taps through the real
// input road (pointer, InputManager, ray cast). Sounds are seen through the named-sound
// service's log line for a name missing from its (empty) table.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/haptics/Haptics.h"
#include "platform/input/Input.h"
#include "platform/loop/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/Template.h"
#include "platform/scene/World.h"
#include "platform/sdk/Analytics.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "puzzle/board/PieceInfo.h"
#include "puzzle/board/StackManager.h"
#include "puzzle/board/StackSpawner.h"
#include "puzzle/clock/Timer.h"
#include "puzzle/rules/LevelManager.h"
#include "race/RaceManager.h"
#include "screens/PowerUpManager.h"
#include "screens/SettingsManager.h"
#include "screens/UiManager.h"
#include "shell/AudioManager.h"
#include "shell/InputManager.h"

namespace cr::puzzletest {

// The PuzzleWorld constructor copies these eight entries whole, in this order, into the level's
// colors, so reordering or shortening the list changes what the level sees at an index.
inline const Color Palette[8] = {{0.93f, 0.26f, 0.26f}, {0.22f, 0.47f, 0.96f}, {0.27f, 0.80f, 0.35f},
                                 {0.98f, 0.45f, 0.75f}, {0.55f, 0.36f, 0.22f}, {0.99f, 0.84f, 0.20f},
                                 {0.20f, 0.85f, 0.90f}, {0.60f, 0.35f, 0.90f}};

// Makes a new material per call, so a colour set on one object's renderer cannot show up on
// another. AddStack relies on this when it tints the front and the prop differently.
inline std::shared_ptr<Material> NewMaterial() {
  auto m = std::make_shared<Material>();
  m->SetColor("_BaseColor", Color{1, 1, 1, 1});
  m->SetColor("_Color", Color{1, 1, 1, 1});
  return m;
}

// The material goes into the list right away because AddStack dereferences material() on the
// returned renderer.
inline MeshRenderer* AddRenderer(Object* o) {
  auto* r = o->AddComponent<MeshRenderer>();
  r->materials.push_back(NewMaterial());
  return r;
}

// Builds the piece as an object tree and turns it into a template. The renderer, trail and audio
// references set on PieceInfo all point at components of this same tree, not at anything shared
// between pieces.
inline std::shared_ptr<Template> PieceTemplate() {
  ObjectTree tree;
  Object* root = tree.NewObject("Piece", nullptr);
  auto* piece = root->AddComponent<PieceInfo>();
  piece->pieceRenderer = AddRenderer(root);
  auto* trail = root->AddComponent<TrailRenderer>();
  trail->material = NewMaterial();
  trail->SetEnabled(false);
  piece->trailRenderer = trail;
  piece->pieceAudioSource = root->AddComponent<AudioSource>();
  // The tree is moved away here, so root, piece and trail must not be used after this line.
  return Template::FromTree(std::move(tree), "piece");
}

inline std::shared_ptr<Template> EmptyTemplate(const std::string& name) {
  ObjectTree tree;
  tree.NewObject(name, nullptr);
  return Template::FromTree(std::move(tree), name);
}

// A tray of `slots` slots at `position`, 0.2 apart along x.
inline std::shared_ptr<Template> TrayTemplate(const std::string& name, int slots, Vec3 position) {
  // Slots are pushed in index order, so slots[0] sits on the tray's own origin and a higher index
  // lies further along x. The tests depend on that order when they check which slot a piece was
  // given.
  ObjectTree tree;
  Object* root = tree.NewObject(name, nullptr);
  root->transform().SetLocalPosition(position);
  auto* tray = root->AddComponent<Tray>();
  for (int i = 0; i < slots; ++i) {
    Object* slot = tree.NewObject("Slot " + std::to_string(i), root);
    // The position is relative to the tray: four slots stand at x = 0, 0.2, 0.4 and 0.6 from the
    // root.
    slot->transform().SetLocalPosition({0.2f * float(i), 0, 0});
    tray->slots.push_back(slot->AddComponent<SlotInfo>());
  }
  tray->glass = AddRenderer(tree.NewObject("Glass", root));
  tray->electricEffect = tree.NewObject("Spark", root)->AddComponent<ParticleEffect>();
  tray->electricEffect->playOnAwake = false;
  tray->trayRB = root->AddComponent<Rigidbody>();
  // A kinematic body is placed by code and does not fall or react to forces, so the tray stays
  // where the level puts it.
  tray->trayRB->isKinematic = true;
  return Template::FromTree(std::move(tree), name);
}

// Describes a floor by colour and number without making any pieces. The tests read the floor's
// coins after Begin(), when the stack has built them.
inline FloorData Floor(PieceColor color, int count, PieceType type = PieceType::Normal) {
  FloorData f;
  f.coinColor = color;
  f.coinCount = count;
  f.pieceType = type;
  return f;
}

// Owns the engine and wires the level by hand. The usual order is construct, AddStack, Begin, then
// taps and frames, since Begin runs the start step that needs the stacks and settings in place.
// The constructor's subscriptions capture this, so the object has to stay at one address while the
// level can raise its actions.
class PuzzleWorld {
 public:
  static constexpr Vec3 MainTrayAt{0, 0, 8};
  static constexpr Vec3 HoldingTrayAt{-2, 0, 6};

  // Read once, in the constructor; changing an Options value afterwards has no effect on a world
  // already built.
  struct Options {
    int mainSlots = 4;
    int holdingSlots = 3;
    int holdingTrays = 2;
    float bestTime = 60;
    std::vector<MainTrayData> mainTrays = {{TrayColor::Red, 0.5f}, {TrayColor::Blue, 0.3f}, {TrayColor::Green, 0.2f}};
    int totalPos = 8;
    int playerPos = 5;
    bool vibration = true;
    // Seconds per frame. Tests convert delays to frame counts with it: 0.1 s is 6 frames and 0.3 s
    // is 18, so another value here would shift their timing checks.
    double frameTime = 1.0 / 60;
  };

  // Delegates instead of giving the other constructor a default argument, because Options has
  // member initialisers that cannot be used in a default argument until the enclosing class is
  // complete.
  PuzzleWorld() : PuzzleWorld(Options{}) {}
  // Templates and level data come first, then the camera, the managers and the screens, with all
  // references set before the first Step. The log member is built before this body runs, so it
  // already exists when the managers are added.
  explicit PuzzleWorld(const Options& o) : engine({CELLRALLY_ASSETS_DIR, o.frameTime}) {
    Log::SetEcho(false);
    level = std::make_shared<LevelScriptable>();
    level->bestTime = o.bestTime;
    level->colors.assign(std::begin(Palette), std::end(Palette));
    level->mainTraydata = o.mainTrays;
    level->secondaryTrayCount = o.holdingTrays;
    level->mainTrayPrefab = TrayTemplate("Main Tray", o.mainSlots, MainTrayAt);
    level->secondaryTrayPrefab = TrayTemplate("Holding Tray", o.holdingSlots, HoldingTrayAt);
    piecePrefab = PieceTemplate();
    floorPrefab = EmptyTemplate("Floor");

    World& w = engine.world();
    Object* cameraObject = w.NewObject("Camera");
    // Thirty units up and pitched 90 degrees, the camera looks straight down on the XZ plane where
    // stacks and trays are laid out.
    cameraObject->transform().SetPosition({0, 30, 0});
    cameraObject->transform().SetEulerAngles({90, 0, 0});
    camera = cameraObject->AddComponent<Camera>();
    camera->isMain = true;

    Object* audio = w.NewObject("Audio");
    audio->AddComponent<AudioManager>();

    Object* ui = w.NewObject("Ui");
    clockLabel = w.NewObject("Clock", &ui->transform())->AddComponent<Text>();
    playerPosLabel = w.NewObject("Player Pos", &ui->transform())->AddComponent<Text>();
    totalPosLabel = w.NewObject("Total Pos", &ui->transform())->AddComponent<Text>();
    vibrationToggle = w.NewObject("Vibration", &ui->transform())->AddComponent<Toggle>();
    powerUpButton = w.NewObject("Power Up", &ui->transform())->AddComponent<Button>();
    // Written before SettingsManager exists, so the value is in place whenever it is read. Both
    // outcomes are stored explicitly, 1 or 0, so a value left by an earlier world cannot decide
    // this one.
    Prefs::SetInt(SettingsManager::VibrationKey, o.vibration ? 1 : 0);
    settings = ui->AddComponent<SettingsManager>();
    settings->vibrationToggle = vibrationToggle;
    powerUps = ui->AddComponent<PowerUpManager>();
    powerUps->powerUpButton = powerUpButton;

    Object* managers = w.NewObject("Managers");
    input = managers->AddComponent<InputManager>();
    input->mouseInput = true;
    stacks = managers->AddComponent<StackManager>();
    timer = managers->AddComponent<Timer>();
    race = managers->AddComponent<RaceManager>();
    race->totalPos = o.totalPos;
    race->playerPos = o.playerPos;
    Object* carObject = w.NewObject("Car");
    carObject->transform().SetPosition({0, 0, 12});
    levelManager = managers->AddComponent<LevelManager>();
    levelManager->levelScriptable = level;
    // A completed main tray becomes a child of this transform; TransferTest watches the tray's
    // parent to see when completion has happened.
    levelManager->car = &carObject->transform();
    levelManager->electricEffect = w.NewObject("Spark", &managers->transform())->AddComponent<ParticleEffect>();
    levelManager->electricEffect->object()->SetActive(false);
    // The screens come last: they answer what the level raises.
    uiManager = ui->AddComponent<UiManager>();
    uiManager->settingsManager = settings;
    uiManager->timerText = clockLabel;
    uiManager->playerPosTxt = playerPosLabel;
    uiManager->totalPosTxt = totalPosLabel;
    // Called by hand, and only after vibrationToggle has been assigned above.
    settings->AssignToggles();
    board = w.NewObject("Board");
    // The two counters let a test check that an outcome was raised exactly once, not merely that
    // it was raised.
    levelManager->failAction.Subscribe([this] { ++fails; });
    levelManager->winAction.Subscribe([this] { ++wins; });
  }

  // A stack on its own parent ("Board/<name> Place/<name>"), on the tap layer.
  StackSpawner* AddStack(const std::string& name, Vec3 position, std::vector<FloorData> floors) {
    // Call this before Begin(), as the tests do, so that the start step finds the floors and
    // templates set. The world owns the objects; the returned pointer is just a handle.
    World& w = engine.world();
    Object* place = w.NewObject(name + " Place", &board->transform());
    Object* o = w.NewObject(name, &place->transform());
    o->SetLayer(6);
    o->transform().SetPosition(position);
    // Gives the tap's ray cast something to hit; without a collider a tap would pass through the
    // stack.
    o->AddComponent<BoxCollider>();
    auto* stack = o->AddComponent<StackSpawner>();
    stack->floors = std::move(floors);
    stack->piecePrefab = piecePrefab;
    stack->floorPrefab = floorPrefab;
    stack->levelScriptable = level;
    stack->mainCellStand = w.NewObject("Stand", &o->transform());
    Object* front = w.NewObject("Front", &o->transform());
    AddRenderer(front)->material()->SetColor("_BaseColor", Color{0.8f, 0.9f, 1, 0.6f});
    stack->cellStandfront = front;
    Object* prop = w.NewObject("Prop", &o->transform());
    AddRenderer(prop)->material()->SetColor("_BaseColor", Color{0.2f, 0.3f, 0.4f, 1});
    stack->cellStandProp = prop;
    return stack;
  }

  // Runs every start step.
  void Begin() { engine.Step(); }

  // A tap on the stack's screen point; returns once the frame that handled it is over
  // (the next frame, or the one after when the pointer was still down from a tap).
  void Tap(const StackSpawner* stack) { TapAt(stack->transform().position() + Vec3(0, 0.3f, 0)); }
  // Projects the point to a pixel, queues a tap there and steps until InputManager raises Tap. If
  // nothing is raised within four frames it returns without a failure, and the test's own checks
  // have to notice.
  void TapAt(Vec3 world) {
    const Vec3 pixel = camera->WorldToScreenPoint(world);
    Input::QueueTap({pixel.x, pixel.y});
    bool raised = false;
    const uint64_t id = input->Tap.Subscribe([&raised](Vec2) { raised = true; });
    // The flag is tested before each step, so the loop ends right after the frame that raised the
    // tap. Tests that count frames start from that point.
    for (int i = 0; i < 4 && !raised; ++i) engine.Step();
    // The handler holds a reference to the local flag, so it must be removed before this function
    // returns.
    input->Tap.Unsubscribe(id);
  }
  void Run(double seconds) { engine.RunSeconds(seconds); }
  void Frames(int n) { engine.RunFrames(n); }

  // at() throws for an index with no tray. A completed main tray can still be reached here by its
  // index when Active() no longer returns it.
  Tray* MainTray(size_t i) const { return levelManager->mainTrays.at(i).Get(); }
  Tray* Holding(size_t i) const { return levelManager->secondaryTrays.at(i).Get(); }
  // Null once a main tray has completed and no other is active, so check before dereferencing
  // after a completion.
  Tray* Active() const { return levelManager->mainActiveTray.Get(); }

  // How often the named sound was asked for.
  int Sounds(const std::string& name) const {
    // The text has to match AudioManager's log line, quotes included; a change of wording there
    // would make each count come out 0.
    return log.Count("AudioManager: no sound named \"" + name + "\" in the table");
  }
  size_t MissionStarts() const {
    size_t n = 0;
    // The comparison adds 1 for a Started event and 0 for other kinds.
    for (const MissionEvent& e : Analytics::Sent()) n += e.kind == MissionEventKind::Started;
    return n;
  }

  // Declared first and therefore destroyed last, after the log and the shared templates.
  Engine engine;
  LogCapture log;
  std::shared_ptr<LevelScriptable> level;
  std::shared_ptr<Template> piecePrefab;
  std::shared_ptr<Template> floorPrefab;
  // This and the pointers below refer to components inside engine.world() and own nothing; they
  // are valid as long as the engine lives.
  Camera* camera = nullptr;
  Text* clockLabel = nullptr;
  Text* playerPosLabel = nullptr;
  Text* totalPosLabel = nullptr;
  Toggle* vibrationToggle = nullptr;
  Button* powerUpButton = nullptr;
  SettingsManager* settings = nullptr;
  PowerUpManager* powerUps = nullptr;
  InputManager* input = nullptr;
  StackManager* stacks = nullptr;
  Timer* timer = nullptr;
  RaceManager* race = nullptr;
  LevelManager* levelManager = nullptr;
  UiManager* uiManager = nullptr;
  Object* board = nullptr;
  int fails = 0;
  int wins = 0;
};

// Fills the first `count` slots of a tray with fresh pieces of `color` that have landed.
inline void FillSlots(PuzzleWorld& w, Tray& tray, int count, PieceColor color, int from = 0) {
  // With from = 1 and count = 2, slots 1 and 2 are filled. The index is unchecked, so from + count
  // must not exceed the slot count. This bypasses the transfer code: nothing flies, and trayColor
  // is left alone, so tests that depend on it set it themselves.
  for (int i = from; i < from + count; ++i) {
    Object* o = Instantiate(*w.piecePrefab, &tray.slots[size_t(i)]->transform());
    auto* p = o->GetComponent<PieceInfo>();
    p->pieceColor = color;
    tray.slots[size_t(i)]->occupiedPieceInfo = p;
  }
}

}  // namespace cr::puzzletest
