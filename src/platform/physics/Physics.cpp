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

// One level of the hierarchy: from the parent's space into t's. The direction is not
// renormalised, so a distance along the local ray is the world one. False when a zero
// scale flattens the space.
bool IntoChild(const Transform& t, Vec3& origin, Vec3& dir) {
  const Vec3 s = t.localScale();
  if (s.x == 0 || s.y == 0 || s.z == 0) return false;
  const Vec3 inverseScale = 1.0f / s;
  const glm::mat3 inverseRotation = glm::mat3_cast(glm::conjugate(t.localRotation()));
  origin = (inverseRotation * (origin - t.localPosition())) * inverseScale;
  dir = (inverseRotation * dir) * inverseScale;
  return true;
}

bool ToLocal(const Transform& t, Vec3& origin, Vec3& dir) {
  if (t.parent() && !ToLocal(*t.parent(), origin, dir)) return false;
  return IntoChild(t, origin, dir);
}

// The ray in the space of the last parent seen: the cells of one stack are siblings, so
// during one cast most colliders reuse their parent's work. Transforms cannot change
// within a cast.
struct ParentRay {
  const Transform* parent = nullptr;
  bool valid = false;
  Vec3 origin, dir;
};

bool ToLocal(const Transform& t, const Vec3& worldOrigin, const Vec3& worldDir, ParentRay& cache, Vec3& origin,
             Vec3& dir) {
  origin = worldOrigin;
  dir = worldDir;
  if (const Transform* p = t.parent()) {
    if (cache.parent != p) {
      cache.parent = p;
      cache.origin = worldOrigin;
      cache.dir = worldDir;
      cache.valid = ToLocal(*p, cache.origin, cache.dir);
    }
    if (!cache.valid) return false;
    origin = cache.origin;
    dir = cache.dir;
  }
  return IntoChild(t, origin, dir);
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
  ParentRay parentRay;
  sys->colliders.ForEach([&](BoxCollider& c) {
    Object* o = c.object();
    if (!LayerMask::Contains(layerMask, o->layer()) || !c.IsActiveAndEnabled()) return;
    Vec3 lo, ld;
    if (!ToLocal(c.transform(), ray.origin, dir, parentRay, lo, ld)) return;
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
