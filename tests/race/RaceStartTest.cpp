// The race's start step (rivals, road theme, authored content) and StartRace.
#include <algorithm>
#include <string>
#include <vector>

#include "RaceScene.h"
#include "platform/testing/CaseName.h"
#include "platform/render/Renderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/Template.h"
#include "platform/ui/Text.h"

namespace cr::racetest {
namespace {

// Loads the race strip, lets the start step make the rivals and lay the road theme, then calls
// StartRace and checks what has arrived by given times. Values a scene would author are changed
// through the RaceScene callback, which runs before the start step, so that step already meets the
// other totals, missing references or themes. The clock is at its mark when the scene is built, so
// times in the StartRace tests count from there. The theme lookup is also tried by itself on a
// plain list.
TEST(RaceStart, RivalsSpawnHiddenBehindThePlayerWithTheirTemplatesTypeAndAPaint) {
  RaceScene s;
  RaceManager& race = *s.race;
  ASSERT_EQ(race.npcCars.size(), 8u);
  EXPECT_EQ(race.carCount, 8.0f);
  const char* templateNames[] = {"Suv", "Sedan", "Hatchback"};
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    Object* car = s.Car(i);
    ASSERT_NE(car, nullptr);
    EXPECT_FALSE(car->IsActiveSelf());
    ExpectNear(car->transform().position(), s.Point("Car Start"), "spawned at the start point");
    auto* info = car->GetComponent<NpcCarInfo>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(car->name(), templateNames[int(info->carType)]) << "the type is its template's index";
    EXPECT_NE(std::find(race.carColors.begin(), race.carColors.end(), info->carColor), race.carColors.end());
    auto* look = car->GetComponentInChildren<SkinnedMeshRenderer>(true);
    ASSERT_NE(look, nullptr);
    // The skinned look carries the paint in its second material while the car is still hidden; the
    // body is checked apart from it, once the car is shown.
    EXPECT_EQ(look->materials[1]->GetColor("_BaseColor"), info->carColor);
    // Shown, the body takes the paint.
    car->SetActive(true);
    EXPECT_EQ(car->Find("Body")->GetComponent<Renderer>()->material()->GetColor("_BaseColor"), info->carColor);
  }
  EXPECT_EQ(s.h.log().Errors(), std::vector<std::string>{});
}

TEST(RaceStart, TheNumberOfRivalsIsTheNumberOfPlaces) {
  // No places, a single place, and one more than the eight of the authored scene.
  for (int total : {0, 1, 9}) {
    SCOPED_TRACE(total);
    RaceScene s([total](RaceManager& r) {
      r.totalPos = total;
      // Places count from 1, so the player keeps place 1 even when the total is 0.
      r.playerPos = std::max(total, 1);
    });
    EXPECT_EQ(s.race->npcCars.size(), size_t(total));
  }
}

struct MissingContentCase {
  const char* name;
  // Passed on as the scene's author callback, so the content is already gone when the start step
  // looks for it.
  std::function<void(RaceManager&)> breakIt;
  std::string error;
};

class MissingRaceContent : public ::testing::TestWithParam<MissingContentCase> {};

TEST_P(MissingRaceContent, IsNamedAndTheRaceStillRunsItsPlaces) {
  const MissingContentCase& c = GetParam();
  RaceScene s(c.breakIt);
  const auto errors = s.h.log().Errors();
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors[0].find("RaceManager at \"RaceManager\": "), std::string::npos) << errors[0];
  // The prefix is checked on the first error but the text on any of them, so the test does not
  // depend on the order in which problems are reported.
  EXPECT_TRUE(std::any_of(errors.begin(), errors.end(),
                          [&](const std::string& e) { return e.find(c.error) != std::string::npos; }))
      << errors[0];
  EXPECT_EQ(s.race->npcCars.size(), 8u) << "the race still runs its places";
}

const MissingContentCase kMissingContent[] = {
    {"too few paints", [](RaceManager& r) { r.carColors.resize(2); }, "carColors holds 2 colours, 4 are needed"},
    {"no start point", [](RaceManager& r) { r.carStartPos.Reset(); }, "carStartPos is not set"},
    {"no finish line", [](RaceManager& r) { r.endCheckPoint.Reset(); }, "endCheckPoint is not set"},
    {"a car template without a rival's parts",
     [](RaceManager& r) {
       // The player car's template has no NpcCarInfo, which makes it a car that cannot serve as a
       // rival.
       r.npcCarPrefabs = {Template::LoadFromFile(CELLRALLY_ASSETS_DIR "/templates/board/player_car.json")};
     },
     "has no NpcCarInfo"},
};
INSTANTIATE_TEST_SUITE_P(RaceStart, MissingRaceContent, ::testing::ValuesIn(kMissingContent), test::NameOfCase());

