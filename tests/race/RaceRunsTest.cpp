// Passing and pull-back runs: which rivals move where, and the race order they leave.
#include <algorithm>
#include <vector>

#include "RaceScene.h"
#include "platform/testing/CaseName.h"

namespace cr::racetest {
namespace {

// Starts the race, plays passing and pull-back runs on a stepped clock, and checks car positions,
// run counters and list order at chosen moments. Order copies the rival list, so a copy taken
// before a run still names the same cars by their old places after the list has turned. Started
// has to come before a run: it plays the start drive and sets the mark from which later RunTo
// times count. Progress is kept in the race's currPos and targetPos, which is why a second call
// made midway carries on from the first. The closing tests try the list helpers on plain ints.
std::vector<Object*> Order(const RaceScene& s) {
  std::vector<Object*> out;
  for (const Ref<Object>& car : s.race->npcCars) out.push_back(car.Get());
  return out;
}

// The race as StartRace leaves it: rival 0 waiting in the slot ahead.
void Started(RaceScene& s) {
  s.race->StartRace();
  s.RunTo(0.5 + Frame);
  s.Mark();
}

// In the cases below the interval is 1.5 / boost seconds, passed is the smaller of boost and
// playerPos, and ends is passed times the interval. From second place with a boost of 3 that gives
// 2 rivals at 0.5 s each, an exit at 1.0 s, and a finalPos held at 1.
struct PassingRunCase {
  const char* name;
  int playerPos;
  int boost;
  int finalPos;
  int passed;    // rivals left at the start point
  bool rotated;  // the passed rivals went to the end and the next one came in
  double ends;   // the run's exit, in seconds
};

class PassingRun : public ::testing::TestWithParam<PassingRunCase> {};

TEST_P(PassingRun, RivalsDriveBackBehindThePlayerAndTheRaceOrderTurns) {
  const PassingRunCase& c = GetParam();
  RaceScene s([&](RaceManager& r) { r.playerPos = c.playerPos; });
  Started(s);
  const std::vector<Object*> before = Order(s);
  s.race->BoostUp(c.boost);
  EXPECT_NEAR(s.PlayerCar().localScale().z, 1.0f, 1e-3f);
  if (c.passed > 1) {
    // With a boost of 3 the interval is 0.5 s, which is 32 frames. Looking one frame before and
    // one frame after pins the moment rival 1 is switched on.
    s.RunTo(1.5 / c.boost - Frame);
    EXPECT_FALSE(before[1]->IsActiveSelf()) << "rival 1 starts one interval later";
    s.RunTo(1.5 / c.boost + Frame);
    EXPECT_TRUE(before[1]->IsActiveSelf());
    EXPECT_GT(before[1]->transform().position().x, s.Point("Car Mid").x) << "it comes in from far ahead";
  }
  s.RunTo(c.ends + Frame);
  EXPECT_EQ(s.race->targetPos, 0);
  EXPECT_EQ(s.race->currPos, 0);
  if (!c.rotated) {
    // Counting from 0, index passed is the first rival the run did not reach.
    EXPECT_FALSE(before[c.passed]->IsActiveSelf()) << "no rival is brought in at first place";
  }
  // The latest exit among the cases is at 1.5 s, so this leaves time for the last drive back and
  // for the stretch to return.
  s.RunTo(2.0 + Frame);
  for (int i = 0; i < c.passed; ++i) ExpectInALane(before[i]->transform().position(), s.Point("Car Start"), "passed");
  EXPECT_EQ(s.race->playerPos, c.finalPos);
  EXPECT_NEAR(s.PlayerCar().localScale().z, 1.0f, 1e-3f) << "the stretch goes back";
  const std::vector<Object*> after = Order(s);
  if (c.rotated) {
    // With eight rivals and three passed, before[0] to before[2] must stand at after[5] to
    // after[7] in their old order, and before[3] becomes the head.
    for (int i = 0; i < c.passed; ++i) EXPECT_EQ(after[after.size() - c.passed + i], before[i]);
    EXPECT_EQ(after[0], before[c.passed]);
    EXPECT_TRUE(after[0]->IsActiveSelf());
    ExpectInALane(after[0]->transform().position(), s.Point("Car Mid"), "the next rival waits ahead");
  } else {
    EXPECT_EQ(after, before);
  }
}

// The second and third cases end at first place, where nobody can wait ahead, so the list must
// keep its order there.
const PassingRunCase kPassingRunCases[] = {
    {"three from fifth", 5, 3, 2, 3, true, 1.5},
    {"three from second stops at first", 2, 3, 1, 2, false, 1.0},
    {"a boost while first sends rival 0 back", 1, 2, 1, 1, false, 0.75}
};
INSTANTIATE_TEST_SUITE_P(Cases, PassingRun, ::testing::ValuesIn(kPassingRunCases), test::NameOfCase());

// The first run has an interval of 0.75 s and stands at 1 of 2 after 1.0 s. The second call adds
// its 2 to the target instead of starting over, so the run goes on to 4 and the player ends at 6 -
// 4 = 2.
TEST(PassingRun, ASecondBoostTakesTheCountersOnAndPassesFromTheCarReached) {
  RaceScene s([](RaceManager& r) { r.playerPos = 6; });
  Started(s);
  const std::vector<Object*> before = Order(s);
  s.race->BoostUp(2);
  s.RunTo(1.0);
  ASSERT_EQ(s.race->currPos, 1);
  s.race->BoostUp(2);
  EXPECT_EQ(s.race->targetPos, 4);
  EXPECT_GT(before[1]->transform().position().x, s.Point("Car Mid").x) << "rival 1 is placed far ahead again";
  // The three cars left, 4 - 1, fit into 1.5 s from the second call; the 0.1 s is slack.
  s.RunTo(1.0 + 1.5 + 0.1 + Frame);
  EXPECT_EQ(s.race->playerPos, 2);
  EXPECT_EQ(Order(s)[0], before[4]);
}

// At 0.6 s one interval of 0.5 s has gone by and the counters stand at 1 of 3. A pull-back of 1
// then finds nothing left to count, and the work of the first run's exit, turning the list and
// undoing the stretch, is never done.
TEST(PassingRun, APullBackCutsItShortAndItsExitNeverComes) {
  RaceScene s;
  Started(s);
  const std::vector<Object*> before = Order(s);
  s.race->BoostUp(3);
  s.RunTo(0.6);
  s.race->BoostDown(1);
  EXPECT_EQ(s.race->targetPos, 0) << "the pull-back found its count reached and ended";
  s.RunTo(3);
  // Only the rival already passed counts: 5 - 1 = 4.
  EXPECT_EQ(s.race->playerPos, 4);
  EXPECT_EQ(Order(s), before) << "the passed rival stays at the head";
  ExpectInALane(before[1]->transform().position(), s.Point("Car Start"), "the moves it started play on");
  // Rival 2 was due at 1.0 s, after the run had been cut short.
  EXPECT_FALSE(before[2]->IsActiveSelf());
  EXPECT_NEAR(s.PlayerCar().localScale().z, 1.11f, 1e-3f);
}

// The run uses two cars: the head drives off to the far point and goes to the end of the list,
// then the new head moves up to the slot ahead. The player falls from 5 to 6.
TEST(PullBackRun, OneRivalDrivesOffAheadAndTheNextComesUpHidden) {
  RaceScene s;
  Started(s);
  const std::vector<Object*> before = Order(s);
  s.race->BoostDown(1);
  s.RunTo(1.0 + Frame);
  ExpectInALane(before[0]->transform().position(), s.Point("Car End"), "rival 0 pulls away");
  EXPECT_EQ(Order(s)[0], before[1]);
  EXPECT_EQ(Order(s).back(), before[0]);
  s.RunTo(2.0 + Frame);
  ExpectInALane(before[1]->transform().position(), s.Point("Car Mid"), "rival 1 in the slot ahead");
  EXPECT_FALSE(before[1]->IsActiveSelf()) << "never shown, so it stays hidden";
  EXPECT_EQ(s.race->playerPos, 6);
}

// c keeps the starting order. The first step sends c0 off and brings c1 up, and the list turns to
// c1, c2, c3 and so on. The second step looks one index further on in the turned list, so it finds
// c2 to send off and c3 to bring up, and c1 stays where the first step put it.
TEST(PullBackRun, TwoRivalsTurnTheListTwiceAndTheCarsUsedFollowIt) {
  RaceScene s;
  Started(s);
  const std::vector<Object*> c = Order(s);
  s.race->BoostDown(2);
  s.RunTo(1.5 + Frame);
  const std::vector<Object*> after = Order(s);
  EXPECT_EQ(after[0], c[2]);
  EXPECT_EQ(after[after.size() - 2], c[0]);
  EXPECT_EQ(after.back(), c[1]);
  ExpectInALane(c[0]->transform().position(), s.Point("Car End"), "c0");
  ExpectInALane(c[2]->transform().position(), s.Point("Car End"), "c2");
  ExpectInALane(c[1]->transform().position(), s.Point("Car Mid"), "c1");
  ExpectInALane(c[3]->transform().position(), s.Point("Car Mid"), "c3");
  EXPECT_EQ(s.race->playerPos, 7);
}

TEST(PassingRun, AListShorterThanTheBoostEndsTheRunAtItsLastCar) {
  RaceScene s([](RaceManager& r) { r.totalPos = r.playerPos = 3; });
  Started(s);
  // The start step makes one rival for each place, so the list can only be made shorter than the
  // places afterwards.
  s.race->npcCars.pop_back();
  const std::vector<Object*> before = Order(s);
  s.race->BoostUp(3);
  // The interval stays 1.5 / 3 = 0.5 s, so two cars end the run at 1.0 s where three would take
  // 1.5 s.
  s.RunTo(1.0 + Frame);
  EXPECT_EQ(s.race->targetPos, 0) << "the run has ended";
  EXPECT_EQ(s.race->currPos, 0);
  s.RunTo(3);
  EXPECT_EQ(s.race->playerPos, 1);
  EXPECT_EQ(Order(s), before) << "a count past the list turns nothing";
}

// The pull-back sets the target to 3 but the count stays at 1, and three cars are sent off all the
// same. The list turns by three, and the place goes 5 - 1 + 3 = 7.
TEST(PullBackRun, CountersLeftByAStoppedRunGiveItsLastCarsNoTime) {
  RaceScene s;
  Started(s);
  const std::vector<Object*> c = Order(s);
  s.race->BoostUp(3);
  s.RunTo(0.6);  // one rival passed: the counters stand at 1 of 3
  s.race->BoostDown(3);
  EXPECT_EQ(s.race->targetPos, 3);
  // Three cars at intervals of 1 / (3 - 1) s, the third with a move of no time.
  s.RunTo(0.6 + 1.0 + Frame);
  ExpectInALane(Order(s)[2]->transform().position(), s.Point("Car End"), "the third leaves at once");
  s.RunTo(0.6 + 1.5 + 0.1 + Frame);
  EXPECT_EQ(s.race->targetPos, 0);
  EXPECT_EQ(s.race->playerPos, 7);
  EXPECT_EQ(Order(s)[0], c[3]);
}

struct TurnCase {
  const char* name;
  int count;
  std::vector<int> want;  // of 1, 2, 3, 4, 5
};

class MoveElementsToBottom : public ::testing::TestWithParam<TurnCase> {};

// Counts from 1 to 4 turn a list of five; every other count leaves it as it is. A count past the
// end is not wrapped: 6 does not act like 1, which would give 2, 3, 4, 5, 1.
TEST_P(MoveElementsToBottom, TurnsOnlyCountsInsideTheList) {
  std::vector<int> list = {1, 2, 3, 4, 5};
  RaceManager::MoveElementsToBottom(list, GetParam().count);
  EXPECT_EQ(list, GetParam().want);
}

INSTANTIATE_TEST_SUITE_P(Counts, MoveElementsToBottom,
                         ::testing::Values(TurnCase{"none", 0, {1, 2, 3, 4, 5}}, TurnCase{"one", 1, {2, 3, 4, 5, 1}},
                                           TurnCase{"two", 2, {3, 4, 5, 1, 2}}, TurnCase{"four", 4, {5, 1, 2, 3, 4}},
                                           TurnCase{"the whole list", 5, {1, 2, 3, 4, 5}},
                                           TurnCase{"more than the list", 6, {1, 2, 3, 4, 5}},
                                           TurnCase{"negative", -1, {1, 2, 3, 4, 5}}),
                         test::NameOfCase());

TEST(RaceOrder, MoveElementsToBottomLeavesAnEmptyListEmpty) {
  std::vector<int> empty;
  RaceManager::MoveElementsToBottom(empty, 1);
  EXPECT_TRUE(empty.empty());
}

struct ShuffleCase {
  const char* name;
  std::vector<int> list;
};

class ShuffleList : public ::testing::TestWithParam<ShuffleCase> {};

// The shuffled copy is sorted and compared with the input, which finds lost or doubled elements
// but needs the input lists to be written in ascending order. For longer lists the new order
// itself is not checked, because a shuffle may give back the order it was given.
TEST_P(ShuffleList, KeepsTheElements) {
  const std::vector<int>& list = GetParam().list;
  std::vector<int> shuffled = list;
  RaceManager::ShuffleList(shuffled);
  if (list.size() < 2) {
    EXPECT_EQ(shuffled, list);
  }
  std::sort(shuffled.begin(), shuffled.end());
  EXPECT_EQ(shuffled, list);
}

INSTANTIATE_TEST_SUITE_P(Lists, ShuffleList,
                         ::testing::Values(ShuffleCase{"empty", {}}, ShuffleCase{"one element", {7}},
                                           ShuffleCase{"eight elements", {1, 2, 3, 4, 5, 6, 7, 8}}),
                         test::NameOfCase());

}  // namespace
}  // namespace cr::racetest
