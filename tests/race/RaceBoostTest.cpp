// The player car's boost: the tilt, the stretch, the swerve round the rival ahead and the
// wobble it leaves; the road's speed.
#include "RaceScene.h"
#include "platform/testing/CaseName.h"

namespace cr::racetest {
namespace {

// The player car standing on its point, its wobble not yet built.
void ReadyToBoost(RaceScene& s) {
  s.PlayerCar().SetPosition(s.Point("Player Point"));
  // The first rival serves as the car ahead; the swerve cases below set its z to choose the side.
  s.race->npcCars[0]->SetActive(true);
}

// Returns a setup function for the RaceScene constructor. The place is captured by value, so the
// function stays valid after this call ends.
auto AtPlace(int playerPos) {
  return [playerPos](RaceManager& r) { r.playerPos = playerPos; };
}

// Times are in seconds from the boost. When swerve is 0 the test returns early and does not use
// out and back.
struct PlayerSwerveCase {
  const char* name;
  int playerPos;
  float rivalZ;
  float swerve;   // z offset at its widest; 0: no swerve
  double out;     // the swerve's way out
  double back;    // back on the driving point, and the wobble rebuilt
};

class PlayerSwerve : public ::testing::TestWithParam<PlayerSwerveCase> {};

TEST_P(PlayerSwerve, AwayFromTheRivalsLaneAndWobblesWhenBack) {
  const PlayerSwerveCase& c = GetParam();
  RaceScene s(AtPlace(c.playerPos));
  ReadyToBoost(s);
  Transform& rival = s.race->npcCars[0]->transform();
  rival.SetPosition({rival.position().x, rival.position().y, c.rivalZ});
  const Vec3 point = s.Point("Player Point");
  s.race->BoostUp(1);
  // The wobble also moves the car, so it has to be off while the swerve sets the position.
  EXPECT_FALSE(s.Wobble().enabled());
  if (c.swerve == 0) {
    // Well past 1.25 s, the latest return among the cases, so a late swerve would still be caught.
    s.RunTo(2.5);
    EXPECT_NEAR(s.PlayerCar().position().z, point.z, 1e-4f);
    EXPECT_FALSE(s.Wobble().enabled()) << "the wobble stays off";
    EXPECT_FALSE(s.Wobble().continuousCarMovementSequence.IsActive());
    return;
  }
  s.RunTo(c.out + Frame);
  EXPECT_NEAR(s.PlayerCar().position().z, point.z + c.swerve, 1e-4f);
  // The way out and the way back take equally long, with the hold between them: 0.25 + 0.25 + 0.25
  // = 0.75 for the far lane and 0.5 + 0.25 + 0.5 = 1.25 for the near one.
  s.RunTo(c.out + 0.25);
  EXPECT_NEAR(s.PlayerCar().position().z, point.z + c.swerve, 1e-4f) << "it holds a quarter second";
  s.RunTo(c.back - Frame);
  EXPECT_FALSE(s.Wobble().continuousCarMovementSequence.IsActive());
  s.RunTo(c.back + Frame);
  EXPECT_TRUE(s.Wobble().enabled());
  EXPECT_TRUE(s.Wobble().continuousCarMovementSequence.IsPlaying());
  ExpectNear(s.PlayerCar().position(), point, "back on its point", 0.01f);
}

// The side depends on which side of z = 4.5 the rival is: 5.0 sends the player to -0.8 and 4.0 to
// +0.8, while exactly 4.5 gives no swerve. A player in first place has no rival ahead to avoid.
const PlayerSwerveCase kPlayerSwerveCases[] = {
    {"rival in the far lane", 5, 5.0f, -0.8f, 0.25, 0.75},
    {"rival in the near lane", 5, 4.0f, 0.8f, 0.5, 1.25},
    {"rival on the lane line", 5, 4.5f, 0, 0, 0},
    {"the player is first", 1, 5.0f, 0, 0, 0}
};
INSTANTIATE_TEST_SUITE_P(Cases, PlayerSwerve, ::testing::ValuesIn(kPlayerSwerveCases), test::NameOfCase());

TEST(PlayerBoost, TheTiltReturnsAtEightTenthsAndTheBoostEffectsEndWithIt) {
  RaceScene s(AtPlace(5));
  ReadyToBoost(s);
  RaceManager& race = *s.race;
  // Without this the flag could be false from the start, and the check at the end would not show
  // that the boost clears it.
  race.roadAnimator->SetBool("MoveRoadFast", true);  // set by the authored animator, if at all
  race.BoostUp(1);
  EXPECT_TRUE(race.playerBoostarticleSystem->IsEmitting());
  EXPECT_TRUE(race.playerCarAnim->GetBool("MoveTireFast"));
  s.RunTo(0.3 + Frame);
  EXPECT_NEAR(s.PlayerCar().eulerAngles().x, 360 - 16, 0.01f);
  s.RunTo(0.8 - Frame);
  EXPECT_TRUE(race.playerCarAnim->GetBool("MoveTireFast"));
  s.RunTo(0.8 + Frame);
  // Angles may read as just under 360 instead of 0. Shifting by 180 around the fmod turns 359.99
  // into -0.01, which the tolerance accepts.
  EXPECT_NEAR(std::fmod(s.PlayerCar().eulerAngles().x + 180, 360) - 180, 0, 0.01f);
  EXPECT_FALSE(race.playerCarAnim->GetBool("MoveTireFast"));
  EXPECT_FALSE(race.roadAnimator->GetBool("MoveRoadFast"));
  EXPECT_FALSE(race.playerBoostarticleSystem->IsEmitting());
}

TEST(PlayerBoost, ASecondBoostDuringTheTiltLeavesTheCarTilted) {
  RaceScene s(AtPlace(5));
  ReadyToBoost(s);
  s.race->BoostUp(1);
  s.RunTo(0.4);
  s.race->BoostUp(1);
  // 1.2 s is 0.4 + 0.8, the moment when a lone boost started at 0.4 s would have brought the car
  // level again.
  s.RunTo(1.2 + Frame);
  EXPECT_NEAR(s.PlayerCar().eulerAngles().x, 360 - 16, 0.01f);
}

TEST(PlayerBoost, BoostsRaiseTheRoadSpeedAndPullBacksLowerIt) {
  RaceScene s(AtPlace(5));
  ReadyToBoost(s);
  const float authored = s.race->roadAnimator->speed;
  for (int i = 0; i < 3; ++i) s.race->BoostUp(1);
  for (int i = 0; i < 20; ++i) s.race->BoostDown(1);
  // Compared with the speed read before the boosts, so the authored value may change; the
  // tolerance absorbs float rounding over 23 changes.
  EXPECT_NEAR(s.race->roadAnimator->speed, authored + 0.4f, 1e-4f);
}

TEST(Wobble, DriftsToEitherSideAndBackWithoutEndUntilDisabled) {
  RaceScene s(AtPlace(5));
  ReadyToBoost(s);
  CarMovement& wobble = s.Wobble();
  const Vec3 p = s.PlayerCar().position();
  wobble.StartMoveSequence();
  // Each move lasts 1 s with no wait, as the fixture authors it.
  const std::pair<double, Vec3> path[] = {
      {1, p - wobble.movementPos}, {2, p + wobble.movementPos}, {3, p}, {4, p - wobble.movementPos}};
  for (const auto& [t, at] : path) {
    // Half a frame of slack keeps the check off the exact moment when one move hands over to the
    // next.
    s.RunTo(t + Frame / 2);
    ExpectNear(s.PlayerCar().position(), at, "on its way", 0.01f);
  }
  wobble.SetEnabled(false);
  const Vec3 held = s.PlayerCar().position();
  s.RunTo(5);
  ExpectNear(s.PlayerCar().position(), held, "paused");
  wobble.SetEnabled(true);
  s.RunTo(6);
  ExpectNear(s.PlayerCar().position(), held, "enabling alone does not resume it");
}

TEST(Wobble, WithNoRaceItSaysWhatIsMissing) {
  testing::Harness h{CELLRALLY_ASSETS_DIR, Frame};
  auto* wobble = h.world().NewObject("Car")->AddComponent<CarMovement>();
  wobble->StartMoveSequence();
  // An assertion that stops the test, because the next line reads the first error.
  ASSERT_EQ(h.log().Errors().size(), 1u);
  EXPECT_NE(h.log().Errors()[0].find("CarMovement at Car"), std::string::npos);
}

}  // namespace
}  // namespace cr::racetest
