// The error a window shows when a scene cannot be loaded: over everything, across loads,
// one panel whatever the number of errors.
#include <gtest/gtest.h>

#include "app/LoadErrorScreen.h"
#include "platform/testing/Harness.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace cr::app {
namespace {

TEST(LoadErrorScreen, ShowsTheErrorOverEverythingAndKeepsItAcrossLoads) {
  testing::Harness h;
  ShowLoadError("scene not loaded: /a/level.scene.json: at /objects/0: expected an object, got 3");
  Object* error = h.Find("Load Error/Panel/Error");
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->GetComponent<Text>()->GetText(),
            "A scene could not be loaded:\n\n/a/level.scene.json: at /objects/0: expected an object, got 3");
  EXPECT_GT(h.Find("Load Error")->GetComponent<Canvas>()->sortingOrder, 100)
      << "above the frame-rate overlay";

  ASSERT_TRUE(h.LoadScene("scenes/fixtures/basic.scene.json"));
  ShowLoadError("LoadScene: no scene at build index 4");
  ASSERT_EQ(h.Find("Load Error/Panel/Error"), error) << "kept across the load, and one panel only";
  EXPECT_EQ(error->GetComponent<Text>()->GetText(),
            "A scene could not be loaded:\n\nLoadScene: no scene at build index 4");
}

}  // namespace
}  // namespace cr::app
