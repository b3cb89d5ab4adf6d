// The older race controller's start, its position label and stored start position, its
// one instance, and what it does with a scene that lacks what it needs.
#include <algorithm>
#include <vector>

#include "RingScene.h"
#include "platform/scene/World.h"

namespace cr::racetest {
namespace {

// Starts the older controller in good, partly stored and broken scenes and checks the cars, the
// position label and the log. Start reads the stored position into playerPos; from then on nitrous
// and pull-back moves count from playerPos and leave the store alone. Before the race start, moves
// do nothing and log nothing; after a start with broken content, each refused move logs an error
// that names what is lacking. Content is broken through the scene's callback, so it is already
// missing when Start is called.
TEST(RacingStart, TheRaceStartDrivesBothCarsToTheirPointsAndRecordsTheCar) {
  RingScene s;
  RacingManager& r = *s.racing;
  EXPECT_EQ(s.Label(), "12/12") << "the authored label until the race starts";
  EXPECT_FALSE(r.roadAnimator->enabled());
  r.StartRace();
  EXPECT_TRUE(r.roadAnimator->enabled());
  EXPECT_TRUE(r.playerCarAnim->enabled());
  EXPECT_TRUE(r.npcCarAnim->enabled());
  s.RunTo(RacingManager::StartMoveTime + Frame);
  // The wobble starts with the race and moves the car a little, hence the wider tolerance; the
  // intro rival is held to the usual one.
  ExpectNear(s.PlayerCar().position(), r.playerCarStartPos->position(), "the player car on its point", 0.05f);
  ExpectNear(r.npcCar->transform().position(), r.npcCarStartPos->position(), "the intro rival on its point");
  for (int g = 0; g < 4; ++g) ExpectNear(r.nitrousInfo[size_t(g)].startPos, s.Car(g).position(), "startPos");
  const Vec3 angles = r.playerStartRotaion;
  // The recorded start angles must each lie from 0 up to but not including 360.
  for (float a : {angles.x, angles.y, angles.z}) {
    EXPECT_GE(a, 0);
    EXPECT_LT(a, 360);
  }
  EXPECT_NEAR(angles.y, 90, 1e-3f);
  auto* wobble = r.carMovements.at(0).Get();
  ASSERT_NE(wobble, nullptr);
  EXPECT_TRUE(wobble->continuousCarMovementSequence.IsPlaying()) << "the movers start with the race";
  EXPECT_EQ(s.h.log().Errors(), std::vector<std::string>{});
}

TEST(RacingStart, TheLabelShowsTheStoredPositionOfThePlaces) {
  struct Case {
    const char* name;
    std::optional<int> stored;
    int totoalPos;
    const char* label;
  };
  const Case cases[] = {
      {"the defaults, nothing stored", std::nullopt, 100, "100/100"},
      {"a stored 7 of 12", 7, 12, "7/12"},
      {"a stored first place", 1, 12, "1/12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RingScene s(4, c.stored, [&](RacingManager& r) {
      r.totoalPos = c.totoalPos;
      // A stored position must win over this 100; with nothing stored it stays and gives 100/100.
      r.playerPos = 100;  // the default, as a scene that leaves it would have it
    });
    s.Start();
    EXPECT_EQ(s.Label(), c.label);
  }
}

// The store is set to 3 while the race stands at 7. The nitrous must give 6 and not 2, and after
// the pull-back the store must still hold 3. Only the next Start takes the 3 over into the label.
TEST(RacingStart, TheStoredPositionIsReadOncePerRaceStartAndNeverWritten) {
  RingScene s(4, 7);
  s.Start();
  EXPECT_EQ(s.racing->playerPos, 7);
  Prefs::SetInt(RacingManager::StoredPositionKey, 3);
  s.racing->AddNitrous();
  s.RunTo(RacingManager::PositionTweenTime + Frame);
  EXPECT_EQ(s.Label(), "6/12") << "a nitrous counts from the position, not from the store";
  s.racing->ReduceCarPosition();
  s.RunTo(2);
  EXPECT_EQ(Prefs::GetInt(RacingManager::StoredPositionKey), 3) << "the store is only read";
  s.Start();
  EXPECT_EQ(s.Label(), "3/12") << "the next race start reads it again";

  // With nothing stored beforehand, a start and a move must not create the key either.
  RingScene fresh;
  fresh.Start();
  fresh.racing->AddNitrous();
  fresh.RunTo(1);
  EXPECT_FALSE(Prefs::HasKey(RacingManager::StoredPositionKey));
}

// The label is kept between 1 and the total: a nitrous at 1 aims at 0 and a pull-back at 12 aims
// at 13, and both leave the label and playerPos as they were.
TEST(RacingStart, ThePositionCountsByOneAndStaysWithinThePlaces) {
  struct Case {
    const char* name;
    int from;
    bool nitrous;  // else a pull-back
    int to;
  };
  const Case cases[] = {
      {"a nitrous from 7", 7, true, 6},
      {"a pull-back from 7", 7, false, 8},
      {"a nitrous at first place aims at 0", 1, true, 1},
      {"a pull-back at the last place", 12, false, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RingScene s(4, c.from);
    s.Start();
    ASSERT_EQ(s.Label(), std::to_string(c.from) + "/12");
    c.nitrous ? s.racing->AddNitrous() : s.racing->ReduceCarPosition();
    // The tween writes the label at every step; it shows only the two places.
    std::vector<std::string> shown;
    // Steps one frame at a time so that each label the tween writes is seen. The extra frame past
    // the tween's time lets its last write fall inside the loop.
    for (int f = 1; f * Frame <= RacingManager::PositionTweenTime + Frame; ++f) {
      s.RunTo(f * Frame);
      shown.push_back(s.Label());
    }
    const std::string before = std::to_string(c.from) + "/12", after = std::to_string(c.to) + "/12";
    for (const std::string& label : shown) EXPECT_TRUE(label == before || label == after) << label;
    EXPECT_EQ(shown.back(), after) << "within 0.3 s";
    EXPECT_EQ(s.racing->playerPos, c.to);
  }
}

// The instance stays with the controller that came first. The newcomer takes its whole object away
// with it, not just its component, and one step is enough for that.
TEST(RacingStart, ASecondControllerRemovesItsOwnObject) {
  RingScene s;
  RacingManager* first = s.racing;
  Object* copy = s.h.world().NewObject("Second Racing");
  copy->AddComponent<RacingManager>();
  s.h.Step();
  EXPECT_EQ(RacingManager::instance(), first);
  EXPECT_EQ(s.h.Find("Second Racing"), nullptr);
  EXPECT_NE(s.h.Find("Managers/RacingManager"), nullptr);
}

// In each case a single thing is broken in an otherwise whole scene, so the error can be matched
// to it. The ring needs at least two groups, each with its car, both points, and a currentGroup
// inside the ring: with four groups, 0 to 3.
TEST(RacingStart, MissingContentIsNamedAndTheRingStandsStill) {
  struct Case {
    const char* name;
    std::function<void(RacingManager&)> breakIt;
    std::string error;
  };
  const Case cases[] = {
      {"an empty ring", [](RacingManager& r) { r.nitrousInfo.clear(); }, "nitrousInfo holds 0 groups"},
      {"a ring of one", [](RacingManager& r) { r.nitrousInfo.resize(1); }, "nitrousInfo holds 1 group,"},
      {"a group without its car", [](RacingManager& r) { r.nitrousInfo[1].npcCarObject.Reset(); },
       "nitrousInfo[1].npcCarObject is not set"},
      {"no point behind", [](RacingManager& r) { r.carBackPosition.Reset(); }, "carBackPosition is not set"},
      {"no slot ahead", [](RacingManager& r) { r.carMidPosition.Reset(); }, "carMidPosition is not set"},
      {"a group past the ring", [](RacingManager& r) { r.currentGroup = 4; },
       "currentGroup 4 is not a group"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RingScene s(4, std::nullopt, c.breakIt);
    s.Start();
    const std::string label = s.Label();
    // Errors logged by Start itself are dropped here, so the count of 2 below is one for each
    // refused move.
    s.h.log().Clear();
    s.racing->AddNitrous();
    s.racing->ReduceCarPosition();
    s.RunTo(2);
    const auto errors = s.h.log().Errors();
    ASSERT_EQ(errors.size(), 2u);
    for (const std::string& e : errors) {
      EXPECT_NE(e.find("RacingManager at \"Managers/RacingManager\": "), std::string::npos) << e;
      EXPECT_NE(e.find(c.error), std::string::npos) << e;
    }
    EXPECT_NE(errors[0].find("AddNitrous does nothing"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("ReduceCarPosition does nothing"), std::string::npos) << errors[1];
    EXPECT_EQ(s.Label(), label);
    // The car may still wobble around its point, so the tolerance is wide; what matters is that it
    // makes no lunge.
    ExpectNear(s.PlayerCar().position(), s.racing->playerCarStartPos->position(), "the player car holds",
               0.3f);
  }
}

TEST(RacingStart, APlayerCarWithoutItsWheelsChildDoesNotStartTheRace) {
  // Child 1 is the flame, which has no first child with an Animator, so the race start is refused.
  RingScene s(4, std::nullopt, [](RacingManager& r) { r.playerCar = r.playerCar->GetChild(1); });
  s.Start();
  const auto errors = s.h.log().Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(
      errors[0].find("the race does not start: the playerCar \"Race/Player Car/Boost Flame\" has no first "
                     "child with an Animator"),
      std::string::npos)
      << errors[0];
  // This is the authored label, as a refused start does not write one.
  EXPECT_EQ(s.Label(), "12/12");
  s.racing->AddNitrous();
  EXPECT_EQ(s.racing->currentGroup, 0) << "a nitrous before the race start does nothing";
}

// Unlike moves on a broken ring, moves before the start are ignored without an error. The boost
// routine has to end by itself too: after 3 s, more than its two steps would need, carsMoving must
// be false, or later boosts would wait for it.
TEST(RacingStart, ARingMoveBeforeTheRaceStartDoesNothing) {
  RingScene s;
  const Vec3 car = s.PlayerCar().position();
  s.racing->AddNitrous();
  s.racing->ReduceCarPosition();
  s.racing->StartRoutine(s.racing->BoostUp(2));
  s.RunTo(3);
  EXPECT_EQ(s.racing->currentGroup, 0);
  EXPECT_FALSE(s.racing->carsMoving);
  EXPECT_EQ(s.Label(), "12/12");
  ExpectNear(s.PlayerCar().position(), car, "the player car stays on its mark");
  EXPECT_EQ(s.h.log().Errors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace cr::racetest
