// Transform: position, rotation and scale of an object relative to its parent, and the
// parent-child links of the scene graph. World axes: x right, y up, z forward. Euler
// angles are in degrees, 0..360.
#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Pool.h"
#include "platform/scene/Component.h"

namespace cr {

class Transform : public Component {
 public:
  // Kept in the pool, as the Transforms are: a parent's list is made and freed with it.
  using ChildList = std::vector<Transform*, pool::Allocator<Transform*>>;

  Transform() = default;
  ~Transform() override;

  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(const Vec3& p) { localPosition_ = p; }
  Quat localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quat& q) { localRotation_ = glm::normalize(q); }
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(const Vec3& s) { localScale_ = s; }
  Vec3 localEulerAngles() const { return QuatToEuler(localRotation_); }
  void SetLocalEulerAngles(const Vec3& e) { SetLocalRotation(EulerToQuat(e)); }

  Vec3 position() const;
  void SetPosition(const Vec3& p);
  Quat rotation() const;
  void SetRotation(const Quat& q);
  Vec3 eulerAngles() const { return QuatToEuler(rotation()); }
  void SetEulerAngles(const Vec3& e) { SetRotation(EulerToQuat(e)); }
  // The world scale as far as a scale can be read without shear.
  Vec3 lossyScale() const;

  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

  Mat4 LocalMatrix() const;
  Mat4 LocalToWorld() const;
  Mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }
  Vec3 TransformPoint(const Vec3& p) const { return Vec3(LocalToWorld() * Vec4(p, 1)); }
  Vec3 InverseTransformPoint(const Vec3& p) const { return Vec3(WorldToLocal() * Vec4(p, 1)); }

  Transform* parent() const { return parent_; }
  // Re-parents; with keepWorld the world position, rotation and scale are kept.
  void SetParent(Transform* parent, bool keepWorld = true);
  const ChildList& children() const { return children_; }
  int childCount() const { return int(children_.size()); }
  // Room for `n` children in all, so parenting a known set allocates once.
  void ReserveChildren(size_t n) { children_.reserve(n); }
  Transform* GetChild(int i) const { return children_.at(i); }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  Transform* root();

 private:
  friend class World;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  // The hierarchy is engine bookkeeping, kept consistent by the World on destroy, so
  // these may be plain pointers.
  Transform* parent_ = nullptr;
  ChildList children_;
};

}  // namespace cr
