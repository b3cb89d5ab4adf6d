/*
 * Records where an object has been as a list of timed points. While enabled it is stepped by its
 * system, which calls Record with the scaled time.
 */
#include "platform/render/TrailRenderer.h"

#include <algorithm>

#include "platform/render/TrackedSet.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeRegistry.h"

namespace cr {

// Last of the simulation, once everything that moves things has moved.
using TrailRendererSystem = SimulateSystem<TrailRenderer, 40>;
CR_ENGINE_SYSTEM(TrailRendererSystem);

void TrailRenderer::OnEnable() {
  TrailRendererSystem::Join(this);
}

void TrailRenderer::OnDisable() {
  TrailRendererSystem::Leave(this);
}

void TrailRenderer::Record(double now) {
  // Trimming comes before the emitting check, so the tail still shortens after emission is
  // switched off.
  std::erase_if(points_, [&](const TrailPoint& p) { return now - p.time > double(time); });
  if (!emitting) return;
  const Vec3 here = transform().position();
  // Measures from the last recorded point, not the last frame, so slow movement adds up until it
  // reaches the minimum distance.
  if (points_.empty() || glm::distance(points_.back().position, here) >= minVertexDistance)
    points_.push_back({here, now});
}

CR_REGISTER_TYPES(TrailRenderer) {
  RegisterComponent<TrailRenderer>("TrailRenderer")
      .Field("emitting", &TrailRenderer::emitting)
      .Field("time", &TrailRenderer::time)
      .Field("width", &TrailRenderer::width)
      .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
      .Field("material", &TrailRenderer::material)
      .Method("Clear", &TrailRenderer::Clear);
}

}  // namespace cr
