// cellrally: the game program. Parses the command line, sets up the data directory,
// the store and the engine, boots the build list's scene 0 (or one scene file), and
// runs the frame loop headless or, where the window backend is built and a display
// exists, in a window.
#include <climits>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "CommandLine.h"
#include "LoadErrorScreen.h"
#ifdef CELLRALLY_HAS_WINDOW
#include "WindowLog.h"
#include "WindowRun.h"
#endif
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/ScriptedInput.h"
#include "platform/audio/SoundCache.h"
#include "platform/input/InputScript.h"
#include "platform/loop/Engine.h"
#include "platform/scene/Dump.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/Sdk.h"
#include "platform/store/DataDir.h"
#include "platform/store/Prefs.h"
#include "shell/FPSOverlay.h"
#include "shell/GameManager.h"

namespace {

int Run(const cr::app::RunOptions& opt) {
  using namespace cr;
  if (!opt.dataDir.empty()) DataDir::SetOverride(opt.dataDir);
#ifdef CELLRALLY_HAS_WINDOW
  const app::WindowLog windowLog(app::WindowRun::WillOpen(opt));
#endif
  // The saved state and the analytics log belong to the engine, so it comes first.
  EngineConfig config;
  config.assetsDir = !opt.assetsDir.empty() ? opt.assetsDir : CELLRALLY_DEFAULT_ASSETS;
  config.headless = true;
  config.fixedDeltaTime = opt.fixedDt > 0 ? opt.fixedDt : 1.0 / 60;
  Engine engine(config);
  try {
    Prefs::Open(DataDir::File("prefs.json"));
    Analytics::SetFile(DataDir::File("analytics.jsonl"));
  } catch (const std::exception& e) {
    Log::Error(e.what());
    return 1;
  }
  // Without --seed every launch draws other numbers (other rival cars, other racers on
  // the results board). The seed is logged, and kept to what --seed takes, so that a
  // run can be repeated.
  const uint64_t seed = opt.seed ? uint64_t(*opt.seed) : Random::FreshSeed() & uint64_t(LONG_MAX);
  Random::Seed(seed);
  Log::Info("random seed " + std::to_string(seed) +
            (opt.seed ? "" : " (--seed " + std::to_string(seed) + " repeats it)"));
  if (auto cache = DataDir::CacheFolder()) SoundCache::SetFolder(*cache / "sounds");

  // Bad input is found before the game boots: a script that cannot be read, a dump that
  // could not be written.
  std::optional<InputScript> script;
  if (!opt.script.empty()) {
    try {
      script = InputScript::LoadFile(opt.script);
    } catch (const std::exception& e) {
      Log::Error(e.what());
      return 2;
    }
  }
  if (!opt.dump.empty() && !std::ofstream(opt.dump, std::ios::app)) {
    Log::Error("cannot write the dump to " + opt.dump);
    return 2;
  }

#ifdef CELLRALLY_HAS_WINDOW
  app::WindowRun window(engine, opt);
  if (window.failed()) return 1;
  const bool inWindow = window.open();
#else
  constexpr bool inWindow = false;
  if (!opt.screenshot.empty()) {
    Log::Error("--screenshot: this build has no window to draw in");
    return 2;
  }
#endif
  // A scene that does not load stops a headless run at once; a window says so on the
  // screen and keeps the error on show. Either way the run ends with status 1.
  bool loadFailed = false;
  engine.scenes().sceneLoadFailed.Subscribe([&](const std::string& error) {
    loadFailed = true;
    if (inWindow)
      app::ShowLoadError(error);
    else
      engine.RequestQuit();
  });

  try {
    engine.scenes().LoadBuildList();
  } catch (const std::exception& e) {
    if (opt.scene.empty()) {
      Log::Error(e.what());
      return 1;
    }
  }
  const bool loaded = opt.scene.empty() ? engine.scenes().LoadSceneNow(0) : engine.scenes().LoadSceneFileNow(opt.scene);
  if (!loaded && !inWindow) return 1;
  if (loaded && opt.scene.empty()) {
    // --level N: developer mode, booting with level counter N instead of the stored one.
    if (opt.level) {
      if (GameManager* game = GameManager::instance()) {
        game->developerMode = true;
        game->levelNo = *opt.level;
      } else {
        Log::Error("--level: the boot scene has no GameManager");
      }
    }
    // The boot scene runs: the SDK reports that it is up, which loads the level.
    Sdk::RaiseInitialized();
  }
  if (opt.fps) ShowFPSOverlay();

  if (script) PlayInputScript(std::move(*script));

#ifdef CELLRALLY_HAS_WINDOW
  if (window.open()) {
    if (!window.Run()) {
      engine.Quit();
      Prefs::Close();
      return 1;
    }
  } else
#else
  if (!opt.headless) Log::Info("no window in this build: running headless");
#endif
  if (opt.frames) {
    engine.RunFrames(int(*opt.frames));
  } else {
    engine.RunSeconds(opt.seconds.value_or(5.0));
  }

  int status = loadFailed ? 1 : 0;
  if (!opt.dump.empty()) {
    std::string error;
    if (!WriteWholeFile(opt.dump, DumpWorld(engine.world()).dump(2) + "\n", error)) {
      Log::Error("cannot write the dump to " + opt.dump + ": " + error);
      status = 1;
    }
  }
  engine.Quit();
  Prefs::Close();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  cr::app::RunOptions options;
  try {
    options = cr::app::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::invalid_argument& e) {
    std::fprintf(stderr, "cellrally: %s\n%s", e.what(), cr::app::UsageText());
    return 2;
  }
  if (options.help) {
    std::fputs(cr::app::UsageText(), stdout);
    return 0;
  }
  return Run(options);
}
