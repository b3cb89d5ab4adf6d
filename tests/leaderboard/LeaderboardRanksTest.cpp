// The rows and their ranks: one row per place, times around the player's, the player's
// highlight, the red of the places that do not qualify, the car pictures and the time text.
#include <algorithm>
#include <string>
#include <vector>

#include "BoardScene.h"
#include "platform/core/Log.h"
#include "platform/testing/CaseName.h"

namespace cr::boardtest {
namespace {

// Checks the board's static helpers directly for the time text and the rivals' times, and reads
// texts, colours and sprites back from a started scene for the rest. The start step makes the
// rows, and AssignLeaderboardRanks then fills them from a rank that counts from 1 and a time in
// seconds. Settings the start step must see, such as totalPos, go into the scene's author
// callback; qualifyPosition is set after construction, because the constructor ends by putting it
// at 3. Tests that compare random draws seed the shared source themselves.
struct LeaderboardTimeTextCase {
  const char* name;
  float seconds;
  const char* text;
};

class LeaderboardTimeText : public ::testing::TestWithParam<LeaderboardTimeTextCase> {};

TEST_P(LeaderboardTimeText, ShowsWholeMinutesAndSecondsRoundedDown) {
  const LeaderboardTimeTextCase& c = GetParam();
  EXPECT_EQ(LeaderboardManager::TimeText(c.seconds), c.text) << c.seconds;
}

// 75.4 s is one minute and 15.4 s, shown as 01 : 15, and 59.5 s stays below the minute instead of
// rounding up to it. Minutes never carry into hours: 3725 s is 62 * 60 + 5. Two digits are the
// least width, so 100 minutes widen the text. The negative case pins rounding towards minus
// infinity in both parts: -9.5 s gives minute -1 and second -10.
INSTANTIATE_TEST_SUITE_P(Cases, LeaderboardTimeText, ::testing::Values(LeaderboardTimeTextCase{"none", 0, "00 : 00"}, LeaderboardTimeTextCase{"75.4 s", 75.4f, "01 : 15"}, LeaderboardTimeTextCase{"59.5 s", 59.5f, "00 : 59"}, LeaderboardTimeTextCase{"a minute", 60, "01 : 00"}, LeaderboardTimeTextCase{"62 minutes", 3725, "62 : 05"}, LeaderboardTimeTextCase{"a hundred minutes", 6000, "100 : 00"}, LeaderboardTimeTextCase{"negative", -9.5f, "-01 : -10"}), test::NameOfCase());

// The player's time stays at its place; the others are 1 to 3 s a place away and the
// list is sorted, so times ahead are at most t - 1 and behind at least t + 1.
struct LeaderboardTimesCase {
  const char* name;
  int rows, rank;
  float time;
};

class LeaderboardTimes : public ::testing::TestWithParam<LeaderboardTimesCase> {};

TEST_P(LeaderboardTimes, PutThePlayersTimeAtItsPlaceAndTheRivalsAroundIt) {
  const LeaderboardTimesCase& c = GetParam();
  // A seed made from the case's own numbers, 53 for third of five, gives each case the same draws
  // in every run, whatever order the tests run in.
  Random::Seed(uint64_t(c.rows * 10 + c.rank));
  const std::vector<float> t = LeaderboardManager::MakeTimes(c.rows, c.rank, c.time);
  ASSERT_EQ(int(t.size()), c.rows);
  // Ranks count from 1 and the vector from 0, so rank 3 is read at index 2.
  EXPECT_FLOAT_EQ(t[size_t(c.rank - 1)], c.time);
  EXPECT_TRUE(std::is_sorted(t.begin(), t.end()));
  for (int i = 0; i < c.rows; ++i) {
    if (i == c.rank - 1) return;
    EXPECT_GE(std::abs(t[size_t(i)] - c.time), 1 - 1e-4f) << i;
    EXPECT_LE(std::abs(t[size_t(i)] - c.time), 3 * float(c.rows) + 1e-4f) << i;
  }
  if (c.rank < c.rows) {
    EXPECT_GE(t[size_t(c.rank)], c.time + 1 - 1e-4f);
    EXPECT_LE(t[size_t(c.rank)], c.time + 3 + 1e-4f) << "the nearest row behind is at most 3 s back";
  }
}

// The first place has nobody ahead and the last has nobody behind, so the cases include both ranks
// at which one side of the list is empty.
INSTANTIATE_TEST_SUITE_P(Cases, LeaderboardTimes, ::testing::Values(LeaderboardTimesCase{"first of five", 5, 1, 40}, LeaderboardTimesCase{"third of five", 5, 3, 40}, LeaderboardTimesCase{"last of five", 5, 5, 65}, LeaderboardTimesCase{"sixth of eight", 8, 6, 10}, LeaderboardTimesCase{"last of two", 2, 2, 30}), test::NameOfCase());

// The value drawn after MakeTimes must equal the first value of the same seed. One draw inside the
// call would move the sequence on and make the two differ.
TEST(LeaderboardTimesTest, OnePlaceDrawsNothing) {
  Random::Seed(3);
  const float expected = Random::Value();
  Random::Seed(3);
  EXPECT_EQ(LeaderboardManager::MakeTimes(1, 1, 40), std::vector<float>{40});
  EXPECT_FLOAT_EQ(Random::Value(), expected);
}

TEST(LeaderboardRowsTest, TheStartStepMakesOneRowPerPlaceInPositionOrder) {
  // The callback runs before the start step, which is when the rows are made; a totalPos set after
  // construction would come too late to give four rows.
  BoardScene s([](BoardScene& b) { b.race->totalPos = 4; });
  EXPECT_EQ(s.board->playersCount, 4);
  ASSERT_EQ(s.board->ranks.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(s.Row(i).positionTxt->text, std::to_string(i + 1));
    EXPECT_EQ(s.Row(i).object()->transform().parent(), &s.Content().transform()) << "the rows live in the list";
    // The order of the children is compared as well as their parent, since it must agree with the
    // order of `ranks`.
    EXPECT_EQ(s.Content().transform().children()[size_t(i)], &s.Row(i).object()->transform());
  }
}

// `rank` counts from 1, while `red` is indexed from 0 and needs one entry for each of the scene's
// five rows.
struct RankCase {
  const char* name;
  int rank;
  std::vector<bool> red;  // per row
};

class RowColours : public ::testing::TestWithParam<RankCase> {};

// The player's row is yellow unless it does not qualify; the rows past the qualifying
// position are red, the red over the yellow.
TEST_P(RowColours, MarkThePlayerYellowAndThePlacesPastTheQualifyingOneRed) {
  const RankCase& c = GetParam();
  BoardScene s;
  s.board->AssignLeaderboardRanks(c.rank, 40);
  for (int i = 0; i < 5; ++i) {
    const RankUIData& row = s.Row(i);
    const bool player = i == c.rank - 1;
    // Red is tested first, so it wins where both apply: with qualifying position 3 and rank 4, the
    // row at index 3 is the player's and still has to be red. A row that is neither keeps a white
    // background.
    const Color want = c.red[size_t(i)] ? LeaderboardManager::Red : player ? LeaderboardManager::Yellow : Color(1, 1, 1, 1);
    EXPECT_TRUE(Same(row.selectionBg->color, want)) << "row " << i + 1;
    // The colour of the position number is checked just for red rows and the player's; this test
    // leaves it open for the others.
    if (c.red[size_t(i)] || player) {
      EXPECT_TRUE(Same(row.positionTxt->color, want)) << "row " << i + 1;
    }
  }
  EXPECT_EQ(s.board->playerRankObject.Get(), s.Row(c.rank - 1).object());
}

INSTANTIATE_TEST_SUITE_P(Ranks, RowColours,
                         ::testing::Values(RankCase{"qualifying place", 3, {false, false, false, true, true}},
                                           RankCase{"one place too low", 4, {false, false, false, true, true}},
                                           RankCase{"first", 1, {false, false, false, true, true}}),
                         test::NameOfCase());

struct QualifyingEnd {
  const char* name;
  int qualify;
};

class QualifyingAtTheEnds : public ::testing::TestWithParam<QualifyingEnd> {};

// With qualifying position 0 all five rows lie past it, so even the player's row at rank 2 is red.
// With 5 or 9 no row lies past it, and a position beyond the list must be accepted like one at its
// end.
TEST_P(QualifyingAtTheEnds, ColourNoRowOrEveryRow) {
  const int qualify = GetParam().qualify;
  BoardScene s;
  s.race->qualifyPosition = qualify;
  s.board->AssignLeaderboardRanks(2, 40);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(Same(s.Row(i).selectionBg->color, LeaderboardManager::Red), qualify == 0) << "row " << i;
}

INSTANTIATE_TEST_SUITE_P(Positions, QualifyingAtTheEnds,
                         ::testing::Values(QualifyingEnd{"none qualifies", 0}, QualifyingEnd{"all five rows", 5},
                                           QualifyingEnd{"past the last row", 9}),
                         test::NameOfCase());

TEST(LeaderboardRowsTest, RivalsGetANameTheirCarsPicturesAndPaintAndTheirTimes) {
  BoardScene s;
  const Color paints[] = {{0.1f, 0.2f, 0.3f, 1}, {0.4f, 0.5f, 0.6f, 1}, {0.7f, 0.8f, 0.9f, 1}, {0.2f, 0.9f, 0.1f, 1}};
  // Row i must show car i, with the player's own car skipped and not closed up. If the rivals were
  // packed together, the row at index 3 would show car 2, an SUV, where a Sedan is expected. The
  // last two cars share a type and a paint.
  const CarType types[] = {CarType::Hathback, CarType::SUV, CarType::SUV, CarType::Sedan, CarType::Sedan};
  for (int i = 0; i < 5; ++i) {
    s.Car(i).carType = types[i];
    s.Car(i).carColor = paints[std::min(i, 3)];
  }
  s.board->AssignLeaderboardRanks(2, 75.4f);
  const std::vector<CarImageData>& table = s.board->carImgData;
  std::vector<std::string> times;
  for (int i = 0; i < 5; ++i) {
    const RankUIData& row = s.Row(i);
    times.push_back(row.finishTimeTxt->text);
    if (i == 1) {
      EXPECT_EQ(row.playerName->text, "YOU") << "the template's name stands for the player";
      EXPECT_EQ(row.carImage->sprite, s.board->carImages[0]);
      EXPECT_FALSE(row.carColorImg->enabled()) << "the player's paint layer stays as the template has it";
      EXPECT_EQ(row.finishTimeTxt->text, "01 : 15");
      continue;
    }
    // The car type's number serves as the table index here, which holds just while the table lists
    // the types in enum order; the assertion below guards that.
    const CarImageData& entry = table[size_t(types[i])];
    ASSERT_EQ(entry.carType, types[i]) << "the shipped table lists the types in order";
    EXPECT_NE(row.playerName->text.find(' '), std::string::npos) << row.playerName->text;
    EXPECT_EQ(row.carImage->sprite, entry.carImgBg) << "row " << i + 1;
    EXPECT_EQ(row.carColorImg->sprite, entry.carImgColor) << "row " << i + 1;
    EXPECT_TRUE(row.carColorImg->enabled());
    EXPECT_TRUE(Same(row.carColorImg->color, paints[std::min(i, 3)])) << "row " << i + 1;
  }
  // Text order equals time order while the minutes have two digits. With 1 to 3 s a place around
  // 75.4 s, the five times stay between about 72 and 85 s.
  EXPECT_TRUE(std::is_sorted(times.begin(), times.end())) << "same-width texts sort as their times";
}

// Cars at odd indexes are SUVs, whose table entry is gone, and the others are Sedans, which have
// two entries. The added Sedan entry has no background picture, so a lookup that took the last
// match would leave row 2 without a sprite and fail.
TEST(LeaderboardRowsTest, ACarTypeMissingFromTheTableShowsNoPictureButKeepsItsPaint) {
  BoardScene s([](BoardScene& b) {
    b.board->carImgData.erase(b.board->carImgData.begin());  // no SUV row
    CarImageData second = b.board->carImgData[0];            // a second Sedan row comes too late
    second.carImgBg = nullptr;
    b.board->carImgData.push_back(second);
  });
  for (int i = 0; i < 5; ++i) s.Car(i).carType = i % 2 ? CarType::SUV : CarType::Sedan;
  s.Car(1).carColor = Color(0.3f, 0.6f, 0.9f, 1);
  s.board->AssignLeaderboardRanks(1, 40);
  EXPECT_EQ(s.Row(1).carImage->sprite, nullptr);
  EXPECT_EQ(s.Row(1).carColorImg->sprite, nullptr);
  EXPECT_TRUE(s.Row(1).carColorImg->enabled());
  EXPECT_TRUE(Same(s.Row(1).carColorImg->color, Color(0.3f, 0.6f, 0.9f, 1)));
  ASSERT_NE(s.Row(2).carImage->sprite, nullptr) << "the first Sedan row is used";
  EXPECT_EQ(s.Row(2).carImage->sprite, s.board->carImgData[0].carImgBg);
}

struct OutsideRank {
  const char* name;
  int rank;
};

class RankOutsideTheRows : public ::testing::TestWithParam<OutsideRank> {};

// The ranks 0 and 6 sit just outside the valid range of 1 to 5. The rows must still read 00 : 00
// and no floating row may exist, so the rank has to be refused before anything is written.
TEST_P(RankOutsideTheRows, IsReportedAndChangesNoRow) {
  const int rank = GetParam().rank;
  BoardScene s;
  s.board->AssignLeaderboardRanks(rank, 40);
  const std::vector<std::string> errors = s.h.log().Errors();
  const std::string want = "the player's rank " + std::to_string(rank) + " is not one of the 5 rows";
  // One log entry must hold both pieces of text; finding them in two separate errors does not
  // count.
  EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [&](const std::string& e) {
    return e.find("Board") != std::string::npos && e.find(want) != std::string::npos;
  })) << want;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(s.Row(i).finishTimeTxt->text, "00 : 00");
  EXPECT_EQ(s.Floating(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Ranks, RankOutsideTheRows,
                         ::testing::Values(OutsideRank{"rank 0", 0}, OutsideRank{"one past the last row", 6}),
                         test::NameOfCase());

TEST(LeaderboardRowsTest, OnePlaceRanksThePlayerAloneAndDrawsNoName) {
  BoardScene s([](BoardScene& b) { b.race->totalPos = 1; });
  ASSERT_EQ(s.board->ranks.size(), 1u);
  // Seeding comes after the scene is built, because the constructor seeds the same source and
  // would undo an earlier seed.
  Random::Seed(9);
  const float expected = Random::Value();
  Random::Seed(9);
  s.board->AssignLeaderboardRanks(1, 40);
  EXPECT_FLOAT_EQ(Random::Value(), expected);
  EXPECT_EQ(s.Row(0).finishTimeTxt->text, "00 : 40");
}

// After one step the first manager is still the instance and the second one's whole object can no
// longer be found, so the duplicate takes its object with it.
TEST(LeaderboardRowsTest, ASecondManagerInTheSceneRemovesItself) {
  BoardScene s;
  Object* second = s.h.world().NewObject("Second Board");
  second->AddComponent<LeaderboardManager>();
  s.h.Step();
  EXPECT_EQ(LeaderboardManager::instance(), s.board);
  EXPECT_EQ(s.h.Find("Second Board"), nullptr);
}

}  // namespace
}  // namespace cr::boardtest
