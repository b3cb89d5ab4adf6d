// Damaged input of every kind, end to end: the game runs on a small fixture made here and
// must end with a clear error naming the file (and the field or line), with the status the
// case calls for, never crash, never hang, and keep what was saved.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing/TempFolder.h"

namespace cr {
namespace {

namespace fs = std::filesystem;
using test::ReadText;
using test::WriteText;

// A hang guard, far above any of these runs (they end in well under a second, a few
// seconds under the sanitizers).
constexpr int HangSeconds = 60;

// How one child process ended. The status stays -1 unless the process exited by itself, so a
// killed run cannot match the 0, 1 or 2 that the cases expect.
struct GameRun {
  bool timedOut = false;
  bool signalled = false;
  int status = -1;
  std::string output;  // standard output and error
};

// Runs the game as a child process, polls until it ends or the hang guard expires, and returns how
// it ended with what it printed. The output goes to a file because a pipe that nobody drains would
// block a child that prints a lot, and that would look like a hang.
GameRun RunGame(const std::vector<std::string>& args, const fs::path& outputFile) {
  std::vector<char*> argv;
  // execv takes pointers to writable characters, so the name and the arguments live in local
  // strings that argv points into. They must stay alive and unchanged until the child has been
  // started.
  std::string game = CELLRALLY_GAME;
  argv.push_back(game.data());
  // Copied as a whole before the first pointer is taken: adding strings afterwards could move them
  // and leave argv pointing at freed memory.
  std::vector<std::string> copies = args;
  for (std::string& a : copies) argv.push_back(a.data());
  // execv finds the end of the list by this null.
  argv.push_back(nullptr);

  const pid_t pid = ::fork();
  if (pid == 0) {
    // In the child, output and errors share one descriptor, so both land in the same file without
    // overwriting each other. Input from /dev/null gives end of file at once, where a terminal
    // could keep the game waiting. If execv returns at all it has failed, and the child leaves
    // with 127, a status no case expects.
    const int out = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int in = ::open("/dev/null", O_RDONLY);
    ::dup2(out, 1);
    ::dup2(out, 2);
    ::dup2(in, 0);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  GameRun run;
  int wstatus = 0;
  // The steady clock does not jump when the system time is changed, so the guard measures real
  // waiting.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(HangSeconds);
  // With WNOHANG a result of 0 means that the child is still running; its pid, once it has ended,
  // leaves the loop with wstatus filled in.
  while (::waitpid(pid, &wstatus, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > end) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &wstatus, 0);
      // The blocking wait above collects the killed child and fills in wstatus, so no zombie is
      // left. Such a run normally counts as signalled too, which is why the test looks at timedOut
      // first.
      run.timedOut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // A process ends either by a signal or by exiting, and WEXITSTATUS has a meaning only in the
  // second case, hence the test before it is read.
  run.signalled = WIFSIGNALED(wstatus);
  if (WIFEXITED(wstatus)) run.status = WEXITSTATUS(wstatus);
  run.output = ReadText(outputFile);
  return run;
}

// A folder for one case: an asset folder, a data folder, and the paths inside them.
struct Fixture {
  // Must stay ahead of the two paths, which are built from it: members are initialised in the
  // order they are declared.
  test::TempFolder root;
  fs::path assets = root / "assets";
  fs::path data = root / "data";

  Fixture() {
    fs::create_directories(assets);
    fs::create_directories(data);
  }
  // Makes the parent folders as well, so a case can write a nested name such as
  // levels/bad.level.json in one call.
  void Asset(const std::string& relative, const std::string& text) const {
    fs::create_directories((assets / relative).parent_path());
    WriteText(assets / relative, text);
  }
  // "{A}" is the asset folder, "{D}" the data folder, "{R}" the case's own folder.
  std::string Expand(std::string s) const {
    // The keys are three characters long, which the length in the replace relies on. The inner
    // loop searches again after each replacement, so a key that occurs twice in a string is
    // expanded twice.
    for (auto [key, path] : {std::pair{"{A}", assets}, std::pair{"{D}", data}, std::pair{"{R}", root.Path()}})
      for (size_t at; (at = s.find(key)) != std::string::npos;) s.replace(at, 3, path.string());
    return s;
  }
  // The copies of a damaged prefs file found in the data folder, matched by the fixed start of
  // their names so that the ending may vary.
  std::vector<fs::path> Aside() const {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(data))
      if (e.path().filename().string().starts_with("prefs.json.damaged-")) out.push_back(e.path());
    return out;
  }
};

// A scene of one object with one component, and the files a component names.
std::string SceneWith(const std::string& component) {
  // The component is the first of the first object, which is why the expected messages name paths
  // that begin with /objects/0/components/0.
  return R"({"objects": [{"id": 1, "name": "Thing", "components": [)" + component + "]}]}";
}
// The fields written here are meant to be acceptable, so that what a case adds is the one thing
// wrong with the asset. An empty argument adds no comma, which keeps the text valid JSON.
std::string LevelAsset(const std::string& fields) {
  return R"({"bestTime": 30, "mainTraydata": [{"mainTrayColor": "Red", "timeRatio": 1}], "secondaryTrayCount": 2)" +
         (fields.empty() ? "" : ", " + fields) + "}";
}
// The scene itself is sound and only refers to levels/bad.level.json, so a case that uses it must
// also create that file.
std::string LevelScene() {
  return SceneWith(R"({"type": "LevelManager", "levelScriptable": "levels/bad.level.json"})");
}
// Takes the entries of the floor list as text. CountThatWouldWrap passes a coinCount of
// 4294967299, which is 2^32 + 3: cut to 32 bits it would become an acceptable 3, so the case shows
// that the range is checked on the full number.
std::string Floors(const std::string& floors) {
  return SceneWith(R"({"type": "StackSpawner", "floors": [)" + floors + "]}");
}
// Puts commas between the copies but none at the end, as JSON requires: three copies of x give
// x,x,x.
std::string Repeated(const std::string& item, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += (i ? "," : "") + item;
  return out;
}
// Opening a FIFO blocks until its other end is opened too, and here nobody opens it, so a game
// that simply opened the file would hang. ASSERT_EQ returns from the function it stands in, which
// therefore has to return void; the calling case still goes on after a failure.
void MakeFifo(const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0) << p; }

// The boot scene is valid and only the level scene holds an unknown component type, so the error
// comes from the scene change that GameManager makes and not from the start of the game.
void MakeBootWithABadLevel(const Fixture& f) {
  f.Asset("build.json", R"({"scenes": ["boot.scene.json", "level.scene.json"]})");
  f.Asset("boot.scene.json", SceneWith(R"({"type": "GameManager"})"));
  f.Asset("level.scene.json", R"({"objects": [{"components": [{"type": "Nope"}]}]})");
}

// Starts directly in the case's own s.scene.json with the case's own assets, so no boot scene is
// needed. The placeholders are expanded for each case in the test body.
const std::vector<std::string> SceneRun = {"--headless", "--frames", "3",       "--assets",    "{A}",
                                           "--data-dir", "{D}",      "--scene", "s.scene.json"};
// Names no asset folder, so the game uses its default one and only the data folder belongs to the
// case. This suits cases that damage saved state.
const std::vector<std::string> ShippedRun = {"--headless", "--frames", "3", "--data-dir", "{D}"};

// One row of the table: `make` writes the damaged input, `args` starts the game, and the remaining
// members say what must come out of it.
struct BadInput {
  const char* name;
  std::function<void(const Fixture&)> make;
  std::vector<std::string> args;
  int status;
  std::vector<std::string> inOutput;  // each expanded as Fixture::Expand
  // For checks on files left behind, which the output cannot prove. Rows that need none leave it
  // out, and the test skips an empty function.
  std::function<void(const Fixture&, const GameRun&)> after = nullptr;
  // GoogleTest finds this function through the argument's type and prints the case name in its
  // messages in place of the raw bytes of the struct.
  friend void PrintTo(const BadInput& c, std::ostream* os) { *os << c.name; }
};

class BadInputTest : public ::testing::TestWithParam<BadInput> {};

// A hang or a crash stops the test at once, because the status and the output mean little after
// either. The later checks are EXPECTs, so one run reports a wrong status together with each
// missing piece of text.
TEST_P(BadInputTest, EndsWithAnErrorNamingTheFile) {
  const BadInput& c = GetParam();
  Fixture f;
  c.make(f);
  // Expanded only here, since the folders exist from the moment the fixture is built and differ
  // from case to case.
  std::vector<std::string> args;
  for (const std::string& a : c.args) args.push_back(f.Expand(a));
  // The output file lies beside the asset and data folders, not inside them, so it does not mix
  // with what the game reads or with what Aside lists.
  const GameRun run = RunGame(args, f.root / "output.txt");
  ASSERT_FALSE(run.timedOut) << "hangs:\n" << run.output;
  ASSERT_FALSE(run.signalled) << "crashes:\n" << run.output;
  EXPECT_EQ(run.status, c.status) << run.output;
  // Each part is searched for on its own, so neither the order of the parts nor the text around
  // them matters.
  for (const std::string& part : c.inOutput)
    EXPECT_NE(run.output.find(f.Expand(part)), std::string::npos) << "no \"" << f.Expand(part) << "\" in:\n"
                                                                  << run.output;
  if (c.after) c.after(f, run);
}

// Saved state: the game starts afresh (or keeps the good keys), and the damaged file is
// kept aside, never lost.
void KeptAside(const Fixture& f, const std::string& original) {
  // Exactly one copy, with the same bytes as the file the case wrote. The count is an ASSERT
  // because reading aside[0] from an empty list would be undefined.
  const auto aside = f.Aside();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadText(aside[0]), original);
}

