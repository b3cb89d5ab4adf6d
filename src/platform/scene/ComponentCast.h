// Type tests on components by the type registry's chains of bases, which is what
// GetComponent and the world's look-ups by type run on: a dynamic_cast on every
// component of every look-up was the frame's largest cost. Types that are not
// registered (interfaces, a test's own subclass) fall back to the C++ cast.
#pragma once

#include <type_traits>
#include <typeindex>

#include "platform/scene/Component.h"

namespace cr {

const TypeInfo* FindTypeInfo(std::type_index type);
// `type` is `base` or derives from it (both registered).
bool TypeIsA(const TypeInfo* type, const TypeInfo* base);
// Some registered type other than `type` derives from it.
bool TypeHasSubtypes(const TypeInfo* type);

// The registered type of T, looked up once: types register before main runs, so the
// first answer after that stays right. Null for a type that is not registered.
template <class T>
const TypeInfo* RegisteredType() {
  static const TypeInfo* const type = FindTypeInfo(typeid(T));
  return type;
}

// Whether any registered type derives from T; asked once, on the same terms.
template <class T>
bool RegisteredTypeHasSubtypes() {
  static const bool has = TypeHasSubtypes(RegisteredType<T>());
  return has;
}

// `c` as a T, or nullptr when it is not one. Most types looked for have no subtypes,
// and then only T itself is one.
template <class T>
T* ComponentCast(Component* c) {
  if constexpr (std::is_base_of_v<Component, T>) {
    if (const TypeInfo* want = RegisteredType<T>())
      if (const TypeInfo* have = c->Type()) {
        if (have == want) return static_cast<T*>(c);
        return RegisteredTypeHasSubtypes<T>() && TypeIsA(have, want) ? static_cast<T*>(c) : nullptr;
      }
  }
  return dynamic_cast<T*>(c);
}

}  // namespace cr
