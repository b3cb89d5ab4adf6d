// The type registry: each component and each authored record describes its fields and
// its callable methods once, by name. That one description serves scene and template
// loading, template cloning, calls by name (CallLater, UI button bindings) and the state
// dump. Registration lives next to the type, in its .cpp:
//
//   CR_REGISTER_TYPES(Stack) {
//     cr::RegisterComponent<Stack>("Stack")
//         .Field("floors", &Stack::floors)
//         .Method("BuildStack", &Stack::BuildStack);
//   }
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

namespace cr {

using Json = nlohmann::json;
class Component;
class ReadContext;
class CloneContext;

struct FieldInfo {
  std::string name;
  std::function<Json(const void* owner)> write;
  std::function<void(void* owner, const Json& value, ReadContext& ctx)> read;
  std::function<void(void* dst, const void* src, CloneContext& ctx)> copy;
};

struct MethodInfo {
  std::string name;
  // The argument is null for methods without one, else a bool, number or string.
  std::function<void(void* owner, const Json& arg)> call;
  bool takesArgument = false;
  void Invoke(void* owner, const Json& arg) const { call(owner, arg); }
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::type_index baseType = typeid(void);
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  std::function<std::unique_ptr<Component>()> createComponent;  // components only
  // Run on every component of this type in a scene file just read (see TypeBuilder).
  std::function<void(const std::vector<const Component*>&, ReadContext&)> sceneCheck;
  // The C++ test behind IsA (a dynamic_cast), kept to check that the declared bases
  // match the classes; components only.
  bool (*isInstance)(const Component*) = nullptr;
  // Overrides Component::Update (components only): the frame calls only those that do.
  bool updates = true;

  const TypeInfo* base() const;
  bool IsComponent() const { return bool(createComponent) || name == "Component"; }
  // createComponent, with the new component's Type() known from the start rather than
  // looked up by its C++ type on first use (a scene load makes hundreds).
  std::unique_ptr<Component> NewComponent() const;
  // Looks in this type, then in its bases.
  const FieldInfo* FindField(const std::string& field) const;
  const MethodInfo* FindMethod(const std::string& method) const;
  // Base fields first.
  void ForEachField(const std::function<void(const FieldInfo&)>& fn) const;
  // This type or one of its bases is `other`: a look-up in the chain of bases, which
  // runs where a dynamic_cast would on every GetComponent.
  bool IsA(const TypeInfo* other) const {
    const auto& mine = Chain();
    const size_t depth = other->Chain().size() - 1;
    return depth < mine.size() && mine[depth] == other;
  }
  // The root base first, this type last.
  const std::vector<const TypeInfo*>& Chain() const {
    if (chain_.empty()) BuildChain();
    return chain_;
  }

 private:
  friend class TypeRegistry;
  void BuildChain() const;
  mutable std::vector<const TypeInfo*> chain_;
  // The registered type of what createComponent makes, once it made one.
  mutable const TypeInfo* madeType_ = nullptr;
  mutable bool madeTypeKnown_ = false;
};

struct EnumInfo {
  std::string name;
  std::vector<std::pair<std::string, int>> values;
  const std::string* NameOf(int v) const;
  const int* ValueOf(const std::string& n) const;
};

class TypeRegistry {
 public:
  static TypeRegistry& Get();
  TypeInfo& Add(const std::string& name, std::type_index type);
  EnumInfo& AddEnum(const std::string& name, std::type_index type);
  const TypeInfo* Find(const std::string& name) const;
  const TypeInfo* Find(std::type_index type) const;
  const EnumInfo* FindEnum(std::type_index type) const;
  std::vector<const TypeInfo*> All() const;
  // After a type's base changed: the chains of bases are built again on use.
  void ForgetChains();

 private:
  std::unordered_map<std::string, std::unique_ptr<TypeInfo>> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
  std::unordered_map<std::type_index, std::unique_ptr<EnumInfo>> enums_;
};

template <class T>
const TypeInfo* TypeOf() {
  return TypeRegistry::Get().Find(typeid(T));
}

}  // namespace cr

#include <limits>

#include "platform/scene/Codec.h"

