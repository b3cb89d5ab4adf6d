// The older race controller's boost routines: nitrous steps a second apart with the
// outline and the tilt, the finish and drive-off of a won boost, boosts waiting their
// turn, and pull-back routines that wait for nothing.
#include "RingScene.h"
#include "platform/render/Animator.h"
#include "race/CarMovement.h"

namespace cr::racetest {
namespace {

// Runs the boost and pull-back routines through StartRoutine and checks the ring's group, the
// finish, the outline and the position label at the seconds where steps fall. A boost makes its
// first nitrous step at once, waits a second after each step, and clears carsMoving when the last
// wait is over. A further boost waits for that moment before it tilts the car or takes a step,
// while a pull-back neither waits for carsMoving nor holds it. Each scene must be started before
// its routines.
TEST(RacingBoost, AWonBoostPlaysTheFinishOnItsLastStepOnly) {
  struct Case {
    int count;
    bool finish;
  };
  // The finish needs a last step that is not also the first: a won boost of 1 goes without it,
  // while 2 and 3 play it.
  const Case cases[] = {{0, false}, {1, false}, {2, true}, {3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    RingScene s(4, 7);
    s.Start();
    s.racing->hasWon = true;
    s.racing->StartRoutine(s.racing->BoostUp(c.count));
    // A boost of n takes its last step at n - 1 seconds and ends at n, so half a second more is
    // past both.
    s.RunTo(c.count + 0.5);
    EXPECT_EQ(s.racing->end, c.finish);
    EXPECT_EQ(s.racing->endCheckPoint->object()->IsActiveSelf(), c.finish);
    EXPECT_EQ(s.racing->currentGroup, c.count % 4);
    EXPECT_EQ(s.racing->playerPos, 7 - c.count);
  }
}

TEST(RacingBoost, ABoostOfThreeWithTheRaceWonFinishesAndDrivesOff) {
  RingScene s(4, 5);
  s.Start();
  RacingManager& r = *s.racing;
  r.hasWon = true;
  // Taken before the boost, because the finish line is measured against this spot and the car
  // later drives away from it.
  const Vec3 point = s.PlayerCar().position();
  r.StartRoutine(r.BoostUp(3));
  EXPECT_TRUE(r.carsMoving);
  EXPECT_EQ(r.currentGroup, 1) << "the first step at once";
  s.RunTo(1 - Frame);
  EXPECT_EQ(r.currentGroup, 1);
  s.RunTo(1 + Frame);
  EXPECT_EQ(r.currentGroup, 2) << "the second a second later";
  EXPECT_FALSE(r.end);
  s.RunTo(2 - Frame);
  EXPECT_FALSE(r.endCheckPoint->object()->IsActiveSelf());
  s.RunTo(2 + Frame);
  EXPECT_EQ(r.currentGroup, 3) << "the third";
  EXPECT_TRUE(r.end);
  EXPECT_TRUE(r.endCheckPoint->object()->IsActiveSelf()) << "the finish line shows";
  // The last step goes from group 2 to group 3, so car 2 is the one being passed at the finish.
  for (int g = 0; g < 4; ++g)
    EXPECT_EQ(s.Car(g).object()->IsActiveSelf(), g == 2) << "only the car being passed stays, not car " << g;
  s.RunTo(3 - Frame);
  EXPECT_TRUE(r.roadAnimator->enabled());
  EXPECT_TRUE(r.carsMoving);
  // Three steps with a second's wait after each end the boost at 3 s, a full second after the
  // finish began.
  s.RunTo(3 + Frame);
  EXPECT_FALSE(r.carsMoving) << "after the last wait";
  EXPECT_FALSE(r.roadAnimator->enabled()) << "the road stops";
  EXPECT_FALSE(r.playerCarAnim->enabled());
  EXPECT_FALSE(r.carMovements[0]->enabled());
  s.RunTo(2 + s.Slide() + Frame);
  ExpectNear(r.endCheckPoint->position(), point + Vec3(0, 0, 0.2f), "the finish line at the player");
  s.RunTo(4 + Frame);
  ExpectNear(s.PlayerCar().position(), s.Point("Front"), "driven off to the front point");
  EXPECT_EQ(s.Label(), "2/12");
}

TEST(RacingBoost, TheOutlineShowsWhileABoostTiltsTheCar) {
  RingScene s;
  s.Start();
  RacingManager& r = *s.racing;
  // Switched off first, so that finding it enabled afterwards shows that the boost did it.
  r.carOutLine->SetEnabled(false);
  const Vec3 angles = s.PlayerCar().eulerAngles();
  r.StartRoutine(r.BoostUp(0));
  EXPECT_FALSE(r.carsMoving) << "a boost of nothing ends at once";
  EXPECT_TRUE(s.Outline().enabled());
  EXPECT_EQ(s.Outline().width, RacingManager::BoostOutlineWidth);
  EXPECT_EQ(r.currentGroup, 0) << "no nitrous";
  s.RunTo(r.playRotateDelay + Frame);
  // ExpectNear compares plain numbers, not orientations, so the whole turn on x has to be written
  // out although it leaves the facing unchanged.
  ExpectNear(s.PlayerCar().eulerAngles(), angles + r.nitrousInfo[0].playerRotaion + Vec3(360, 0, 0),
             "tilted");
  EXPECT_EQ(s.Outline().width, 0) << "the width goes when the tilt is done";
  EXPECT_TRUE(s.Outline().enabled()) << "the outline stays enabled";
  EXPECT_EQ(s.Label(), "12/12");
}

// The first boost steps at 0 and 1 s and ends at 2 s. The second, asked for at 0.5 s, begins only
// then: its tilt and its one step fall at 2 s and it ends at 3 s. The label goes 12 - 2 - 1 = 9.
TEST(RacingBoost, ASecondBoostTiltsOnlyAfterTheFirstHasWaitedItsLast) {
  RingScene s;
  s.Start();
  RacingManager& r = *s.racing;
  r.StartRoutine(r.BoostUp(2));
  s.RunTo(0.5);
  r.StartRoutine(r.BoostUp(1));
  EXPECT_EQ(r.currentGroup, 1) << "the second boost waits";
  s.RunTo(2 - Frame);
  EXPECT_EQ(r.currentGroup, 2);
  EXPECT_EQ(s.Outline().width, 0) << "the first tilt is long done, the second not begun";
  s.RunTo(2 + Frame);
  EXPECT_EQ(s.Outline().width, RacingManager::BoostOutlineWidth) << "the second tilt begins";
  EXPECT_EQ(r.currentGroup, 3);
  EXPECT_TRUE(r.carsMoving);
  s.RunTo(3 + Frame);
  EXPECT_FALSE(r.carsMoving);
  EXPECT_EQ(s.Label(), "9/12");
}

// The group goes from 0 to 1 and back to 0 within the first frame, then wraps to 3 a second later.
// The label does not add up to 6 - 1 + 2 = 7: the nitrous aims at 5 and the pull-back at 7, both
// from 6, the later aim stands, and the second pull-back makes it 8.
TEST(RacingBoost, APullBackRoutineRunsBesideABoost) {
  RingScene s(4, 6);
  s.Start();
  RacingManager& r = *s.racing;
  r.StartRoutine(r.BoostUp(1));
  r.StartRoutine(r.BoostDown(2));
  EXPECT_EQ(r.currentGroup, 0) << "one step forward and one back, both at once";
  EXPECT_TRUE(r.carsMoving);
  s.RunTo(1 + Frame);
  EXPECT_EQ(r.currentGroup, 3) << "the second pull-back a second later";
  EXPECT_FALSE(r.carsMoving) << "pull-backs never hold it";
  s.RunTo(2 + Frame);
  // Each count aims from the position at its call: the first pull-back's count, called
  // in the same frame as the nitrous's, wrote over it.
  EXPECT_EQ(s.Label(), "8/12");
}

}  // namespace
}  // namespace cr::racetest
