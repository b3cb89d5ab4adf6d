/*
 * Holds the descriptions of types and enums and answers look-ups by name or by C++ type. byName_
 * owns each TypeInfo, while byType_ only points at it. A TypeInfo finds its base through the
 * registry and caches the resulting chain, which FindField, FindMethod, ForEachField and IsA all
 * read. Since one registration can change the chains of other types, Add empties every cached
 * chain, and each is built again on use.
 */
#include "platform/scene/TypeRegistry.h"

#include <stdexcept>

#include "platform/scene/Component.h"

namespace cr {

// Made on the first call, because registration runs from static initializers whose order across
// .cpp files is not fixed.
TypeRegistry& TypeRegistry::Get() {
  static TypeRegistry registry;
  return registry;
}

// The reference stays good as the map grows, since each TypeInfo has its own allocation. A second
// name for the same C++ type is allowed, and look-ups by type then give the newer one.
TypeInfo& TypeRegistry::Add(const std::string& name, std::type_index type) {
  if (byName_.count(name)) throw std::logic_error("type registered twice: " + name);
  auto info = std::make_unique<TypeInfo>();
  info->name = name;
  info->type = type;
  TypeInfo* raw = info.get();
  byName_[name] = std::move(info);
  byType_[type] = raw;
  // A base may come after the types that derive from it.
  ForgetChains();
  return *raw;
}

// Registering an enum type again frees its earlier EnumInfo, so pointers from FindEnum do not
// outlive that.
EnumInfo& TypeRegistry::AddEnum(const std::string& name, std::type_index type) {
  auto& slot = enums_[type];
  slot = std::make_unique<EnumInfo>();
  slot->name = name;
  return *slot;
}

const TypeInfo* TypeRegistry::Find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

const EnumInfo* TypeRegistry::FindEnum(std::type_index type) const {
  auto it = enums_.find(type);
  return it == enums_.end() ? nullptr : it->second.get();
}

// Empty means "not built" to Chain(), as a built chain holds at least the type itself. References
// returned by Chain() must not be held across this call.
void TypeRegistry::ForgetChains() {
  for (auto& [n, t] : byName_) {
    t->chain_.clear();
    t->madeTypeKnown_ = false;  // a type registered since may take over a C++ type
  }
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
  std::vector<const TypeInfo*> out;
  out.reserve(byName_.size());
  for (auto& [n, t] : byName_) out.push_back(t.get());
  return out;
}

const TypeInfo* TypeInfo::base() const {
  if (baseType == typeid(void)) return nullptr;
  return TypeRegistry::Get().Find(baseType);
}

// Walks from the derived end, so a field here hides a base field of the same name; ForEachField
// still visits both.
const FieldInfo* TypeInfo::FindField(const std::string& field) const {
  const auto& chain = Chain();
  for (auto t = chain.rbegin(); t != chain.rend(); ++t)
    for (auto& f : (*t)->fields)
      if (f.name == field) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(const std::string& method) const {
  const auto& chain = Chain();
  for (auto t = chain.rbegin(); t != chain.rend(); ++t)
    for (auto& m : (*t)->methods)
      if (m.name == method) return &m;
  return nullptr;
}

void TypeInfo::ForEachField(const std::function<void(const FieldInfo&)>& fn) const {
  for (const TypeInfo* t : Chain())
    for (auto& f : t->fields) fn(f);
}

// Inserting at the front makes an entry's index its depth, which IsA relies on: a type directly
// under Component gives {Component, type}, at depths 0 and 1.
void TypeInfo::BuildChain() const {
  std::vector<const TypeInfo*> chain;
  for (const TypeInfo* t = this; t; t = t->base()) chain.insert(chain.begin(), t);
  chain_ = std::move(chain);
}

const std::string* EnumInfo::NameOf(int v) const {
  for (auto& [n, value] : values)
    if (value == v) return &n;
  return nullptr;
}

const int* EnumInfo::ValueOf(const std::string& n) const {
  for (auto& [name, value] : values)
    if (name == n) return &value;
  return nullptr;
}

const TypeInfo* FindTypeInfo(std::type_index type) { return TypeRegistry::Get().Find(type); }
bool TypeIsA(const TypeInfo* type, const TypeInfo* base) { return type->IsA(base); }
bool TypeHasSubtypes(const TypeInfo* type) {
  for (const TypeInfo* t : TypeRegistry::Get().All())
    if (t != type && t->IsA(type)) return true;
  return false;
}
const EnumInfo* FindEnumInfo(std::type_index type) { return TypeRegistry::Get().FindEnum(type); }
std::string TypeNameOf(std::type_index type) {
  if (auto* t = TypeRegistry::Get().Find(type)) return t->name;
  if (auto* e = TypeRegistry::Get().FindEnum(type)) return e->name;
  return type.name();
}

std::unique_ptr<Component> TypeInfo::NewComponent() const {
  std::unique_ptr<Component> c = createComponent();
  // A separate flag is needed because null is a valid answer, for a made type that is not
  // registered.
  if (!madeTypeKnown_) {
    madeType_ = c->ResolveType();
    madeTypeKnown_ = true;
  }
  c->type_ = madeType_;
  c->typeKnown_ = true;
  return c;
}

// typeid gives the most derived class only once construction is over; within a base constructor it
// would name that base.
const TypeInfo* Component::ResolveType() const {
  type_ = TypeRegistry::Get().Find(typeid(*this));
  typeKnown_ = true;
  return type_;
}

// Registered as a record, so baseType stays void and every chain of bases ends here.
// RegisterComponent would make Component its own base, and BuildChain would never finish.
CR_REGISTER_TYPES(Component) {
  RegisterRecord<Component>("Component")
      .Property<bool>("enabled", &Component::enabled, &Component::SetEnabled);
}

}  // namespace cr
