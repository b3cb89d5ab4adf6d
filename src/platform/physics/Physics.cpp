#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"

namespace cr {

CR_ENGINE_SYSTEM(PhysicsSystem);

void PhysicsSystem::OnPhase(FramePhase phase, Engine& e) {
  if (phase != FramePhase::Simulate) return;
  const float dt = float(e.time().deltaTime);
  bodies.ForEach([&](Rigidbody& b) { b.Advance(dt, gravity); });
}

namespace {

// Brings a world ray into t's local space one level at a time from the root. The
// direction is not renormalised, so a distance along the local ray is the world one.
// False when a zero scale flattens the space.
bool ToLocal(const Transform& t, Vec3& origin, Vec3& dir) {
  if (t.parent() && !ToLocal(*t.parent(), origin, dir)) return false;
  const Vec3 s = t.localScale();
  if (s.x == 0 || s.y == 0 || s.z == 0) return false;
  const Quat inverse = glm::conjugate(t.localRotation());
  origin = inverse * (origin - t.localPosition()) / s;
  dir = inverse * dir / s;
  return true;
}

// A local surface normal to world space: through the inverse transpose, level by level.
Vec3 NormalToWorld(const Transform& t, Vec3 n) {
  for (const Transform* p = &t; p; p = p->parent()) n = p->localRotation() * (n / p->localScale());
  return glm::normalize(n);
}

struct LocalHit {
  float distance;
  Vec3 normal;
};

// Slab test of a ray against an axis-aligned box; only entries in front of the origin
// count, so a ray starting inside misses.
bool HitBox(const Vec3& origin, const Vec3& dir, const Vec3& lo, const Vec3& hi, float maxDistance, LocalHit& out) {
  float enter = -Physics::Infinity, exit = Physics::Infinity;
  int enterAxis = -1;
  for (int a = 0; a < 3; ++a) {
    if (dir[a] == 0) {
      if (origin[a] < lo[a] || origin[a] > hi[a]) return false;
      continue;
    }
    const float inv = 1.0f / dir[a];
    float t0 = (lo[a] - origin[a]) * inv, t1 = (hi[a] - origin[a]) * inv;
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > enter) {
      enter = t0;
      enterAxis = a;
    }
    exit = std::min(exit, t1);
    if (enter > exit) return false;
  }
  if (enterAxis < 0 || enter < 0 || enter > maxDistance) return false;
  out.distance = enter;
  out.normal = Vec3(0);
  out.normal[enterAxis] = dir[enterAxis] > 0 ? -1.0f : 1.0f;
  return true;
}

template <class OnHit>
void CastAll(const Ray& ray, float maxDistance, int layerMask, OnHit&& onHit) {
  auto* sys = CurrentSystem<PhysicsSystem>();
  const float len = glm::length(ray.direction);
  if (!sys || len == 0 || !(maxDistance >= 0)) return;
  const Vec3 dir = ray.direction / len;
  sys->colliders.ForEach([&](BoxCollider& c) {
    Object* o = c.object();
    if (!LayerMask::Contains(layerMask, o->layer()) || !c.IsActiveAndEnabled()) return;
    Vec3 lo = ray.origin, ld = dir;
    if (!ToLocal(c.transform(), lo, ld)) return;
    const Vec3 half = glm::abs(c.size) * 0.5f;
    LocalHit h;
    if (HitBox(lo, ld, c.center - half, c.center + half, maxDistance, h)) onHit(c, h);
  });
}

RaycastHit MakeHit(const Ray& ray, BoxCollider& c, const LocalHit& h) {
  RaycastHit hit;
  hit.distance = h.distance;
  hit.point = ray.origin + glm::normalize(ray.direction) * h.distance;
  hit.normal = NormalToWorld(c.transform(), h.normal);
  hit.collider = &c;
  hit.object = c.object();
  return hit;
}

}  // namespace

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit) {
  BoxCollider* best = nullptr;
  LocalHit bestHit{};
  CastAll(ray, maxDistance, layerMask, [&](BoxCollider& c, const LocalHit& h) {
    if (!best || h.distance < bestHit.distance) {
      best = &c;
      bestHit = h;
    }
  });
  if (!best) return false;
  hit = MakeHit(ray, *best, bestHit);
  return true;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
  std::vector<RaycastHit> hits;
  CastAll(ray, maxDistance, layerMask, [&](BoxCollider& c, const LocalHit& h) { hits.push_back(MakeHit(ray, c, h)); });
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return hits;
}

Vec3 Physics::gravity() {
  auto* s = CurrentSystem<PhysicsSystem>();
  return s ? s->gravity : Vec3(0, -9.81f, 0);
}

void Physics::SetGravity(const Vec3& g) {
  if (auto* s = CurrentSystem<PhysicsSystem>()) s->gravity = g;
}

}  // namespace cr
