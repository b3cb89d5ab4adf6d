#include "platform/core/Math.h"

#include <cmath>

namespace cr {

Quat EulerToQuat(const Vec3& d) {
  const Vec3 r = glm::radians(d);
  const Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
  const Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
  const Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
  return glm::normalize(qy * qx * qz);
}

float Repeat(float t, float length) { return t - std::floor(t / length) * length; }

Vec3 QuatToEuler(const Quat& qIn) {
  const Quat q = glm::normalize(qIn);
  // Inverse of Y * X * Z: read the rotation matrix.
  const glm::mat3 m = glm::mat3_cast(q);
  // m[col][row]; with R = Ry Rx Rz, element (row 1, col 2) = -sin(x).
  float sx = -m[2][1];
  sx = sx > 1 ? 1 : (sx < -1 ? -1 : sx);
  float x = std::asin(sx), y, z;
  if (std::fabs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {  // gimbal lock: fold z into y
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  Vec3 deg = glm::degrees(Vec3(x, y, z));
  for (int i = 0; i < 3; ++i) {
    deg[i] = Repeat(deg[i], 360.0f);
    if (deg[i] >= 359.9995f) deg[i] = 0;
  }
  return deg;
}

}  // namespace cr
