/*
 * Ties a component to its object's world and to the engine's scheduler. Switching a component on
 * or off reaches the world only while its object is live there; otherwise just the flag changes.
 * Delayed calls are filed by method name under the component's handle and come back through the
 * registry when due. Stopping, cancelling and asking tolerate a missing engine.
 */
#include "platform/scene/Component.h"

#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/scene/World.h"

namespace cr {
namespace {
// A call by name that came due on a live component.
void CallRegisteredMethod(Trackable& owner, const std::string& method) {
  // The cast holds because CallLater files this function with a component's own handle.
  auto& c = static_cast<Component&>(owner);
  const TypeInfo* type = c.Type();
  const MethodInfo* m = type ? type->FindMethod(method) : nullptr;
  // CallLater passes names on unchecked, so a misspelt one shows up only here, once the delay has
  // passed.
  if (!m) {
    Log::Error("CallLater: " + (type ? type->name : std::string("unregistered type")) + " has no method \"" +
               method + "\"");
    return;
  }
  m->Invoke(&c, {});
}
}  // namespace

Transform& Component::transform() const { return object_->transform(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!object_ || !object_->live_ || !object_->world_) return;
  if (enabled)
    object_->world_->EnableComponent(this);
  else
    object_->world_->DisableComponent(this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!object_ || object_->dead_ || !object_->IsActiveInHierarchy()) {
    Log::Error("a routine cannot start on \"" + (object_ ? object_->Path() : std::string("?")) +
               "\": the object is inactive");
    return {};
  }
  // Must be set before work is handed over: a component without it is retired without asking the
  // scheduler.
  scheduled_ = true;
  return Engine::Get().scheduler().Start(handle(), std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
  if (Engine* e = Engine::Current()) e->scheduler().Stop(handle);
}

void Component::StopAllRoutines() {
  if (Engine* e = Engine::Current()) e->scheduler().StopAllOf(handle());
}

void Component::CallLater(std::string_view method, float delay) {
  scheduled_ = true;
  Engine::Get().scheduler().CallLater(handle(), std::string(method), delay, &CallRegisteredMethod);
}

void Component::CancelCalls(std::string_view method) {
  if (Engine* e = Engine::Current()) e->scheduler().CancelCalls(handle(), std::string(method));
}

bool Component::IsCallPending(std::string_view method) const {
  Engine* e = Engine::Current();
  return e && e->scheduler().IsCallPending(handle(), std::string(method));
}

}  // namespace cr
