/*
 * Works out world placement from local values by walking up the parents on each call. Nothing is
 * cached, so a moved parent shows at the next read, at a cost that grows with depth. The world
 * setters convert back to local values through the parent.
 */
#include "platform/scene/Transform.h"

#include <algorithm>

#include "platform/scene/World.h"

namespace cr {

Transform::~Transform() = default;

Mat4 Transform::LocalMatrix() const {
  Mat4 m = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_);
  return glm::scale(m, localScale_);
}

Mat4 Transform::LocalToWorld() const {
  return parent_ ? parent_->LocalToWorld() * LocalMatrix() : LocalMatrix();
}

Vec3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(const Vec3& p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
}

Quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void Transform::SetRotation(const Quat& q) {
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

Vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void Transform::SetParent(Transform* parent, bool keepWorld) {
  if (parent == parent_ || parent == this) return;
  Object* o = object();
  const bool wasActive = o->IsActiveInHierarchy();
  // World values must be read before the links change, as they depend on the old parent.
  const Vec3 pos = position();
  const Quat rot = rotation();
  const Vec3 scale = lossyScale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  o->RefreshActiveInHierarchy();
  if (keepWorld) {
    SetPosition(pos);
    SetRotation(rot);
    const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1);
    // Divides axis by axis: world scale 6 under a parent of scale 2 gives 3. An axis where the
    // parent's scale is zero takes the world value undivided.
    localScale_ = Vec3(ps.x ? scale.x / ps.x : scale.x, ps.y ? scale.y / ps.y : scale.y, ps.z ? scale.z / ps.z : scale.z);
  }
  if (o->live_ && o->world_ && wasActive != o->IsActiveInHierarchy()) o->world_->OnActiveChanged(o, wasActive);
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& c = parent_->children_;
  return int(std::find(c.begin(), c.end(), this) - c.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& c = parent_->children_;
  std::erase(c, this);
  // Clamped after the removal, so the index counts the other siblings: among 4 children, 10
  // becomes 3, the last place.
  index = std::clamp(index, 0, int(c.size()));
  c.insert(c.begin() + index, this);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

}  // namespace cr
