/*
 * Converts between world space, view space and screen pixels. WorldToScreenPoint goes through the
 * view and projection matrices, while ScreenToWorldPoint runs the other way by plain trigonometry
 * in ViewPoint, without inverting a matrix. Both take the viewport from pixelRect and measure
 * depth along the camera's forward axis, so they must agree on those conventions. ScreenPointToRay
 * builds on ScreenToWorldPoint.
 */
#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Screen.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/scene/World.h"

namespace cr {

Camera* Camera::main() {
  Engine* e = Engine::Current();
  if (!e) return nullptr;
  Camera* first = nullptr;
  for (Camera* c : e->world().FindComponents<Camera>()) {
    if (!c->enabled()) continue;
    if (c->isMain) return c;
    if (!first) first = c;
  }
  return first;
}

Vec4 Camera::pixelRect() const {
  const float w = float(Screen::width()), h = float(Screen::height());
  return {rect.x * w, rect.y * h, rect.z * w, rect.w * h};
}

float Camera::aspect() const {
  const Vec4 r = pixelRect();
  // A viewport without height gets a square aspect, which avoids dividing by zero.
  return r.w > 0 ? r.z / r.w : 1.0f;
}

Mat4 Camera::ViewMatrix() const {
  // Scale is ignored: a camera's view does not stretch with its object.
  const Mat4 cameraToWorld = glm::translate(Mat4(1), transform().position()) * glm::mat4_cast(transform().rotation());
  // The z flip turns the camera's +z forward into the -z that the projection expects: a point 5
  // units ahead gets view z -5.
  return glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::inverse(cameraToWorld);
}

Mat4 Camera::ProjectionMatrix() const {
  if (orthographic) {
    const float h = orthographicSize, w = orthographicSize * aspect();
    return glm::orthoRH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return glm::perspectiveRH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  const Vec4 view = ViewMatrix() * Vec4(world, 1);
  const Vec4 clip = ProjectionMatrix() * view;
  const float depth = -view.z;
  // In perspective, w is 0 for a point level with the camera, which has no projection; it is put
  // at the viewport's centre.
  const Vec2 ndc = clip.w != 0 ? Vec2(clip) / clip.w : Vec2(0);
  const Vec4 r = pixelRect();
  // Maps -1..1 onto the viewport: x 0.5 in one 800 pixels wide and starting at 0 lands on pixel
  // 600.
  return {r.x + (ndc.x * 0.5f + 0.5f) * r.z, r.y + (ndc.y * 0.5f + 0.5f) * r.w, depth};
}

Vec3 Camera::ViewPoint(float ndcX, float ndcY, float depth) const {
  // A perspective view widens with depth: at 60 degrees and depth 10 the half height is about
  // 5.77. An orthographic one stays the same.
  const float halfH = orthographic ? orthographicSize : depth * std::tan(glm::radians(fieldOfView) * 0.5f);
  return {ndcX * halfH * aspect(), ndcY * halfH, depth};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& pixel) const {
  const Vec4 r = pixelRect();
  const float ndcX = r.z > 0 ? (pixel.x - r.x) / r.z * 2 - 1 : 0;
  const float ndcY = r.w > 0 ? (pixel.y - r.y) / r.w * 2 - 1 : 0;
  return transform().position() + transform().rotation() * ViewPoint(ndcX, ndcY, pixel.z);
}

Ray Camera::ScreenPointToRay(const Vec3& pixel) const {
  const Vec3 nearPoint = ScreenToWorldPoint(Vec3(pixel.x, pixel.y, nearClipPlane));
  // Orthographic rays all run parallel to forward; perspective rays spread out from the camera's
  // position.
  if (orthographic) return Ray(nearPoint, transform().forward());
  return Ray(nearPoint, nearPoint - transform().position());
}

CR_REGISTER_TYPES(Camera) {
  RegisterComponent<Camera>("Camera")
      .Field("orthographic", &Camera::orthographic)
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("rect", &Camera::rect)
      .Field("clearColor", &Camera::clearColor)
      .Field("isMain", &Camera::isMain);
}

}  // namespace cr
