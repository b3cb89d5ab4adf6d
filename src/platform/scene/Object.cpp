/*
 * Keeps the object tree: each object owns its components, Transform included, and parent links run
 * through the Transforms. Whether an object is active in the hierarchy is cached and pushed down
 * to children on a change. For live objects, attaching, activating and destroying are passed on to
 * the world, which queues destruction.
 */
#include "platform/scene/Object.h"

#include "platform/scene/ObjectTree.h"
#include "platform/scene/World.h"

namespace cr {

Object::Object(std::string name) : name_(std::move(name)) {
  auto t = std::make_unique<Transform>();
  t->object_ = this;
  // This plain pointer stays valid because components_ owns the Transform and DestroyComponent
  // refuses to remove it.
  transform_ = t.get();
  components_.reserve(2);  // most objects have one component besides their Transform
  components_.push_back(std::move(t));
}

Object::~Object() = default;

void Object::RefreshActiveInHierarchy() {
  const Transform* parent = transform_->parent();
  const bool now = activeSelf_ && (!parent || parent->object()->activeInHierarchy_);
  if (now == activeInHierarchy_) return;  // then nothing below changes either
  activeInHierarchy_ = now;
  for (Transform* child : transform_->children()) child->object()->RefreshActiveInHierarchy();
}

void Object::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Taken before the flags change, so the world can compare old with new; under an inactive parent
  // the two are equal.
  const bool was = IsActiveInHierarchy();
  activeSelf_ = active;
  RefreshActiveInHierarchy();
  if (live_ && world_) world_->OnActiveChanged(this, was);
}

void Object::Attach(std::unique_ptr<Component> c) {
  c->object_ = this;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  if (live_ && world_) world_->OnComponentAttached(raw);
}

void Object::DestroyComponent(Component* c) {
  if (!c || c == &c->object()->transform()) return;
  Object* o = c->object();
  if (o->live_ && o->world_) {
    o->world_->QueueDestroy(c);
  } else {
    std::erase_if(o->components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
  }
}

void Object::Destroy(Object* o) {
  if (!o || o->destroying_) return;
  if (o->live_ && o->world_) o->world_->QueueDestroy(o);
}

std::string Object::Path() const {
  std::string p = name_;
  // Built from the leaf upwards: "C", then "B/C", then "A/B/C".
  for (const Transform* t = transform_->parent(); t; t = t->parent()) p = t->object()->name() + "/" + p;
  return p;
}

Object* Object::Find(const std::string& relativePath) const {
  const Object* cur = this;
  size_t start = 0;
  // "A/B" looks up "A", then "B", and ends with start at 4, past the size of 3. With "A/" start
  // equals the size, so one more round seeks a child with an empty name and normally returns null;
  // an empty path does the same.
  while (start <= relativePath.size()) {
    size_t end = relativePath.find('/', start);
    if (end == std::string::npos) end = relativePath.size();
    const std::string part = relativePath.substr(start, end - start);
    const Object* next = nullptr;
    for (Transform* child : cur->transform().children())
      if (child->object()->name() == part && !child->object()->dead_) {
        next = child->object();
        break;
      }
    if (!next) return nullptr;
    cur = next;
    start = end + 1;
  }
  return const_cast<Object*>(cur);
}

Object* ObjectTree::NewObject(std::string name, Object* parent) {
  auto o = std::make_unique<Object>(std::move(name));
  Object* raw = o.get();
  objects.push_back(std::move(o));
  if (parent)
    raw->transform().SetParent(&parent->transform(), false);
  else
    roots.push_back(raw);
  return raw;
}

}  // namespace cr
