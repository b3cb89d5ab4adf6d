// The older race controller's ring: a nitrous turns it forward, a pull-back turns it back,
// for two groups as for longer rings; the player car's lunge and the movers' pause.
#include "RingScene.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleEffect.h"
#include "race/CarMovement.h"

namespace cr::racetest {
namespace {

// Places the rivals around the player, makes one ring move, and checks where each car stands
// during and after the slide. Arrange puts one group's car in the slot ahead and the others at the
// front point, and sets currentGroup to match; Make then plays a nitrous or a pull-back. A nitrous
// passes the current car and brings the next group into the slot, while a pull-back lets the
// previous group's car come from behind and sends the current one to the front. Arrange needs a
// started scene and must come before Make.
enum class Move { Nitrous, PullBack };

// The car of `group` in the slot ahead, every other car at the front point.
void Arrange(RingScene& s, int group) {
  for (int g = 0; g < int(s.racing->nitrousInfo.size()); ++g)
    s.Car(g).SetPosition(s.Point(g == group ? "Middle" : "Front"));
  // Has to agree with the car placed in the slot, since a move takes its cars from currentGroup
  // and not from where they stand.
  s.racing->currentGroup = group;
}

void Make(RingScene& s, Move move) {
  move == Move::Nitrous ? s.racing->AddNitrous() : s.racing->ReduceCarPosition();
}

TEST(RacingRing, EachMoveTurnsTheRingByOneGroup) {
  struct Case {
    const char* name;
    int groups;
    int from;
    Move move;
    int intoSlot;  // the car that ends in the slot ahead
    int toFront;   // the car that ends at the front point
    int group;     // currentGroup after the move
  };
  // In a ring of n groups a nitrous brings in (from + 1) % n and a pull-back (from + n - 1) % n;
  // the car at from goes to the front point either way. From 0 of four, a pull-back gives (0 + 3)
  // % 4 = 3. With two groups both formulas name the same car, so only the path it takes tells the
  // moves apart.
  const Case cases[] = {
      {"two groups, a nitrous from 0", 2, 0, Move::Nitrous, 1, 0, 1},
      {"two groups, a nitrous from 1", 2, 1, Move::Nitrous, 0, 1, 0},
      {"two groups, a pull-back from 0", 2, 0, Move::PullBack, 1, 0, 1},
      {"two groups, a pull-back from 1", 2, 1, Move::PullBack, 0, 1, 0},
      {"three groups, a pull-back from 2", 3, 2, Move::PullBack, 1, 2, 1},
      {"four groups, a nitrous from the last wraps", 4, 3, Move::Nitrous, 0, 3, 0},
      {"four groups, a pull-back from 0 wraps", 4, 0, Move::PullBack, 3, 0, 3},
      {"four groups, a pull-back from 2", 4, 2, Move::PullBack, 1, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RingScene s(c.groups);
    s.Start();
    Arrange(s, c.from);
    Make(s, c.move);
    EXPECT_EQ(s.racing->currentGroup, c.group);
    if (c.move == Move::PullBack) {
      // The car that passes comes from behind the player at once.
      ExpectNear(s.Car(c.intoSlot).position(), s.Point("Back"), "at the back point at once");
    } else {
      // One frame before the slide ends the passed car is still behind the player; a moment later
      // it must stand at the front point, ready for its next turn.
      s.RunTo(s.Slide() - Frame);
      EXPECT_LT(s.Car(c.toFront).position().x, s.PlayerCar().position().x) << "the passed car drives behind";
    }
    s.RunTo(s.Slide() + Frame);
    ExpectNear(s.Car(c.intoSlot).position(), s.Point("Middle"), "in the slot ahead");
    ExpectNear(s.Car(c.toFront).position(), s.Point("Front"), "at the front point");
    // Groups with no part in the move must not be touched. With two groups there are none, and the
    // loop checks nothing.
    for (int g = 0; g < c.groups; ++g)
      if (g != c.intoSlot && g != c.toFront)
        ExpectNear(s.Car(g).position(), s.Point("Front"), "left waiting");
  }
}

// From group 1 the nitrous brings car 2 into the slot and sends car 1 to the front; the pull-back
// must swap the two again. The label returns as well, from 12 to 11 and back to 12.
TEST(RacingRing, APullBackTurnsALongerRingBackTheWayANitrousTurnedIt) {
  for (int groups : {3, 4}) {
    SCOPED_TRACE(groups);
    RingScene s(groups);
    s.Start();
    Arrange(s, 1);
    std::vector<Vec3> before;
    for (int g = 0; g < groups; ++g) before.push_back(s.Car(g).position());
    s.racing->AddNitrous();
    s.RunTo(s.Slide() + Frame);
    s.racing->ReduceCarPosition();
    // The second move began one frame after the first slide, so its own slide and closing frame
    // are added to that.
    s.RunTo(2 * s.Slide() + 2 * Frame);
    EXPECT_EQ(s.racing->currentGroup, 1);
    for (int g = 0; g < groups; ++g) ExpectNear(s.Car(g).position(), before[size_t(g)], "as before");
    EXPECT_EQ(s.Label(), "12/12");
  }
}

TEST(RacingRing, ThePlayerCarLungesByTheGroupsOffsetAndComesBack) {
  struct Case {
    const char* name;
    int groups;
    int from;
    Move move;
    // The offset belongs to the rival that is overtaken or overtakes: from for a nitrous, the
    // group before it for a pull-back. From 2 a pull-back therefore takes group 1's offset, and
    // from 0 it wraps to the last group.
    int offsetOf;  // whose playMovePos the lunge takes
  };
  const Case cases[] = {
      {"a nitrous takes the passed car's", 4, 1, Move::Nitrous, 1},
      {"a pull-back takes the passing car's", 4, 2, Move::PullBack, 1},
      {"a pull-back from 0 of two groups takes group 1's", 2, 0, Move::PullBack, 1},
      {"a pull-back from 0 of four groups takes the last group's", 4, 0, Move::PullBack, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RingScene s(c.groups);
    s.Start();
    Arrange(s, c.from);
    // Position and facing are read before the move, as the car has to come back to both.
    const Vec3 point = s.PlayerCar().position();
    const Quat facing = s.PlayerCar().rotation();
    Make(s, c.move);
    CarMovement& mover = *s.racing->carMovements[0];
    EXPECT_FALSE(mover.enabled()) << "the movers pause for the move";
    const double lunge = s.racing->playMoveDelay;
    s.RunTo(lunge);
    ExpectNear(s.PlayerCar().position(), point + s.racing->nitrousInfo[size_t(c.offsetOf)].playMovePos,
               "lunged");
    // The way back takes as long as the way out, so the lunge is over after twice playMoveDelay.
    s.RunTo(2 * lunge + Frame);
    ExpectNear(s.PlayerCar().position(), point, "back on its point");
    s.RunTo(lunge + s.racing->playRotateDelay + Frame);
    // A quaternion and its negative are the same rotation, so the dot product may come out as 1 or
    // -1 and only its size is compared.
    EXPECT_NEAR(std::abs(glm::dot(s.PlayerCar().rotation(), facing)), 1, 1e-5f) << "the start rotation";
    s.RunTo(s.Slide() + Frame);
    EXPECT_TRUE(mover.enabled()) << "the car in the slot lets them go again";
  }
}

// The pull-back runs the same checks with the opposite expectation: the car lunges there too, but
// without flames or fast wheels. Both effects must be off again when the way out is done, before
// the car is back.
TEST(RacingRing, ANitrousPlaysTheFlamesAndFastWheelsForItsLungeOnly) {
  for (Move move : {Move::Nitrous, Move::PullBack}) {
    SCOPED_TRACE(move == Move::Nitrous ? "nitrous" : "pull-back");
    RingScene s;
    s.Start();
    Animator& wheels = *s.racing->playerCarAnim;
    ParticleEffect& flames = *s.racing->playerBoostarticleSystem;
    Make(s, move);
    const bool nitrous = move == Move::Nitrous;
    EXPECT_EQ(flames.IsEmitting(), nitrous);
    EXPECT_EQ(wheels.GetBool("MoveTireFast"), nitrous);
    s.RunTo(s.racing->playMoveDelay + Frame);
    EXPECT_FALSE(flames.IsEmitting());
    EXPECT_FALSE(wheels.GetBool("MoveTireFast"));
  }
}

}  // namespace
}  // namespace cr::racetest
