// Object: a named node of the scene graph with a layer, an active flag, a Transform and
// its components. Objects are made by the World (scene loading, templates, NewObject)
// and destroyed with Object::Destroy, which takes effect at the end of the frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Pool.h"
#include "platform/core/Ref.h"
#include "platform/scene/ComponentCast.h"

namespace cr {

class Component;
class Transform;
class World;

class Object : public Trackable {
 public:
  // Kept in the pool, as its components are: an object's list is made and freed with it.
  using ComponentList =
      std::vector<std::unique_ptr<Component>, pool::Allocator<std::unique_ptr<Component>>>;

  explicit Object(std::string name = "Object");
  ~Object() override;

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool IsActiveSelf() const { return activeSelf_; }
  // Kept up to date as objects are (de)activated and re-parented: every component asks
  // for it every frame.
  bool IsActiveInHierarchy() const { return activeInHierarchy_; }
  // Deactivating calls OnDisable on the enabled components below and stops their
  // routines; activating creates (OnCreate) components that never were, then OnEnable.
  void SetActive(bool active);

  Transform& transform() const { return *transform_; }

  template <class T, class... A>
  T* AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  // Room for `n` components in all, so adding a known set allocates once.
  void ReserveComponents(size_t n) { components_.reserve(n); }
  Component* AddComponentPtr(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  // First component of type T (or derived from it), or nullptr.
  template <class T>
  T* GetComponent() const {
    if constexpr (std::is_base_of_v<T, Transform>) {
      return transform_;  // always the first component
    } else {
      for (size_t i = 1; i < components_.size(); ++i)  // past the Transform, never a T
        if (auto* t = ComponentCast<T>(components_[i].get())) return t;
      return nullptr;
    }
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    if constexpr (std::is_base_of_v<T, Transform>) out.push_back(transform_);
    for (size_t i = 1; i < components_.size(); ++i)
      if (auto* t = ComponentCast<T>(components_[i].get())) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  const ComponentList& components() const { return components_; }

  // Removes one component at the end of the frame.
  static void DestroyComponent(Component* c);
  // Destroys the object and its children at the end of this frame.
  static void Destroy(Object* o);
  bool IsDestroying() const { return destroying_; }

  // The object's path from its root, names joined by '/'.
  std::string Path() const;
  // Finds a descendant by a relative path of names ("Cover/Glass").
  Object* Find(const std::string& relativePath) const;

  World* world() const { return world_; }
  int sceneId() const { return sceneId_; }  // -1: survives scene loads

 private:
  friend class World;
  friend class Component;
  friend class Transform;
  friend struct ObjectTree;
  void Attach(std::unique_ptr<Component> c);
  // Sets activeInHierarchy_ here and below from activeSelf_ and the parent's.
  void RefreshActiveInHierarchy();

  std::string name_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroying_ = false;
  bool live_ = false;  // owned by a world
  bool dead_ = false;  // destroyed: freed as soon as its whole tree has been through it
  World* world_ = nullptr;
  int sceneId_ = 0;
  uint32_t ownedIndex_ = 0;  // place in the world's list of owned objects
  Transform* transform_ = nullptr;  // components_[0]
  ComponentList components_;
};

}  // namespace cr

#include "platform/scene/Transform.h"

namespace cr {

template <class T>
T* Object::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !IsActiveInHierarchy()) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (Transform* child : transform().children())
    if (auto* t = child->object()->template GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> Object::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !IsActiveInHierarchy()) return out;
  for (T* t : GetComponents<T>()) out.push_back(t);
  for (Transform* child : transform().children())
    for (T* t : child->object()->template GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
  return out;
}

template <class T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}

inline bool Component::IsActiveAndEnabled() const {
  return enabled_ && object_ && !object_->dead_ && object_->IsActiveInHierarchy();
}

}  // namespace cr
