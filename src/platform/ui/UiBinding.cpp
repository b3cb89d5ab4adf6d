/*
 * Turns an authored binding into a method call at run time. Invoke settles the target object
 * first, then the component type, then the first component that has the method, and logs an error
 * and gives up at the step that fails. Nothing is cached between calls, so a binding follows
 * objects that appear or change later.
 */
#include "platform/ui/UiBinding.h"

#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/scene/World.h"

namespace cr {
namespace {

std::string Describe(const UiBinding& b, const Object* owner) {
  return "UI binding of \"" + (owner ? owner->Path() : std::string("?")) + "\" (" +
         (b.component.empty() ? std::string() : b.component + ".") + b.method + ")";
}

}  // namespace

// `target` must not be null. If it has no registered type, the component name stays empty and
// Invoke takes the first component with the method.
UiBinding UiBinding::To(Component* target, std::string method, Json argument) {
  UiBinding b;
  b.target = target->object();
  if (const TypeInfo* t = target->Type()) b.component = t->name;
  b.method = std::move(method);
  b.argument.value = std::move(argument);
  return b;
}

void UiBinding::Invoke(const Json& value, const Object* owner) const {
  // The direct reference wins; the path is tried only when the reference yields nothing.
  Object* o = target.Get();
  if (!o && !targetPath.empty())
    if (Engine* e = Engine::Current()) o = e->world().FindByPath(targetPath);
  if (!o) {
    Log::Error(Describe(*this, owner) + ": the target " +
               (targetPath.empty() ? std::string("is missing") : "\"" + targetPath + "\" is not found"));
    return;
  }
  const TypeInfo* wanted = component.empty() ? nullptr : TypeRegistry::Get().Find(component);
  if (!component.empty() && !wanted) {
    Log::Error(Describe(*this, owner) + ": unknown component type \"" + component + "\"");
    return;
  }
  for (auto& c : o->components()) {
    const TypeInfo* type = c->Type();
    if (!type || (wanted && !type->IsA(wanted))) continue;
    const MethodInfo* m = type->FindMethod(method);
    if (!m) continue;
    // An authored argument of 2 is passed even when a toggle reports true. Null counts as no
    // argument, so a binding cannot force a null over the control's value.
    const Json& arg = argument.value.is_null() ? value : argument.value;
    // The catch spans the whole call, so a JSON exception thrown inside the method is logged as a
    // bad argument too.
    try {
      m->Invoke(static_cast<Component*>(c.get()), arg);
    } catch (const Json::exception&) {
      Log::Error(Describe(*this, owner) + ": the argument " + arg.dump() + " does not fit the method");
    }
    // One binding makes at most one call, even if later components also match.
    return;
  }
  Log::Error(Describe(*this, owner) + ": \"" + o->Path() + "\" has no " +
             (component.empty() ? std::string("component") : component) + " with a method \"" + method +
             "\"");
}

void InvokeBindings(const std::vector<UiBinding>& bindings, const Json& value, const Object* owner) {
  // A called method may change the list it came from.
  const std::vector<UiBinding> snapshot = bindings;
  for (const UiBinding& b : snapshot) b.Invoke(value, owner);
}

CR_REGISTER_TYPES(UiBinding) {
  RegisterRecord<UiBinding>("UiBinding")
      .Field("target", &UiBinding::target)
      .Field("targetPath", &UiBinding::targetPath)
      .Field("component", &UiBinding::component)
      .Field("method", &UiBinding::method)
      .Field("argument", &UiBinding::argument);
}

}  // namespace cr
