// The readers of everything the game takes from files, fed arbitrary bytes: scenes,
// templates, level assets and lists, sound recipes and WAV files, sprites, materials, the
// feature and power-up tables, input scripts, and prefs.json. The first byte picks the
// reader, the rest is the file. A reader may refuse a file only with its own error type,
// and the error must name the file; anything else (a crash, a sanitizer report, another
// exception, a message without the file) is a finding.
//
// Built with clang's libFuzzer by scripts/fuzz; in other builds ReplayMain.cpp runs saved
// inputs through the same function (the corpus test).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioError.h"
#include "platform/audio/SoundRecipe.h"
#include "platform/audio/WavReader.h"
#include "platform/core/JsonText.h"
#include "platform/core/Log.h"
#include "platform/input/InputScript.h"
#include "platform/loop/Engine.h"
#include "platform/render/Material.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/Template.h"
#include "platform/store/Prefs.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/Sprite.h"
#include "puzzle/data/LevelData.h"
#include "puzzle/data/LevelScriptable.h"
#include "screens/FeatureTable.h"
#include "screens/PowerUpTable.h"

namespace {

namespace fs = std::filesystem;

enum class Kind {
  Scene,
  Template,
  Level,
  LevelList,
  SoundRecipe,
  Wav,
  Sprite,
  Material,
  FeatureTable,
  PowerUpTable,
  InputScript,
  Prefs,
  Count
};

// Where the inputs are written: a copy of the shipped asset folder, so a file may name
// real templates, materials and sounds, and a folder of its own for prefs.json.
struct World {
  cr::test::TempFolder root;
  fs::path assets = root / "assets";
  fs::path prefsDir = root / "prefs";
  std::unique_ptr<cr::Engine> engine;

  World() {
    fs::copy(CELLRALLY_HARNESS_ASSETS, assets, fs::copy_options::recursive);
    fs::create_directories(assets / "fuzz");
    fs::create_directories(prefsDir);
    cr::Log::SetEcho(false);
    cr::EngineConfig config;
    config.assetsDir = assets.string();
    config.fixedDeltaTime = 1.0 / 60;
    engine = std::make_unique<cr::Engine>(config);
  }
};

World& TheWorld() {
  static World world;
  return world;
}

[[noreturn]] void Finding(const std::string& what) {
  std::fprintf(stderr, "finding: %s\n", what.c_str());
  std::abort();
}

// A refusal is fine when it names the file it refuses.
void Refused(const std::exception& e, const std::string& file) {
  const std::string what = e.what();
  if (what.find(file) == std::string::npos) Finding("the error does not name " + file + ": " + what);
}

std::string FileFor(Kind kind) {
  switch (kind) {
    case Kind::Scene: return "fuzz/input.scene.json";
    case Kind::Template: return "fuzz/input.template.json";
    case Kind::Level: return "fuzz/input.level.json";
    case Kind::LevelList: return "fuzz/input.levels.json";
    case Kind::SoundRecipe: return "fuzz/input.sound.json";
    case Kind::Wav: return "fuzz/input.wav";
    case Kind::Sprite: return "fuzz/input.sprite.json";
    case Kind::Material: return "fuzz/input.material.json";
    case Kind::FeatureTable: return "fuzz/input.features.json";
    case Kind::PowerUpTable: return "fuzz/input.powerups.json";
    case Kind::InputScript: return "fuzz/input.script";
    case Kind::Prefs:
    case Kind::Count: break;
  }
  return "prefs.json";
}

void ReadPrefs(World& w, const std::string& bytes) {
  const fs::path file = w.prefsDir / "prefs.json";
  cr::test::WriteText(file, bytes);
  cr::Prefs::Open(file);
  const int level = cr::Prefs::GetInt("LevelNo", 0);
  if (level != INT32_MAX) cr::Prefs::SetInt("LevelNo", level + 1);
  cr::Prefs::Close();
  // The store keeps every damaged file aside; a long run would fill the disk with them.
  for (const auto& e : fs::directory_iterator(w.prefsDir)) fs::remove_all(e.path());
}

void Read(World& w, Kind kind, const std::string& bytes) {
  if (kind == Kind::Prefs) return ReadPrefs(w, bytes);
  const std::string relative = FileFor(kind);
  const std::string full = (w.assets / relative).string();
  if (kind == Kind::InputScript) {
    try {
      cr::InputScript::Parse(bytes, relative);
    } catch (const cr::InputScriptError& e) {
      Refused(e, relative);
    }
    return;
  }
  cr::test::WriteText(full, bytes);
  try {
    switch (kind) {
      case Kind::Scene: cr::ReadSceneFile(full, w.assets.string()); break;
      case Kind::Template: cr::Template::LoadFromFile(full); break;
      case Kind::Level: cr::LevelScriptable::LoadFromFile(full); break;
      case Kind::LevelList: cr::LevelsData::LoadFromFile(full); break;
      case Kind::Material: cr::Material::LoadFromFile(full); break;
      case Kind::FeatureTable: cr::FeatureTable::LoadFromFile(full); break;
      case Kind::PowerUpTable: cr::PowerUpTable::LoadFromFile(full); break;
      case Kind::Sprite: cr::Sprite::LoadFromFile(full); break;
      case Kind::Wav:
        cr::DecodeWav(std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()), full);
        break;
      case Kind::SoundRecipe: {
        const cr::SoundRecipe recipe = cr::SoundRecipe::Parse(cr::ParseJsonText(bytes), full);
        // Rendering is bounded by the recipe's limits, but a long one is slow to fuzz.
        if (recipe.Length() <= 0.25) cr::RenderRecipe(recipe);
        break;
      }
      case Kind::InputScript:
      case Kind::Prefs:
      case Kind::Count: break;
    }
  } catch (const cr::SceneError& e) {
    Refused(e, full);
  } catch (const cr::AudioError& e) {
    Refused(e, full);
  } catch (const cr::JsonTextError& e) {
    // Only the recipe is parsed here, with the file's name added by the loader in the game.
    if (kind != Kind::SoundRecipe) Finding(std::string("unnamed JSON error: ") + e.what());
  } catch (const std::runtime_error& e) {
    // A sprite file refuses with a plain runtime_error naming the file.
    if (kind != Kind::Sprite) throw;
    Refused(e, full);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  World& w = TheWorld();
  const Kind kind = Kind(data[0] % uint8_t(Kind::Count));
  Read(w, kind, std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  return 0;
}
