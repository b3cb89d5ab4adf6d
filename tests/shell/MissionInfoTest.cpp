// The analytics mission arguments from the level counter, the attempt counter and
// whether the scene unlocks a feature.
#include <climits>

#include "platform/scene/World.h"
#include "shell/FeatureLevel.h"
#include "shell/GameManager.h"
#include "shell/MissionInfo.h"
#include "ShellFixture.h"

namespace cr::test {
namespace {

// Checks the mission arguments first from plain numbers through MissionInfo::For, then from a live
// world through MissionInfo::Current. Current takes the level and attempt from the GameManager and
// asks the scene's FeatureLevel about a new feature; this probe stands in as that component, with
// an answer the test can switch. The last step sends an event and reads it back from Analytics.
class FeatureProbe : public Component, public FeatureLevel {
 public:
  bool feature = true;
  bool HasNewFeature() const override { return feature; }
};

TEST(MissionInfo, FromTheCounters) {
  struct Case {
    int level, attempt;
    bool feature;
    bool isTutorial;
    const char* type;
    const char* name;
    const char* id;
  };
  // Levels count from 0 and are shown from 1, so 4 gives "Level 5". Level 0 is the gameplay
  // tutorial even when the scene has a feature. INT_MAX + 1 = 2147483648 does not fit an int, so
  // the sum needs a wider type.
  const Case cases[] = {
      {0, 1, false, true, "Gameplay Tutorial", "Level 1", "1"},
      {0, 2, true, true, "Gameplay Tutorial", "Level 1", "1"},
      {4, 3, true, true, "New Freature Tutorial", "Level 5", "5"},
      {4, 1, false, false, "Normal", "Level 5", "5"},
      {12, 7, false, false, "Normal", "Level 13", "13"},
      {INT_MAX, INT_MAX, false, false, "Normal", "Level 2147483648", "2147483648"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    const MissionInfo m = MissionInfo::For(c.level, c.attempt, c.feature);
    EXPECT_EQ(m.isTutorial, c.isTutorial);
    // Compared letter for letter, including the spelling "Freature".
    EXPECT_EQ(m.missionType, c.type);
    EXPECT_EQ(m.missionName, c.name);
    EXPECT_EQ(m.missionId, c.id);
    EXPECT_EQ(m.attemptNo, c.attempt);
    const MissionEvent e = m.Event(MissionEventKind::Failed);
    EXPECT_EQ(e, (MissionEvent{MissionEventKind::Failed, c.isTutorial, c.type, c.name, c.id, c.attempt}));
  }
}

class MissionInfoTest : public ShellTest {};

TEST_F(MissionInfoTest, CurrentReadsTheGameManagerAndTheScene) {
  Boot();
  auto* game = h().world().NewObject("GameManager")->AddComponent<GameManager>();
  game->levelNo = 5;
  game->attemptNo = 2;
  EXPECT_EQ(MissionInfo::Current().missionType, "Normal") << "a scene without a feature manager";
  EXPECT_EQ(MissionInfo::Current().attemptNo, 2);
  EXPECT_EQ(MissionInfo::Current().missionName, "Level 6");

  auto* probe = h().world().NewObject("NewFeatureManager")->AddComponent<FeatureProbe>();
  probe->SetEnabled(false);  // a feature manager that disabled itself still knows its scene
  EXPECT_EQ(MissionInfo::Current().missionType, "New Freature Tutorial");
  probe->feature = false;
  EXPECT_FALSE(MissionInfo::Current().isTutorial);

  // The sent list is shared, so it is emptied for the count of one to mean this Send.
  Analytics::ClearSent();
  MissionInfo::Current().Send(MissionEventKind::Started);
  ASSERT_EQ(Analytics::Sent().size(), 1u);
  EXPECT_EQ(Analytics::Sent()[0].missionId, "6");
  EXPECT_EQ(Analytics::Sent()[0].Params()["mission_id"], "6") << "the id goes out as text";
}

}  // namespace
}  // namespace cr::test