// A range includes its first index and leaves out its last: 4 still belongs to {1, 5} and 5
// already to {5, 10}. The third theme also covers 4 and 5 but comes later in the list, so it must
// not be chosen for either. Indices 0 and 10 lie outside all three and give null.
TEST(RaceStart, TheFirstRoadThemeThatCoversTheBuildIndexWins) {
  const std::vector<RoadThemeData> themes = {{1, 5, {"a"}}, {5, 10, {"b"}}, {3, 8, {"overlapping"}}};
  const std::pair<int, const char*> cases[] = {{0, nullptr}, {1, "a"}, {4, "a"}, {5, "b"},
                                               {9, "b"},     {10, nullptr}};
  for (auto [buildIndex, want] : cases) {
    SCOPED_TRACE(buildIndex);
    const RoadThemeData* got = FindRoadTheme(themes, buildIndex);
    if (!want) {
      EXPECT_EQ(got, nullptr);
    } else {
      ASSERT_NE(got, nullptr);
      EXPECT_EQ(got->texture.path, want);
    }
  }
}

TEST(RaceStart, TheThemeIsLaidOnEveryRoadTileAndNoThemeKeepsTheAuthoredRoad) {
  const char* authored = "materials/race_road_city.png";
  const char* night = "materials/race_road_night.png";
  for (bool covered : {false, true}) {
    SCOPED_TRACE(covered);
    RaceScene s([&](RaceManager& r) {
      // With b as the active index, the desert range starts at b + 1 and misses it, while {b, b +
      // 1} covers b alone. The uncovered pass therefore has a theme in the list, just not one that
      // applies.
      const int b = Engine::Get().scenes().activeBuildIndex();
      r.roadThemeDatas = {{b + 1, b + 5, {"materials/race_road_desert.png"}}};
      if (covered) r.roadThemeDatas.push_back({b, b + 1, {night}});
    });
    Transform& road = s.race->roadAnimator->transform();
    // With a single tile the loop below could not tell a theme laid on every tile from one laid on
    // the first only.
    ASSERT_GT(road.childCount(), 1) << "the shipped road is made of tiles";
    for (Transform* tile : road.children())
      EXPECT_EQ(tile->object()->GetComponent<Renderer>()->material()->GetTexture("_BaseMap"), covered ? night : authored);
  }
}

TEST(RaceStart, StartRaceBringsThePlayerToItsPointAndTheFirstRivalIntoTheSlotAhead) {
  RaceScene s;
  RaceManager& race = *s.race;
  EXPECT_EQ(race.positionText->text, "authored");
  race.StartRace();
  EXPECT_TRUE(race.roadAnimator->enabled());
  EXPECT_TRUE(race.playerCarAnim->enabled());
  EXPECT_EQ(race.positionText->text, "#5");
  EXPECT_TRUE(s.Car(0)->IsActiveSelf());
  // The drive to the slot takes half a second; the extra frame lets the arrival be handled.
  s.RunTo(0.5 + Frame);
  ExpectNear(s.Car(0)->transform().position(), s.Point("Car Mid"), "rival 0 waits ahead");
  for (int i = 1; i < 8; ++i) EXPECT_FALSE(s.Car(i)->IsActiveSelf()) << i;
  EXPECT_TRUE(s.Wobble().continuousCarMovementSequence.IsPlaying()) << "the wobble starts on arrival";
  // The wobble has already begun to move the car, so the tolerance is 0.05 instead of the usual
  // 0.001.
  ExpectNear(s.PlayerCar().position(), s.Point("Player Point"), "the car drifts from its point", 0.05f);
  s.RunTo(3);
  EXPECT_EQ(race.finalPlayerPos, 0) << "no place has changed yet";
}

TEST(RaceStart, EachStartRaceLeavesAWobbleLoopAndABoostPausesOnlyTheLast) {
  RaceScene s;
  s.race->StartRace();
  s.RunTo(0.25);
  s.race->StartRace();
  s.RunTo(0.5 + Frame);
  // The two starts, at 0 and 0.25 s, arrive at 0.5 and 0.75 s. Each arrival stores its new loop in
  // the same member, so the first must be copied out here, before the second replaces it.
  const SequenceRef first = s.Wobble().continuousCarMovementSequence;
  s.RunTo(0.75 + Frame);
  const SequenceRef second = s.Wobble().continuousCarMovementSequence;
  ASSERT_FALSE(first == second);
  // The boost pauses the loop it finds in that member, which is the second one; nothing refers the
  // race to the first any more.
  s.race->BoostUp(1);
  s.RunTo(0.75 + 2 * Frame);
  EXPECT_TRUE(first.IsPlaying()) << "an earlier loop keeps moving the car";
  EXPECT_TRUE(second.IsPaused());
}

}  // namespace
}  // namespace cr::racetest
