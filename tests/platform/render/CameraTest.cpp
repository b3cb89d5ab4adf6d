// Cameras: world to screen and back, in perspective and orthographic views, on the
// screen's pixels (origin at the bottom left), and which camera is the main one.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/World.h"
#include "platform/testing/CaseName.h"

namespace cr {
namespace {

// Each test places cameras in a fresh engine and compares projected points with numbers worked out
// for a screen of 540 by 960 pixels. Points go through the camera to a pixel and a depth, and the
// round trip brings them back, once for each kind of projection. The matrices are then held
// against that same mapping, so code that uses either one agrees on where a point lands. Screen
// size and the main camera are reached through static calls, not through the fixture.
class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }
  Camera* MakeCamera(const char* name = "Camera") {
    Camera* c = engine.world().NewObject(name)->AddComponent<Camera>();
    return c;
  }
  Engine engine{{CELLRALLY_ASSETS_DIR, 1.0 / 60}};
};

// Takes away the part of v that runs along the ray and measures what is left. With the origin at
// zero, direction (0,0,1) and p (3,4,5), (3,4,0) is left and the distance is 5. The direction must
// have length 1, and the line counts behind the origin too.
float DistanceToRay(const Ray& r, const Vec3& p) {
  const Vec3 v = p - r.origin;
  return glm::length(v - r.direction * glm::dot(v, r.direction));
}

TEST_F(CameraTest, ScreenAxesAndCentre) {
  Camera* cam = MakeCamera();
  cam->transform().SetPosition({0, 0, -10});
  const Vec3 centre = cam->WorldToScreenPoint({0, 0, 0});
  EXPECT_NEAR(centre.x, 270, 1e-3);
  EXPECT_NEAR(centre.y, 480, 1e-3);
  // The third value is the depth in world units in front of the camera: from z = -10 to 0 is 10.
  EXPECT_NEAR(centre.z, 10, 1e-4);
  const Vec3 upRight = cam->WorldToScreenPoint({1, 1, 0});
  EXPECT_GT(upRight.x, 270);  // x right
  EXPECT_GT(upRight.y, 480);  // origin at the bottom

  // Vertical field of view: the top edge of the view at depth d is d * tan(fov / 2) up.
  const float top = 10 * std::tan(glm::radians(30.0f));
  // 30 degrees is half of the field of view, which the test leaves at its default. At depth 10 the
  // top edge is about 5.77 up.
  EXPECT_NEAR(cam->WorldToScreenPoint({0, top, 0}).y, 960, 1e-2);

  cam->orthographic = true;
  cam->orthographicSize = 4;
  EXPECT_NEAR(cam->WorldToScreenPoint({0, 4, 3}).y, 960, 1e-2);
  // orthographicSize is half the height of the view, so half the width is 4 * 540 / 960 = 2.25,
  // which lands on the right edge. Depth 13 does not change that.
  EXPECT_NEAR(cam->WorldToScreenPoint({4 * 540.0f / 960.0f, 0, 3}).x, 540, 1e-2);
  EXPECT_NEAR(cam->WorldToScreenPoint({0, 0, 3}).z, 13, 1e-4);
}

struct Projection {
  const char* name;
  bool orthographic;
};

class RoundTrip : public CameraTest, public ::testing::WithParamInterface<Projection> {};

TEST_P(RoundTrip, WorldToScreenAndBack) {
  Camera* cam = MakeCamera();
  cam->transform().SetPosition({1, 8, -6});
  cam->transform().SetEulerAngles({40, 15, 0});  // looking down at the board
  // A view that does not fill the screen, so a mapping that used the rect in one direction only
  // would miss the point.
  cam->rect = {0.1f, 0.2f, 0.8f, 0.7f};
  cam->orthographic = GetParam().orthographic;
  for (const Vec3& p : {Vec3(0, 0, 0), Vec3(2.5f, -1, 3), Vec3(-3, 0.5f, 7), Vec3(1, 8, 30)}) {
    SCOPED_TRACE(testing::Message() << "point " << p.x << "," << p.y << "," << p.z);
    const Vec3 screen = cam->WorldToScreenPoint(p);
    // The depth in screen.z is what makes this possible: a pixel alone gives a ray, not a point.
    EXPECT_NEAR(glm::distance(cam->ScreenToWorldPoint(screen), p), 0, 1e-3);
    const Ray ray = cam->ScreenPointToRay(screen);
    EXPECT_NEAR(DistanceToRay(ray, p), 0, 1e-3);
    EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5);
    // DistanceToRay would accept a ray that points away from p, so the side is checked separately.
    EXPECT_GT(glm::dot(p - ray.origin, ray.direction), 0);  // in front
  }
}

INSTANTIATE_TEST_SUITE_P(Projections, RoundTrip,
                         ::testing::Values(Projection{"perspective", false}, Projection{"orthographic", true}),
                         test::NameOfCase());

TEST_F(CameraTest, MatricesAgreeWithTheScreenMapping) {
  Camera* cam = MakeCamera();
  cam->transform().SetPosition({0, 3, -5});
  cam->transform().SetEulerAngles({20, 0, 0});
  const Vec3 p(1, 0.5f, 4);
  const Vec4 clip = cam->ViewProjectionMatrix() * Vec4(p, 1);
  const Vec3 screen = cam->WorldToScreenPoint(p);
  // Dividing by w gives -1 to 1, which is moved to 0 to 1 and scaled to pixels: 0 becomes 270
  // across and 480 up.
  EXPECT_NEAR((clip.x / clip.w * 0.5f + 0.5f) * 540, screen.x, 1e-2);
  EXPECT_NEAR((clip.y / clip.w * 0.5f + 0.5f) * 960, screen.y, 1e-2);
  // Inside the clip volume: between the near and far planes.
  EXPECT_GT(clip.z / clip.w, -1);
  EXPECT_LT(clip.z / clip.w, 1);
  // The view looks along -z, so the sign is turned to get the positive depth.
  EXPECT_NEAR(-(cam->ViewMatrix() * Vec4(p, 1)).z, screen.z, 1e-4);
}

TEST_F(CameraTest, ViewportFollowsTheScreenSize) {
  Camera* cam = MakeCamera();
  EXPECT_EQ(cam->pixelRect(), Vec4(0, 0, 540, 960));
  Screen::SetResolution(1080, 1920);
  EXPECT_EQ(Screen::width(), 1080);
  EXPECT_EQ(cam->pixelRect(), Vec4(0, 0, 1080, 1920));
  // A point straight ahead stays in the middle column, now 1080 / 2 = 540.
  EXPECT_NEAR(cam->WorldToScreenPoint(cam->transform().position() + Vec3(0, 0, 5)).x, 540, 1e-3);

  LogCapture log;
  // A width of zero refuses the whole call: the height stays 1920 instead of becoming 100, and one
  // error is logged.
  Screen::SetResolution(0, 100);
  EXPECT_EQ(Screen::height(), 1920);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
}

TEST_F(CameraTest, MainIsTheMarkedEnabledCameraElseTheFirst) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* ui = MakeCamera("Ui Camera");
  EXPECT_EQ(Camera::main(), ui);
  Camera* main = MakeCamera("Main Camera");
  main->isMain = true;
  EXPECT_EQ(Camera::main(), main);
  main->SetEnabled(false);
  EXPECT_EQ(Camera::main(), ui);
  main->SetEnabled(true);
  // The component is enabled again first, so only its inactive object can rule it out here.
  main->object()->SetActive(false);
  EXPECT_EQ(Camera::main(), ui);
}

}  // namespace
}  // namespace cr
