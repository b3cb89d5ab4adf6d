// UiBinding: one call that a Button click or a Toggle change makes, authored in scene
// files: {"target": "#3", "component": "PauseMenu", "method": "Open", "argument": 2}.
// The method is called by name through the type registry on the target object's
// component of that type (or, with no component named, on the first of its components
// whose type has the method). A target in another file is named by "targetPath", found
// by its path when the call is made. The argument is none (null), a bool, a number or a
// string.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/Codec.h"

namespace cr {

class Component;

// A fixed argument of a binding: any JSON null, bool, number or string.
struct BindingArgument {
  Json value;
  bool operator==(const BindingArgument&) const = default;
};

template <>
struct Codec<BindingArgument> {
  static void Read(const Json& v, BindingArgument& out, ReadContext& ctx) {
    if (!v.is_null() && !v.is_boolean() && !v.is_number() && !v.is_string())
      ctx.Expected("null, true or false, a number or a string", v);
    out.value = v;
  }
  static Json Write(const BindingArgument& a) { return a.value; }
  static void Copy(BindingArgument& dst, const BindingArgument& src, CloneContext&) { dst = src; }
};

struct UiBinding {
  Ref<Object> target;
  std::string targetPath;
  std::string component;  // the type name; empty: any component with the method
  std::string method;
  BindingArgument argument;

  // A binding to a method of this very component, for code that builds UI.
  static UiBinding To(Component* target, std::string method, Json argument = nullptr);

  // Calls the method with the fixed argument, or with `value` when the binding has no
  // argument of its own. A missing target or method is an error in the log naming
  // `owner` (the control that made the call).
  void Invoke(const Json& value, const Object* owner) const;
};

// Calls each binding in order.
void InvokeBindings(const std::vector<UiBinding>& bindings, const Json& value, const Object* owner);

}  // namespace cr
