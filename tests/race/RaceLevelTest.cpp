// The race as the shipped level scenes author it: every field set, the rivals spawned,
// and the road theme each build index takes.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/Animator.h"
#include "platform/render/Renderer.h"
#include "platform/testing/Harness.h"
#include "race/RaceManager.h"

namespace cr {
namespace {

TEST(RaceLevels, EachLevelRacesItsRivalsOnTheRoadOfItsBuildIndex) {
  const std::pair<int, const char*> cases[] = {
      {1, "materials/race_road_city.png"},   {3, "materials/race_road_city.png"},
      {4, "materials/race_road_desert.png"}, {7, "materials/race_road_desert.png"},
      {8, "materials/race_road_night.png"},  {10, "materials/race_road_night.png"},
  };
  for (auto [buildIndex, road] : cases) {
    SCOPED_TRACE(buildIndex);
    testing::Harness h;
    h.LoadBuildList();
    ASSERT_TRUE(h.LoadBuildScene(buildIndex));
    h.Step();
    RaceManager* race = RaceManager::instance();
    ASSERT_NE(race, nullptr);
    EXPECT_EQ(race->npcCars.size(), size_t(race->totalPos));
    for (const Ref<Object>& car : race->npcCars) EXPECT_FALSE(car->IsActiveSelf());
    for (Transform* tile : race->roadAnimator->transform().children())
      EXPECT_EQ(tile->object()->GetComponent<Renderer>()->material()->GetTexture("_BaseMap"), road);
    EXPECT_EQ(h.log().Errors(), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace cr
