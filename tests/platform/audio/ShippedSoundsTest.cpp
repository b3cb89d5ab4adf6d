// The game's sounds as shipped in assets/sounds: every recipe loads and is short,
// audible, moderate in level and free of clicks at its edges, and every sound the game
// names is there.
#include <gtest/gtest.h>

#include <filesystem>

#include "AudioTestUtil.h"
#include "platform/audio/AudioClipLibrary.h"
#include "platform/audio/AudioError.h"
#include "platform/testing/CaseName.h"

#ifndef CELLRALLY_ASSETS_DIR
#error "CELLRALLY_ASSETS_DIR must name the assets folder"
#endif

namespace cr {
namespace {

// Reads the sound folder twice over: once recipe by recipe, measuring each rendered clip, and once
// through AudioClipLibrary, looking up a fixed list of names. The remaining tests put small files
// of their own in a scratch folder and check how the library names sounds, which files it skips
// and what its errors say.
const std::string SoundsDir = std::string(CELLRALLY_ASSETS_DIR) + "/sounds";

std::vector<std::string> ShippedRecipes() {
  std::vector<std::string> files;
  // With an error code the iterator comes out empty for a folder that cannot be opened, instead of
  // throwing while the tests are being set up. ShippedSound still shows a missing folder, because
  // LoadFolder throws there.
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(SoundsDir, ec)) {
    if (e.path().string().ends_with(".sound.json")) files.push_back(e.path().string());
  }
  // Directory order is unspecified; sorting keeps the order of the tests the same between
  // machines.
  std::sort(files.begin(), files.end());
  return files;
}

class ShippedRecipe : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedRecipe, IsAShortCleanSoundAtAModerateLevel) {
  const AudioClip clip = AudioClip::LoadRecipe(GetParam());
  EXPECT_GE(clip.Length(), 0.1);
  EXPECT_LE(clip.Length(), 1.5);
  EXPECT_GE(clip.Peak(), 0.3f);
  EXPECT_LE(clip.Peak(), 0.6f);
  // The peak alone could be met by a single spike, so the average level is checked as well.
  EXPECT_GT(test::Rms(clip.Samples()), 0.03);
  // Starting or stopping away from zero is heard as a click.
  EXPECT_LT(std::abs(clip.Samples().front()), 0.02f);
  // Looks at the whole last millisecond, since a single final sample could be near zero just
  // because the wave crosses it there.
  EXPECT_LT(test::PeakBetween(clip.Samples(), clip.Length() - 0.001, clip.Length()), 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Assets, ShippedRecipe, ::testing::ValuesIn(ShippedRecipes()), [](const auto& info) {
  std::string stem = std::filesystem::path(info.param).filename().string();
  // Cuts at the first dot, because a path's stem would drop only ".json" and leave a dot, which
  // test names may not hold: "jump.sound.json" gives "jump".
  return stem.substr(0, stem.find('.'));
});

struct NamedSound {
  const char* name;
};

class ShippedSound : public ::testing::TestWithParam<NamedSound> {};

// Find goes by the sound's name, not its file name, so renaming a sound inside its recipe fails
// here even though the file is still present.
TEST_P(ShippedSound, IsThere) {
  AudioClipLibrary library;
  library.LoadFolder(SoundsDir);
  EXPECT_NE(library.Find(GetParam().name), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Names, ShippedSound,
                         ::testing::Values(NamedSound{"Charge"}, NamedSound{"Reveal"}, NamedSound{"Woosh"},
                                           NamedSound{"BoostUp"}, NamedSound{"Finish"}, NamedSound{"Yay"},
                                           NamedSound{"Fail"}, NamedSound{"Jump"}, NamedSound{"Click"}),
                         test::NameOfCase());

// The name is pasted into the JSON as it is, so it must not hold quotes or backslashes.
std::string Blip(const std::string& name) {
  return R"({"name": ")" + name + R"(", "notes": [{"wave": "sine", "freq": 880, "duration": 0.05}]})";
}

TEST(AudioClipLibrary, LoadsRecipesAndWavsByName) {
  test::ScratchDir dir;
  dir.Write("blip.sound.json", Blip("Blip"));
  dir.Write("hum.wav", test::MakeWav(test::WavFormat{}, test::Sine(100, 0.3, 48000, 0.1)));
  dir.Write("notes.txt", std::string("not a sound"));
  AudioClipLibrary library;
  library.LoadFolder(dir.Path());
  // The recipe goes by the name inside it, "Blip", and the WAV by its file name without the
  // extension. The text file is passed over without an error.
  EXPECT_EQ(library.Names(), (std::vector<std::string>{"Blip", "hum"}));
  ASSERT_NE(library.Find("hum"), nullptr);
  EXPECT_EQ(library.Find("hum")->Frames(), 4800);
  EXPECT_EQ(library.Find("Missing"), nullptr);
}

TEST(AudioClipLibrary, TwoFilesGivingOneNameIsAnError) {
  test::ScratchDir dir;
  const std::string first = dir.Write("a.sound.json", Blip("Blip"));
  // The error is expected to start with b and to point back at a, so the library has to take files
  // in name order, not in whatever order the folder lists them.
  const std::string second = dir.Write("b.sound.json", Blip("Blip"));
  AudioClipLibrary library;
  try {
    library.LoadFolder(dir.Path());
    // FAIL returns from the test and throws nothing, so the handler below cannot swallow it.
    FAIL() << "loaded two sounds with one name";
  } catch (const AudioError& e) {
    EXPECT_EQ(std::string(e.what()), second + ": sound \"Blip\" is already given by " + first);
  }
}

TEST(AudioClipLibrary, ABadFileOrFolderIsNamed) {
  test::ScratchDir dir;
  const std::string bad = dir.Write("bad.sound.json", std::string(R"({"notes": 3})"));
  AudioClipLibrary library;
  try {
    library.LoadFolder(dir.Path());
    FAIL() << "loaded a bad recipe";
  } catch (const AudioError& e) {
    EXPECT_EQ(e.File(), bad);
  }
  try {
    library.LoadFolder(dir.Path() + "/none");
    FAIL() << "loaded a missing folder";
  } catch (const AudioError& e) {
    EXPECT_EQ(std::string(e.what()), dir.Path() + "/none: no such sound folder");
  }
}

}  // namespace
}  // namespace cr
