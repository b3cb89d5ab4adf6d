// Every component type the program registers declares the bases its class has: type
// tests go by the registered chains of bases, so a missing Base<>() would hide a
// component from GetComponent of its base class.
#include <gtest/gtest.h>

#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

namespace cr {
namespace {

TEST(RegisteredTypes, ChainsOfBasesMatchTheClasses) {
  std::vector<const TypeInfo*> components;
  for (const TypeInfo* t : TypeRegistry::Get().All())
    if (t->isInstance) components.push_back(t);
  ASSERT_GT(components.size(), 20u);
  for (const TypeInfo* made : components) {
    if (!made->createComponent) continue;  // abstract
    const std::unique_ptr<Component> c = made->createComponent();
    EXPECT_EQ(c->Type(), made) << made->name;
    for (const TypeInfo* asked : components)
      EXPECT_EQ(made->IsA(asked), asked->isInstance(c.get())) << made->name << " as a " << asked->name;
  }
}

}  // namespace
}  // namespace cr
