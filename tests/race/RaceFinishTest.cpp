// The finish: the line comes to the player, the road stops, the car drives off.
#include <algorithm>

#include "RaceScene.h"

namespace cr::racetest {
namespace {

// Counts exact matches of the clip name, so a check for 0 and then 1 pins down the moment a sound
// is played.
int Played(const RaceScene& s, const std::string& clip) {
  const auto& sounds = s.h.Sounds();
  return int(std::count(sounds.begin(), sounds.end(), clip));
}

// Follows the finish step by step with checks just before and after the changes: the line and its
// sound at 1.5 s, the drive-off at 1.75 s, the road stop at 2.0 s and the car hidden at 2.75 s.
TEST(Finish, TheLastBoostEndsWithTheLineTheRoadStopAndTheDriveOff) {
  RaceScene s([](RaceManager& r) { r.playerPos = 3; });
  RaceManager& race = *s.race;
  race.StartRace();
  s.RunTo(0.5 + Frame);
  s.Mark();
  race.BoostUp(2);
  // BoostUp has already returned with both flags still false, so the finish can come only if they
  // are read later, while the boost is running.
  race.hasWon = race.end = true;  // as the last tray's completion sets them, after the call
  Transform& line = *race.endCheckPoint;
  s.RunTo(1.5 - Frame);
  EXPECT_FALSE(line.object()->IsActiveSelf());
  EXPECT_EQ(Played(s, "Finish"), 0);
  s.RunTo(1.5 + Frame);
  EXPECT_TRUE(line.object()->IsActiveSelf());
  EXPECT_EQ(Played(s, "Finish"), 1);
  EXPECT_TRUE(race.playerCarAnim->GetBool("MoveTireFast"));
  EXPECT_FALSE(s.Wobble().enabled());
  s.RunTo(1.75 - Frame);
  EXPECT_TRUE(race.playerCarAnim->enabled());
  s.RunTo(1.75 + Frame);
  EXPECT_FALSE(race.playerCarAnim->enabled()) << "the drive-off has begun";
  s.RunTo(2.0 - 2 * Frame);
  EXPECT_TRUE(race.roadAnimator->enabled());
  s.RunTo(2.0 + Frame);
  EXPECT_FALSE(race.roadAnimator->enabled());
  ExpectNear(line.position(), s.Point("Player Point") + Vec3(0, 0.007f, 0.4f), "the line at the player");
  s.RunTo(2.75 - 2 * Frame);
  EXPECT_TRUE(race.playerCar->IsActiveSelf());
  s.RunTo(2.75 + Frame);
  EXPECT_FALSE(race.playerCar->IsActiveSelf());
  ExpectNear(race.playerCar->transform().position(), s.Point("Car End"), "gone ahead");
}

// Both flags are set, yet a boost past zero rivals must not start the finish. Three seconds
// outlast the 2.75 s that a full finish takes in the test above.
TEST(Finish, ABoostOfNoRivalsHasNone) {
  RaceScene s;
  s.race->BoostUp(0);
  s.race->hasWon = s.race->end = true;
  s.RunTo(3);
  EXPECT_EQ(Played(s, "Finish"), 0);
  EXPECT_FALSE(s.race->endCheckPoint->object()->IsActiveSelf());
  EXPECT_TRUE(s.race->playerCar->IsActiveSelf());
}

}  // namespace
}  // namespace cr::racetest
