// Camera: perspective or orthographic view of the scene onto the screen. Screen points
// are in pixels with the origin at the bottom left; a point's z is its depth along the
// camera's forward axis. The camera looks along its transform's forward (+z).
#pragma once

#include "platform/core/Math.h"
#include "platform/render/Ray.h"
#include "platform/scene/Component.h"

namespace cr {

class Camera : public Component {
 public:
  bool orthographic = false;
  float fieldOfView = 60;  // vertical, degrees
  float orthographicSize = 5;  // half the view's height in world units
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  Vec4 rect{0, 0, 1, 1};  // viewport on the screen: x, y, width, height as fractions
  Color clearColor{0.19f, 0.30f, 0.47f, 1};
  bool isMain = false;

  // The scene's main camera: the first enabled one marked isMain, else the first
  // enabled one; nullptr when there is none.
  static Camera* main();

  // Viewport in pixels: x, y, width, height, from the screen size.
  Vec4 pixelRect() const;
  float pixelWidth() const { return pixelRect().z; }
  float pixelHeight() const { return pixelRect().w; }
  float aspect() const;

  // World to view space, where the camera looks down -z (the drawing convention).
  Mat4 ViewMatrix() const;
  // View to clip space, depth from -1 at the near plane to 1 at the far one.
  Mat4 ProjectionMatrix() const;
  Mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

  Vec3 WorldToScreenPoint(const Vec3& world) const;
  // The world point at screen `pixel` (x, y) and depth `pixel.z` along the view.
  Vec3 ScreenToWorldPoint(const Vec3& pixel) const;
  // From the near plane through the pixel; pixel.z is ignored.
  Ray ScreenPointToRay(const Vec3& pixel) const;

 private:
  // The view-space point (camera looking along +z) at normalised device x, y and depth.
  Vec3 ViewPoint(float ndcX, float ndcY, float depth) const;
};

}  // namespace cr
