// The level records as authored: enumerations by name, level asset files, lists of
// levels, floors inside a scene, and clear errors for bad files.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/scene/Codec.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/scene/World.h"
#include "platform/testing/Harness.h"
#include "puzzle/data/FloorData.h"
#include "puzzle/data/LevelData.h"
#include "puzzle/data/LevelScriptable.h"
#include "platform/testing/CaseName.h"

namespace cr {

// A stand-in for the stack component that holds floors in real scenes.
class FloorHolder : public Component {
 public:
  // Filled by the scene loader through the registration below.
  std::vector<FloorData> floors;
};
// Scenes find the component and its list by these two strings, so renaming either one breaks the
// scene files that use it.
CR_REGISTER_TYPES(FloorHolder) { RegisterComponent<FloorHolder>("FloorHolder").Field("floors", &FloorHolder::floors); }

namespace {

// Root folder of the test files. The harness resolves scene paths against it, while LoadFromFile
// is given the full path.
const std::string Data = CELLRALLY_TEST_DATA_DIR;

// An enumeration that was never registered gives an empty list, so the comparison fails with a
// readable message instead of reading through a null pointer.
std::vector<std::pair<std::string, int>> Values(const EnumInfo* e) { return e ? e->values : decltype(e->values){}; }

TEST(LevelEnumerations, AreRegisteredByNameWithTheirValues) {
  const std::vector<std::pair<std::string, int>> colors = {{"Red", 0},    {"Blue", 1},   {"Green", 2}, {"Pink", 3},
                                                           {"Brown", 4},  {"Yellow", 5}, {"Cyan", 6},  {"Purple", 7}};
  EXPECT_EQ(Values(TypeRegistry::Get().FindEnum(typeid(PieceColor))), colors);
  // Trays and pieces must share the same names and numbers, because the loop below casts one
  // number to both types and expects a match for each colour.
  EXPECT_EQ(Values(TypeRegistry::Get().FindEnum(typeid(TrayColor))), colors);
  EXPECT_EQ(Values(TypeRegistry::Get().FindEnum(typeid(PieceType))),
            (std::vector<std::pair<std::string, int>>{{"Normal", 0}, {"Dead", 1}, {"Wire", 2}}));
  for (int v = 0; v < ColorCount; ++v) EXPECT_TRUE(Matches(PieceColor(v), TrayColor(v)));
  EXPECT_FALSE(Matches(PieceColor::Cyan, TrayColor::Blue));
}

class LevelAssetTest : public ::testing::Test {
 protected:
  // The process's asset cache keeps the templates these files name until exit. An object
  // made first sets up the handle table before that cache, so the table outlives it.
  LevelAssetTest() { h.world().NewObject("First"); }
  // As a member it is constructed before the constructor's body runs, so the world is there when
  // the first object is made.
  testing::Harness h{Data};
};

TEST_F(LevelAssetTest, ALevelFileGivesItsFields) {
  auto level = LevelScriptable::LoadFromFile(Data + "/levels/two_colors.level.json");
  EXPECT_FLOAT_EQ(level->bestTime, 45.5f);
  ASSERT_TRUE(level->mainTrayPrefab);
  EXPECT_EQ(level->mainTrayPrefab->name(), "Tray");
  // Compares the references themselves, not the contents: two separate copies of the template
  // would fail.
  EXPECT_EQ(level->secondaryTrayPrefab, level->mainTrayPrefab) << "one template file, loaded once";
  // An empty prefab reference is no load error.
  EXPECT_FALSE(level->piecePrefab);
  ASSERT_EQ(level->colors.size(), 2u);  // a level using Red and Blue needs entries 0 and 1 only
  // Channels are scaled from 0..255 to 0..1: 0xf5 is 245, and 245 / 255 is about 0.961.
  EXPECT_NEAR(level->colors[1].b, 0xf5 / 255.0f, 1e-6f);
  ASSERT_EQ(level->mainTraydata.size(), 2u);
  EXPECT_EQ(level->mainTraydata[0].mainTrayColor, TrayColor::Red);
  EXPECT_FLOAT_EQ(level->mainTraydata[0].timeRatio, 0.6f);
  EXPECT_EQ(level->mainTraydata[1].mainTrayColor, TrayColor::Blue);
  EXPECT_EQ(level->secondaryTrayCount, 3);
}

TEST_F(LevelAssetTest, AListOfLevelsNamesAssetFilesOrHoldsThemInline) {
  auto list = LevelsData::LoadFromFile(Data + "/levels/list.levels.json");
  ASSERT_EQ(list->levels.size(), 2u);
  const LevelData& first = list->levels[0];
  ASSERT_TRUE(first.levelScriptable);
  EXPECT_EQ(first.levelScriptable->secondaryTrayCount, 3);
  EXPECT_TRUE(first.hasUnlockable);
  EXPECT_TRUE(first.unlockableImg);
  // An empty unlockableImgBG is accepted even though hasUnlockable is set.
  EXPECT_FALSE(first.unlockableImgBG);
  EXPECT_EQ(first.unlockableName, "Wires");
  EXPECT_EQ(first.tutInfo, "Tap the linked stack");
  ASSERT_TRUE(list->levels[1].levelScriptable);
  EXPECT_FLOAT_EQ(list->levels[1].levelScriptable->bestTime, 20.0f);
  // An empty palette loads without an error; a missing colour only shows up when a stack is built.
  EXPECT_TRUE(list->levels[1].levelScriptable->colors.empty());
}

struct BadLevelAssetsCase {
  const char* name;
  const char* file;
  // Every part has to appear in the message, in any order.
  std::vector<std::string> inMessage;
};

class BadLevelAssets : public LevelAssetTest, public ::testing::WithParamInterface<BadLevelAssetsCase> {};

TEST_P(BadLevelAssets, NameTheFileAndTheValue) {
  const BadLevelAssetsCase& c = GetParam();
  try {
    // Only a SceneError counts as the right failure. A normal return reaches the failure below,
    // and an exception of another type is not caught here and fails the test as well.
    LevelScriptable::LoadFromFile(Data + "/" + c.file);
    ADD_FAILURE() << "loaded";
  } catch (const SceneError& e) {
    for (const std::string& part : c.inMessage) EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what();
  }
}

// For a bad value the message gives its path inside the file, with list positions counted from 0,
// so /mainTraydata/0 is the first tray. A file of the wrong kind is recognised by its first
// foreign field: a template's "root" is unknown to a level.
const BadLevelAssetsCase kBadLevelAssetsCases[] = {
    {"unknown tray colour", "levels/bad_color.level.json", {"bad_color.level.json", "/mainTraydata/0/mainTrayColor", "Teal"}},
    {"unknown field", "levels/bad_field.level.json", {"bad_field.level.json", "no field \"secondaryTrays\""}},
    {"missing file", "levels/missing.level.json", {"missing.level.json"}},
    {"a template is no level", "templates/tray.json", {"tray.json", "LevelScriptable has no field \"root\""}}
};
INSTANTIATE_TEST_SUITE_P(Cases, BadLevelAssets, ::testing::ValuesIn(kBadLevelAssetsCases), test::NameOfCase());

TEST_F(LevelAssetTest, FloorsAreAuthoredInTheScene) {
  ASSERT_TRUE(h.LoadScene("scenes/floors.scene.json"));
  auto* holder = h.Find("Stack")->GetComponent<FloorHolder>();
  ASSERT_NE(holder, nullptr);
  ASSERT_EQ(holder->floors.size(), 2u);
  const FloorData& dead = holder->floors[0];
  EXPECT_EQ(dead.coinColor, PieceColor::Cyan);
  EXPECT_EQ(dead.pieceType, PieceType::Dead);
  EXPECT_EQ(dead.coinCount, 4);
  // One check for two flags: it fails if either is set.
  EXPECT_FALSE(dead.isConnected || dead.immovable);
  EXPECT_FALSE(dead.connectedWire);
  // Loading leaves the piece list empty; pieces come from building a stack, and this scene's
  // holder builds nothing.
  EXPECT_TRUE(dead.coins.empty());
  const FloorData& wire = holder->floors[1];
  EXPECT_EQ(wire.pieceType, PieceType::Wire);
  EXPECT_TRUE(wire.isConnected);
  EXPECT_EQ(wire.connectedFloorInt, 1);
  // The reference resolves to the very object in the loaded scene, not to a copy of it.
  EXPECT_EQ(wire.connectedWire.Get(), h.Find("Wire"));
  EXPECT_TRUE(wire.immovable);
}

}  // namespace
}  // namespace cr
