// The older race controller's ring: a nitrous turns it forward, a pull-back turns it back,
// for two groups as for longer rings; the player car's lunge and the movers' pause.
#include "RingScene.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleEffect.h"
#include "race/CarMovement.h"
#include "platform/testing/CaseName.h"

namespace cr::racetest {
namespace {

enum class Move { Nitrous, PullBack };

// The car of `group` in the slot ahead, every other car at the front point.
void Arrange(RingScene& s, int group) {
  for (int g = 0; g < int(s.racing->nitrousInfo.size()); ++g)
    s.Car(g).SetPosition(s.Point(g == group ? "Middle" : "Front"));
  s.racing->currentGroup = group;
}

void Make(RingScene& s, Move move) {
  move == Move::Nitrous ? s.racing->AddNitrous() : s.racing->ReduceCarPosition();
}

struct RingMoveCase {
  const char* name;
  int groups;
  int from;
  Move move;
  int intoSlot;  // the car that ends in the slot ahead
  int toFront;   // the car that ends at the front point
  int group;     // currentGroup after the move
};

class RingMove : public ::testing::TestWithParam<RingMoveCase> {};

TEST_P(RingMove, TurnsTheRingByOneGroup) {
  const RingMoveCase& c = GetParam();
  RingScene s(c.groups);
  s.Start();
  Arrange(s, c.from);
  Make(s, c.move);
  EXPECT_EQ(s.racing->currentGroup, c.group);
  if (c.move == Move::PullBack) {
    // The car that passes comes from behind the player at once.
    ExpectNear(s.Car(c.intoSlot).position(), s.Point("Back"), "at the back point at once");
  } else {
    s.RunTo(s.Slide() - Frame);
    EXPECT_LT(s.Car(c.toFront).position().x, s.PlayerCar().position().x) << "the passed car drives behind";
  }
  s.RunTo(s.Slide() + Frame);
  ExpectNear(s.Car(c.intoSlot).position(), s.Point("Middle"), "in the slot ahead");
  ExpectNear(s.Car(c.toFront).position(), s.Point("Front"), "at the front point");
  for (int g = 0; g < c.groups; ++g)
    if (g != c.intoSlot && g != c.toFront)
      ExpectNear(s.Car(g).position(), s.Point("Front"), "left waiting");
}

const RingMoveCase kRingMoveCases[] = {
    {"two groups, a nitrous from 0", 2, 0, Move::Nitrous, 1, 0, 1},
    {"two groups, a nitrous from 1", 2, 1, Move::Nitrous, 0, 1, 0},
    {"two groups, a pull-back from 0", 2, 0, Move::PullBack, 1, 0, 1},
    {"two groups, a pull-back from 1", 2, 1, Move::PullBack, 0, 1, 0},
    {"three groups, a pull-back from 2", 3, 2, Move::PullBack, 1, 2, 1},
    {"four groups, a nitrous from the last wraps", 4, 3, Move::Nitrous, 0, 3, 0},
    {"four groups, a pull-back from 0 wraps", 4, 0, Move::PullBack, 3, 0, 3},
    {"four groups, a pull-back from 2", 4, 2, Move::PullBack, 1, 2, 1}
};
INSTANTIATE_TEST_SUITE_P(Cases, RingMove, ::testing::ValuesIn(kRingMoveCases), test::NameOfCase());

struct RingSize {
  const char* name;
  int groups;
};

class LongerRing : public ::testing::TestWithParam<RingSize> {};

TEST_P(LongerRing, APullBackTurnsItBackTheWayANitrousTurnedIt) {
  const int groups = GetParam().groups;
  RingScene s(groups);
  s.Start();
  Arrange(s, 1);
  std::vector<Vec3> before;
  for (int g = 0; g < groups; ++g) before.push_back(s.Car(g).position());
  s.racing->AddNitrous();
  s.RunTo(s.Slide() + Frame);
  s.racing->ReduceCarPosition();
  s.RunTo(2 * s.Slide() + 2 * Frame);
  EXPECT_EQ(s.racing->currentGroup, 1);
  for (int g = 0; g < groups; ++g) ExpectNear(s.Car(g).position(), before[size_t(g)], "as before");
  EXPECT_EQ(s.Label(), "12/12");
}

INSTANTIATE_TEST_SUITE_P(Sizes, LongerRing,
                         ::testing::Values(RingSize{"three groups", 3}, RingSize{"four groups", 4}),
                         test::NameOfCase());

struct PlayerLungeCase {
  const char* name;
  int groups;
  int from;
  Move move;
  int offsetOf;  // whose playMovePos the lunge takes
};

class PlayerLunge : public ::testing::TestWithParam<PlayerLungeCase> {};

TEST_P(PlayerLunge, ByTheGroupsOffsetAndBack) {
  const PlayerLungeCase& c = GetParam();
  RingScene s(c.groups);
  s.Start();
  Arrange(s, c.from);
  const Vec3 point = s.PlayerCar().position();
  const Quat facing = s.PlayerCar().rotation();
  Make(s, c.move);
  CarMovement& mover = *s.racing->carMovements[0];
  EXPECT_FALSE(mover.enabled()) << "the movers pause for the move";
  const double lunge = s.racing->playMoveDelay;
  s.RunTo(lunge);
  ExpectNear(s.PlayerCar().position(), point + s.racing->nitrousInfo[size_t(c.offsetOf)].playMovePos,
             "lunged");
  s.RunTo(2 * lunge + Frame);
  ExpectNear(s.PlayerCar().position(), point, "back on its point");
  s.RunTo(lunge + s.racing->playRotateDelay + Frame);
  EXPECT_NEAR(std::abs(glm::dot(s.PlayerCar().rotation(), facing)), 1, 1e-5f) << "the start rotation";
  s.RunTo(s.Slide() + Frame);
  EXPECT_TRUE(mover.enabled()) << "the car in the slot lets them go again";
}

const PlayerLungeCase kPlayerLungeCases[] = {
    {"a nitrous takes the passed car's", 4, 1, Move::Nitrous, 1},
    {"a pull-back takes the passing car's", 4, 2, Move::PullBack, 1},
    {"a pull-back from 0 of two groups takes group 1's", 2, 0, Move::PullBack, 1},
    {"a pull-back from 0 of four groups takes the last group's", 4, 0, Move::PullBack, 3}
};
INSTANTIATE_TEST_SUITE_P(Cases, PlayerLunge, ::testing::ValuesIn(kPlayerLungeCases), test::NameOfCase());

struct RingMoveKind {
  const char* name;
  Move move;
};

class LungeEffects : public ::testing::TestWithParam<RingMoveKind> {};

// The flames and the fast wheels are a nitrous's alone, and last only its lunge.
TEST_P(LungeEffects, ShowForANitrousOnlyAndEndWithTheLunge) {
  const Move move = GetParam().move;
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

INSTANTIATE_TEST_SUITE_P(Moves, LungeEffects,
                         ::testing::Values(RingMoveKind{"nitrous", Move::Nitrous}, RingMoveKind{"pull-back", Move::PullBack}),
                         test::NameOfCase());

}  // namespace
}  // namespace cr::racetest