// Arrays nested 60000 deep and closed correctly, so the depth is the only thing wrong. A parser
// that calls itself for each level could use up its stack on this, which would show as a crash.
const std::string DeepValue = std::string(60000, '[') + std::string(60000, ']');

// Runs the test body once for each row. The function at the end turns the row's name into part of
// the test name, so names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadInputTest,
    ::testing::Values(
        // Saved state that must not stop the game from starting.
        BadInput{"PrefsNumberBeyondADouble",
                 [](const Fixture& f) { WriteText(f.data / "prefs.json", R"({"LevelNo": 1e400})"); },
                 ShippedRun,
                 0,
                 {"{D}/prefs.json' is damaged (a number does not fit", "kept aside as",
                  "GameManager: level 0 loads scene 1"},
                 [](const Fixture& f, const GameRun&) { KeptAside(f, R"({"LevelNo": 1e400})"); }},
        BadInput{"PrefsFourHundredDigits",
                 [](const Fixture& f) {
                   // Written without an exponent, yet 400 digits are far beyond the largest
                   // double, about 1.8e308. The minus sign covers the negative end, where the row
                   // above covers the positive one.
                   WriteText(f.data / "prefs.json", "{\"LevelNo\": -" + std::string(400, '9') + "}");
                 },
                 ShippedRun,
                 0,
                 {"{D}/prefs.json' is damaged (a number does not fit", "GameManager: level 0 loads"}},
        BadInput{"PrefsOneValueOutOfRange",
                 [](const Fixture& f) {
                   // One more than the largest int, 2147483647. The file is valid JSON, so only
                   // this key is to be dropped and the other one kept.
                   WriteText(f.data / "prefs.json", R"({"LevelNo": 2147483648, "MuteToggle": 0})");
                 },
                 ShippedRun,
                 0,
                 {"{D}/prefs.json': the value of \"LevelNo\" (2147483648) does not fit in an int",
                  "GameManager: level 0 loads"},
                 [](const Fixture& f, const GameRun&) {
                   KeptAside(f, R"({"LevelNo": 2147483648, "MuteToggle": 0})");
                   const auto kept = nlohmann::json::parse(ReadText(f.data / "prefs.json"));
                   // The fallback of -1 differs from the stored 0, so a lost key fails here where
                   // a fallback of 0 would hide it.
                   EXPECT_EQ(kept.value("MuteToggle", -1), 0) << kept;
                   // The value is to be dropped, not clamped. Loading level 0 does not write the
                   // counter back, as GameManager stores it only on an advance.
                   EXPECT_FALSE(kept.contains("LevelNo")) << kept;
                 }},
        BadInput{"PrefsIsAFifo",
                 [](const Fixture& f) { MakeFifo(f.data / "prefs.json"); },
                 ShippedRun,
                 0,
                 {"cannot read '{D}/prefs.json': it is a FIFO, not a regular file"}},

        BadInput{"AnalyticsLogIsAFifo",
                 [](const Fixture& f) { MakeFifo(f.data / "analytics.jsonl"); },
                 {"--headless", "--seconds", "8", "--data-dir", "{D}", "--script",
                  CELLRALLY_ASSETS_DIR "/scripts/level_01_win.script"},
                 0,
                 {"analytics: cannot append to '{D}/analytics.jsonl'"}},

        // Assets.
        BadInput{"NestedSixtyThousandDeep",
                 [](const Fixture& f) { f.Asset("s.scene.json", DeepValue); },
                 SceneRun,
                 1,
                 {"{A}/s.scene.json: nested deeper than 100 levels at line 1"}},
        BadInput{"DeepValueInAField",
                 [](const Fixture& f) {
                   f.Asset("s.scene.json", LevelScene());
                   // The deep value sits in a file that the scene refers to, so the depth limit
                   // has to hold for nested loads as well as for the scene.
                   f.Asset("levels/bad.level.json", LevelAsset("\"colors\": " + DeepValue));
                 },
                 SceneRun,
                 1,
                 {"bad.level.json: nested deeper than 100 levels"}},
        BadInput{"NumberBeyondADoubleInAnAsset",
                 [](const Fixture& f) {
                   f.Asset("s.scene.json", LevelScene());
                   // 1e400 is correct JSON syntax but too large for a double. The expected message
                   // gives the whole chain, from the field in the scene to the asset that the
                   // field names.
                   f.Asset("levels/bad.level.json", R"({"bestTime": 1e400})");
                 },
                 SceneRun,
                 1,
                 {"s.scene.json: at /objects/0/components/0/levelScriptable: {A}/levels/bad.level.json: a "
                  "number does "
                  "not fit"}},
        BadInput{"NumberBeyondAFloat",
                 [](const Fixture& f) {
                   f.Asset("s.scene.json", LevelScene());
                   // 1e300 fits a double but not a float, whose largest value is about 3.4e38.
                   // LevelAsset already writes a mainTraydata with a ratio of 1, so the key occurs
                   // twice and the expected error appears only when the second list is read.
                   f.Asset("levels/bad.level.json", LevelAsset(R"("mainTraydata": [{"timeRatio": 1e300}])"));
                 },
                 SceneRun,
                 1,
                 {"bad.level.json: at /mainTraydata/0/timeRatio: expected a number from -3.4e38"}},
        BadInput{"CountThatWouldWrap",
                 [](const Fixture& f) { f.Asset("s.scene.json", Floors(R"({"coinCount": 4294967299})")); },
                 SceneRun,
                 1,
                 {"s.scene.json: at /objects/0/components/0/floors/0/coinCount: expected an integer from 1 "
                  "to 100, got "
                  "4294967299"}},
        BadInput{"FloorWithoutPieces",
                 [](const Fixture& f) { f.Asset("s.scene.json", Floors(R"({"coinCount": 0})")); },
                 SceneRun,
                 1,
                 {"s.scene.json: at /objects/0/components/0/floors/0/coinCount: expected an integer from 1"}},
        BadInput{"NoHoldingTray",
                 [](const Fixture& f) {
                   f.Asset("s.scene.json", LevelScene());
                   // The value just below the allowed range of 1 to 50, which pins down its lower
                   // edge.
                   f.Asset("levels/bad.level.json", R"({"secondaryTrayCount": 0})");
                 },
                 SceneRun,
                 1,
                 {"bad.level.json: at /secondaryTrayCount: expected an integer from 1 to 50, got 0"}},
        BadInput{"NegativeBestTime",
                 [](const Fixture& f) {
                   f.Asset("s.scene.json", LevelScene());
                   f.Asset("levels/bad.level.json", R"({"bestTime": -5})");
                 },
                 SceneRun,
                 1,
                 {"bad.level.json: at /bestTime: expected a number of at least 0, got -5"}},
        BadInput{"NoMainTray",
                 [](const Fixture& f) {
                   f.Asset("s.scene.json", LevelScene());
                   // An empty list is valid JSON of the right type, so only the rule on its length
                   // can refuse it.
                   f.Asset("levels/bad.level.json", R"({"mainTraydata": []})");
                 },
                 SceneRun,
                 1,
                 {"bad.level.json: at /mainTraydata: expected a list of 1 to 100 entries, got 0"}},
        BadInput{"VectorWithAnUnknownKey",
                 [](const Fixture& f) {
                   // The unknown key lies inside a nested value, so the message has to carry the
                   // full path down to it and not just the object.
                   f.Asset("s.scene.json",
                           R"({"objects": [{"name": "A", "transform": {"position": {"q": 1}}}]})");
                 },
                 SceneRun,
                 1,
                 {"s.scene.json: at /objects/0/transform/position/q: a vector has only the keys x, y and z"}},

        // Sizes.
        BadInput{"HugePieceCount",
                 [](const Fixture& f) { f.Asset("s.scene.json", Floors(R"({"coinCount": 2147483647})")); },
                 SceneRun,
                 1,
                 {"floors/0/coinCount: expected an integer from 1 to 100, got 2147483647"}},
        BadInput{"HugeHoldingTrayRow",
                 [](const Fixture& f) {
                   f.Asset("s.scene.json", LevelScene());
                   // The largest int fits the type without wrapping, so it takes the upper limit
                   // of the range to refuse it before a row of that size is built.
                   f.Asset("levels/bad.level.json", R"({"secondaryTrayCount": 2147483647})");
                 },
                 SceneRun,
                 1,
                 {"bad.level.json: at /secondaryTrayCount: expected an integer from 1 to 50"}},
        BadInput{
            "TwentyThousandFloors",
            [](const Fixture& f) { f.Asset("s.scene.json", Floors(Repeated(R"({"coinCount": 3})", 20000))); },
            SceneRun,
            1,
            {"s.scene.json: at /objects/0/components/0/floors: expected a list of 0 to 100 entries, got "
             "20000"}},
        BadInput{"LevelOfTooManyPieces",
                 [](const Fixture& f) {
                   // Each stack keeps to the limits for one stack, with 30 floors of at most 100
                   // and 100 pieces a floor. Only the total is too high: 2 stacks x 30 floors x
                   // 100 pieces = 6000, against 5000 for a level.
                   const std::string stack =
                       R"({"name": "S", "components": [{"type": "StackSpawner", "floors": [)" +
                       Repeated(R"({"coinCount": 100})", 30) + "]}]}";
                   f.Asset("s.scene.json", R"({"objects": [)" + Repeated(stack, 2) + "]}");
                 },
                 SceneRun,
                 1,
                 {"s.scene.json: at /objects: the stacks of this scene hold 6000 pieces; a level holds at "
                  "most 5000"}},
        BadInput{"HugeRace",
                 [](const Fixture& f) {
                   f.Asset("s.scene.json", SceneWith(R"({"type": "RaceManager", "totalPos": 2147483647})"));
                 },
                 SceneRun,
                 1,
                 {"s.scene.json: at /objects/0/components/0/totalPos: expected an integer from 0 to 100"}},
        BadInput{"TwentyThousandNotes",
                 [](const Fixture& f) {
                   f.Asset("s.scene.json",
                           SceneWith(R"({"type": "AudioSource", "clip": "sounds/bad.sound.json"})"));
                   // The entries are ordinary notes, so their number alone, 20000 against 64, is
                   // what the loader must refuse.
                   f.Asset("sounds/bad.sound.json",
                           R"({"notes": [)" +
                               Repeated(R"({"wave": "sine", "freq": 440, "duration": 0.1})", 20000) + "]}");
                 },
                 SceneRun,
                 1,
                 {"bad.sound.json: /notes: holds 20000 notes; a sound has at most 64"}},

        // Leaving the asset folder.
        BadInput{"SpriteImageOutsideTheAssets",
                 [](const Fixture& f) {
                   // A PNG header of 1x1 pixels, as the old reader wanted it.
                   WriteText(f.root / "outside.png",
                             std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x01\0\0\0\x01", 24));
                   f.Asset("s.scene.json",
                           SceneWith(R"({"type": "Image", "sprite": "sprites/bad.sprite.json"})"));
                   // Taken from the sprites folder, two steps up lead to the case's own folder,
                   // where the image was just written. The file exists, so the refusal has to come
                   // from the path and not from a failed open.
                   f.Asset("sprites/bad.sprite.json", R"({"shape": "image", "image": "../../outside.png"})");
                 },
                 SceneRun,
                 1,
                 {"bad.sprite.json: the image \"../../outside.png\" leaves the asset folder"}},
        BadInput{"SpriteImageByAbsolutePath",
                 [](const Fixture& f) {
                   f.Asset("s.scene.json",
                           SceneWith(R"({"type": "Image", "sprite": "sprites/bad.sprite.json"})"));
                   // The path is absolute, so the expected message is about its form and differs
                   // from the one for a relative path that climbs out.
                   f.Asset("sprites/bad.sprite.json", R"({"shape": "image", "image": "/etc/passwd"})");
                 },
                 SceneRun,
                 1,
                 {"bad.sprite.json: the image \"/etc/passwd\" must be relative to the asset folder"}},

        // Files that are no files.
        BadInput{"FifoAsALevelAsset",
                 [](const Fixture& f) {
                   f.Asset("s.scene.json", LevelScene());
                   // MakeFifo does not create parent folders as Asset does, so the folder has to
                   // exist before the call.
                   fs::create_directories(f.assets / "levels");
                   MakeFifo(f.assets / "levels/bad.level.json");
                 },
                 SceneRun,
                 1,
                 {"{A}/levels/bad.level.json: cannot be opened: it is a FIFO, not a regular file"}},
        BadInput{"ScriptIsADevice",
                 [](const Fixture&) {},
                 {"--headless", "--frames", "3", "--data-dir", "{D}", "--script", "/dev/zero"},
                 2,
                 {"/dev/zero: cannot open the input script: it is a device, not a regular file"}},
        BadInput{"ScriptIsADirectory",
                 [](const Fixture&) {},
                 {"--headless", "--frames", "3", "--data-dir", "{D}", "--script", "{R}"},
                 2,
                 {"{R}: cannot open the input script: it is a directory, not a regular file"}},
        BadInput{"ScriptOfUnreasonableSize",
                 [](const Fixture& f) { WriteText(f.root / "big.script", std::string(5 << 20, '#')); },
                 {"--headless", "--frames", "3", "--data-dir", "{D}", "--script", "{R}/big.script"},
                 2,
                 {"{R}/big.script: cannot open the input script: it is larger than the 4 MiB"}},
        BadInput{"ScriptTimeScaleBeyondReason",
                 [](const Fixture& f) { WriteText(f.root / "fast.script", "at 0.1 set-timescale 1e10\n"); },
                 {"--headless", "--frames", "3", "--data-dir", "{D}", "--script", "{R}/fast.script"},
                 2,
                 {"{R}/fast.script:1: the time scale must be at most 100, got 1e10"}},

        // The normal boot: a level scene that does not load ends the run.
        BadInput{"LevelSceneFailsInTheBoot",
                 MakeBootWithABadLevel,
                 {"--headless", "--seconds", "2", "--assets", "{A}", "--data-dir", "{D}"},
                 1,
                 {"scene not loaded: {A}/level.scene.json: at /objects/0/components/0/type: unknown "
                  "component type"}},

        // Writes that fail.
        BadInput{"DumpToAFullDisk",
                 [](const Fixture&) {},
                 {"--headless", "--frames", "3", "--data-dir", "{D}", "--dump", "/dev/full"},
                 1,
                 {"cannot write the dump to /dev/full: No space left on device"}}
#if CELLRALLY_GAME_HAS_WINDOW
        ,
        // In a window the error is on the screen, and the run goes on to show it.
        BadInput{
            "LevelSceneFailsInAWindow",
            MakeBootWithABadLevel,
            {"--assets", "{A}", "--data-dir", "{D}", "--screenshot", "{R}/shot.png", "--at", "0.5"},
            1,
            {"scene not loaded: {A}/level.scene.json", "screenshot: {R}/shot.png at 0.5"},
            [](const Fixture& f, const GameRun&) { EXPECT_TRUE(fs::is_regular_file(f.root / "shot.png")); }},
        BadInput{"ScreenshotToAFullDisk",
                 [](const Fixture&) {},
                 {"--frames", "30", "--data-dir", "{D}", "--screenshot", "/dev/full", "--at", "0.1"},
                 1,
                 {"/dev/full: cannot write the PNG file: No space left on device"}}
#endif
        ),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cr
