// Component: behaviour attached to an Object.
//
// Lifecycle (driven by the World and the frame loop):
//   OnCreate  once, when its object is first active in a live world (for a loaded scene,
//             every object's OnCreate runs before any Start);
//   OnEnable  after OnCreate and whenever it becomes enabled and active again;
//   Start     once, before its first Update (frame phase 3);
//   Update    every frame while enabled and active (phase 4);
//   OnDisable when disabled, its object deactivated or destroyed, or its scene unloaded;
//   OnDestroy when its object is destroyed;
//   OnQuit    when the program ends.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/Ref.h"
#include "platform/loop/Routine.h"

namespace cr {

class Object;
class Transform;
struct TypeInfo;

class Component : public Trackable {
 public:
  Component() = default;
  ~Component() override = default;

  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnQuit() {}

  Object* object() const { return object_; }
  Transform& transform() const;
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and its object active in the hierarchy.
  bool IsActiveAndEnabled() const;  // defined in Object.h
  bool HasStarted() const { return started_; }

  template <class T>
  T* GetComponent() const;

  // Routines run on this component and die with its object (destroyed or deactivated).
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // Calls a registered method of this component by name after `delay` seconds of
  // scaled time. Unknown names are an error in the log.
  void CallLater(std::string_view method, float delay);
  void CancelCalls(std::string_view method = {});
  bool IsCallPending(std::string_view method) const;

  // The registered type of this component (nullptr when not registered), looked up
  // once: type tests on every GetComponent use it.
  const TypeInfo* Type() const { return typeKnown_ ? type_ : ResolveType(); }

 private:
  friend class Object;
  friend class World;
  friend struct TypeInfo;
  const TypeInfo* ResolveType() const;
  Object* object_ = nullptr;
  mutable const TypeInfo* type_ = nullptr;
  mutable bool typeKnown_ = false;
  bool enabled_ = true;
  bool created_ = false;
  bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
  bool started_ = false;
  bool removing_ = false;
  // It started a routine or a delayed call at some time, so the scheduler may hold work
  // for it; the many that never did are retired without asking.
  bool scheduled_ = false;
  size_t orderIndex_ = size_t(-1);   // place in the world's creation order
  size_t updateIndex_ = size_t(-1);  // place in the world's update order
};

}  // namespace cr

// Component::GetComponent is defined in Object.h.