namespace cr {

// The bounds of an authored value (see TypeBuilder::Field).
struct Limits {
  double min = -std::numeric_limits<double>::infinity();
  double max = std::numeric_limits<double>::infinity();
};

// A call's argument as the method's type. A number that the type cannot hold is refused
// (a Json::exception, as a value of a wrong kind is), never wrapped or cut to fit.
template <class V>
V MethodArgument(const Json& arg) {
  if constexpr (std::is_arithmetic_v<V> && !std::is_same_v<V, bool>) {
    if (arg.is_number()) {
      const double d = arg.get<double>();
      if (!(d >= double(std::numeric_limits<V>::lowest()) && d <= double(std::numeric_limits<V>::max())))
        throw Json::out_of_range::create(406, "the number " + arg.dump() + " does not fit the argument", &arg);
    }
  }
  return arg.get<V>();
}

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T>);
    info_.baseType = typeid(B);
    TypeRegistry::Get().ForgetChains();
    return *this;
  }

  template <class F>
  TypeBuilder& Field(std::string name, F T::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.write = [member](const void* o) { return Codec<F>::Write(static_cast<const T*>(o)->*member); };
    f.read = [member](void* o, const Json& v, ReadContext& ctx) {
      Codec<F>::Read(v, static_cast<T*>(o)->*member, ctx);
    };
    f.copy = [member](void* d, const void* s, CloneContext& ctx) {
      Codec<F>::Copy(static_cast<T*>(d)->*member, static_cast<const T*>(s)->*member, ctx);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // A field whose authored value must stay within `limits`: a number's value, or a
  // list's number of entries (checked before any entry is read).
  template <class F>
  TypeBuilder& Field(std::string name, F T::*member, Limits limits) {
    Field(std::move(name), member);
    FieldInfo& f = info_.fields.back();
    f.read = [member, limits](void* o, const Json& v, ReadContext& ctx) {
      F& field = static_cast<T*>(o)->*member;
      if constexpr (std::is_arithmetic_v<F>) {
        // The limits first, so a number too large for the field's type names them too.
        if (v.is_number()) CheckNumberLimits(v.get<double>(), limits.min, limits.max, std::is_integral_v<F>, v, ctx);
        F value{};
        Codec<F>::Read(v, value, ctx);
        field = value;
      } else {
        CheckListLimits(v, limits.min, limits.max, ctx);
        Codec<F>::Read(v, field, ctx);
      }
    };
    return *this;
  }

  // A check across every component of this type in a scene file just read, for a limit
  // that spans objects (the pieces of all the stacks of a level). It fails with ctx.Fail.
  TypeBuilder& SceneCheck(std::function<void(const std::vector<const T*>&, ReadContext&)> check) {
    info_.sceneCheck = [check](const std::vector<const Component*>& found, ReadContext& ctx) {
      std::vector<const T*> typed;
      typed.reserve(found.size());
      for (const Component* c : found) typed.push_back(static_cast<const T*>(c));
      check(typed, ctx);
    };
    return *this;
  }

  // A field behind a getter and a setter (such as `enabled`, which has side effects).
  template <class V, class G, class S>
  TypeBuilder& Property(std::string name, G getter, S setter) {
    FieldInfo f;
    f.name = std::move(name);
    f.write = [getter](const void* o) { return Codec<V>::Write((static_cast<const T*>(o)->*getter)()); };
    f.read = [setter](void* o, const Json& v, ReadContext& ctx) {
      V value{};
      Codec<V>::Read(v, value, ctx);
      (static_cast<T*>(o)->*setter)(value);
    };
    f.copy = [getter, setter](void* d, const void* s, CloneContext&) {
      (static_cast<T*>(d)->*setter)((static_cast<const T*>(s)->*getter)());
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  TypeBuilder& Method(std::string name, void (T::*m)()) {
    info_.methods.push_back({std::move(name), [m](void* o, const Json&) { (static_cast<T*>(o)->*m)(); }, false});
    return *this;
  }
  template <class A>
  TypeBuilder& Method(std::string name, void (T::*m)(A)) {
    using V = std::decay_t<A>;
    info_.methods.push_back({std::move(name),
                             [m](void* o, const Json& arg) {
                               V v{};
                               if (!arg.is_null()) v = MethodArgument<V>(arg);
                               (static_cast<T*>(o)->*m)(v);
                             },
                             true});
    return *this;
  }

 private:
  TypeInfo& info_;
};

template <class T>
TypeBuilder<T> RegisterRecord(const std::string& name) {
  return TypeBuilder<T>(TypeRegistry::Get().Add(name, typeid(T)));
}

template <class T>
TypeBuilder<T> RegisterComponent(const std::string& name) {
  static_assert(std::is_base_of_v<Component, T>);
  TypeInfo& info = TypeRegistry::Get().Add(name, typeid(T));
  if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
    info.createComponent = [] { return std::unique_ptr<Component>(new T()); };
  info.baseType = typeid(Component);
  info.isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
  // &T::Update names Component::Update itself unless T or a base between declares one.
  info.updates = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
  return TypeBuilder<T>(info);
}

template <class E>
void RegisterEnum(const std::string& name, std::initializer_list<std::pair<const char*, E>> values) {
  EnumInfo& info = TypeRegistry::Get().AddEnum(name, typeid(E));
  for (auto& [n, v] : values) info.values.emplace_back(n, int(v));
}

}  // namespace cr

#define CR_REGISTER_TYPES(tag)                                         \
  static void crRegisterTypes_##tag();                                 \
  [[maybe_unused]] static const int crRegisterTypesDummy_##tag =       \
      (crRegisterTypes_##tag(), 0);                                    \
  static void crRegisterTypes_##tag()
