// TrailRenderer: a ribbon behind a moving object (a tray flying to the car). While
// emitting it records the object's world position each frame it has moved at least
// `minVertexDistance`; points older than `time` seconds (scaled) fall off the tail.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/loop/Time.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"

namespace cr {

struct TrailPoint {
  Vec3 position;
  double time;  // scaled time it was recorded at
};

class TrailRenderer : public Component {
 public:
  bool emitting = true;
  float time = 0.5f;
  float width = 0.2f;
  float minVertexDistance = 0.05f;
  std::shared_ptr<Material> material;  // its "_Color" tints the ribbon

  // Oldest first; a renderer draws the ribbon through them to the object's position.
  const std::vector<TrailPoint>& points() const { return points_; }
  int positionCount() const { return int(points_.size()); }
  void Clear() { points_.clear(); }

  void Record(double now);
  void Simulate(const TimeState& time) { Record(time.time); }

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<TrailPoint> points_;
};

}  // namespace cr
