// The sound cache: what it hands back is exactly what the synthesiser renders, whether
// the entry was just written, read back, or damaged on disk (then it synthesises again,
// says which file was bad, and mends it); the key is the recipe's content.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>

#include "platform/audio/SoundCache.h"
#include "platform/core/Log.h"
#include "platform/testing/TempFolder.h"

namespace cr {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Compares two ways of getting the same samples: through SoundCache::Render, which may read an
// entry from disk, and straight from the synthesiser. This recipe is the shared input, and its
// noise note has a fixed seed so that repeated renders can be compared exactly. The damage tests
// alter the entry's bytes between two renders and use the captured log to tell a silent read from
// a repair.
const json kRecipe = json::parse(R"({"name": "Blip", "peak": 0.8, "notes": [
    {"wave": "square", "freq": 440, "toFreq": 880, "duration": 0.05},
    {"wave": "noise", "freq": 2000, "duration": 0.03, "seed": 7}]})");

// The cache folder is static state of SoundCache and outlives the fixture, so TearDown has to
// clear it or later tests would go on using this test's folder.
class SoundCacheTest : public ::testing::Test {
 protected:
  void SetUp() override { SoundCache::SetFolder(folder); }
  void TearDown() override { SoundCache::SetFolder({}); }
  static std::vector<float> Cached(const json& recipe) {
    // The cache takes the JSON beside the parsed recipe, since the entry's file is found from the
    // JSON, as EntryFile shows.
    return SoundCache::Render(SoundRecipe::Parse(recipe, "blip.sound.json"), recipe);
  }
  static std::vector<float> Fresh(const json& recipe) {
    return RenderRecipe(SoundRecipe::Parse(recipe, "blip.sound.json"));
  }
  test::TempFolder temp;
  // Built from temp, so it must stay declared after it: members are initialised in order of
  // declaration.
  fs::path folder = temp / "cache";  // made by the cache when it first writes
  LogCapture log;
};

TEST_F(SoundCacheTest, WritesOnceThenReadsTheSameSamples) {
  const std::vector<float> first = Cached(kRecipe);
  const fs::path entry = SoundCache::EntryFile(kRecipe);
  ASSERT_TRUE(fs::is_regular_file(entry));
  EXPECT_EQ(first, Fresh(kRecipe));

  // An old time stamp stays: the second time is a read, not a synthesis and a write.
  const auto old = fs::last_write_time(entry) - std::chrono::hours(1);
  fs::last_write_time(entry, old);
  EXPECT_EQ(Cached(kRecipe), first);
  EXPECT_EQ(fs::last_write_time(entry), old);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SoundCacheTest, TheKeyIsTheContentNotTheLayoutOfTheFile) {
  // Only the keys inside the objects change places. The two notes keep their order, which is part
  // of the content.
  const json reordered = json::parse(R"({"notes": [
      {"duration": 0.05, "toFreq": 880, "freq": 440, "wave": "square"},
      {"seed": 7, "duration": 0.03, "freq": 2000, "wave": "noise"}], "peak": 0.8, "name": "Blip"})");
  json louder = kRecipe;
  louder["peak"] = 0.9;
  EXPECT_EQ(SoundCache::EntryFile(reordered), SoundCache::EntryFile(kRecipe));
  EXPECT_NE(SoundCache::EntryFile(louder), SoundCache::EntryFile(kRecipe));
  // Puts the entry of the quieter recipe on disk first, so that handing it out for the louder one
  // would be noticed.
  Cached(kRecipe);
  EXPECT_EQ(Cached(louder), Fresh(louder));
}

TEST_F(SoundCacheTest, WithoutAFolderNothingIsWritten) {
  SoundCache::SetFolder({});
  EXPECT_EQ(Cached(kRecipe), Fresh(kRecipe));
  EXPECT_FALSE(fs::exists(folder));
}

struct Damage {
  const char* name;
  std::function<std::string(std::string)> apply;  // a good entry's bytes in, the damaged ones out
};

// SoundCacheTest already derives from ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in that base a second time.
class SoundCacheDamageTest : public SoundCacheTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(SoundCacheDamageTest, IsSynthesisedAgainReportedAndMended) {
  const std::vector<float> good = Cached(kRecipe);
  const fs::path entry = SoundCache::EntryFile(kRecipe);
  const std::string intact = test::ReadText(entry);
  test::WriteText(entry, GetParam().apply(intact));

  EXPECT_EQ(Cached(kRecipe), good);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
  EXPECT_NE(log.Lines()[0].text.find(entry.string()), std::string::npos) << log.Lines()[0].text;
  // Comparing byte for byte means that an entry may depend on nothing but the recipe and its
  // samples; a time stamp inside it would fail here.
  EXPECT_EQ(test::ReadText(entry), intact);  // mended
  log.Clear();
  EXPECT_EQ(Cached(kRecipe), good);
  EXPECT_TRUE(log.Lines().empty());
}

std::string Flip(std::string b, size_t at) {
  // Flipping one bit guarantees a byte different from the one before, whatever its value. The
  // index must lie inside the string.
  b[at] = char(b[at] ^ 0x40);
  return b;
}

// The fixed offsets belong to the layout of an entry, so a change of that layout means choosing
// them anew, or the cases no longer damage what their names say. A changed sample leaves the size
// as it was, so a check of length alone cannot catch it.
INSTANTIATE_TEST_SUITE_P(
    Entries, SoundCacheDamageTest,
    ::testing::Values(Damage{"Empty", [](std::string) { return std::string(); }},
                      Damage{"CutInTheHeader", [](std::string b) { return b.substr(0, 10); }},
                      Damage{"CutInTheSamples", [](std::string b) { return b.substr(0, b.size() - 6); }},
                      Damage{"LongerThanItsHeader", [](std::string b) { return b + "more"; }},
                      Damage{"NotAnEntry", [](std::string b) { return Flip(b, 0); }},
                      Damage{"OtherVersion", [](std::string b) { return Flip(b, 8); }},
                      Damage{"HugeSampleCount", [](std::string b) { return Flip(b, 23); }},
                      Damage{"OtherRecipe", [](std::string b) { return Flip(b, 40 + 20); }},
                      Damage{"ASampleChanged", [](std::string b) { return Flip(b, b.size() - 5); }}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cr
