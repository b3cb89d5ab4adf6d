// Look-ups by component type go by the type registry's chains of bases, with the C++
// cast for what is not registered; the frame calls Update only on types that have one.
#include <gtest/gtest.h>

#include "platform/scene/TypeRegistry.h"
#include "platform/testing/Harness.h"

namespace cr {
namespace {

// Registered, without an Update of its own.
class Quiet : public Component {
 public:
  int value = 0;
};
// Registered, on a registered base, with an Update.
class Counting : public Quiet {
 public:
  int updates = 0;
  void Update() override { ++updates; }
};
// Not registered: a subclass that adds an Update to a type that has none.
class LateCounting : public Quiet {
 public:
  int updates = 0;
  void Update() override { ++updates; }
};
// Not registered, on no registered base but Component.
class Loose : public Component {};

CR_REGISTER_TYPES(ComponentTypeTest) {
  RegisterComponent<Quiet>("TypeTestQuiet").Field("value", &Quiet::value);
  RegisterComponent<Counting>("TypeTestCounting").Base<Quiet>();
}

class ComponentTypeTest : public ::testing::Test {
 protected:
  testing::Harness h;
  Object* o = h.world().NewObject("O");
};

TEST_F(ComponentTypeTest, FindsByRegisteredBasesAndByCastForTheRest) {
  auto* loose = o->AddComponent<Loose>();
  auto* late = o->AddComponent<LateCounting>();
  auto* counting = o->AddComponent<Counting>();
  EXPECT_EQ(o->GetComponent<Quiet>(), late);  // the first one that is a Quiet
  EXPECT_EQ(o->GetComponent<Counting>(), counting);
  EXPECT_EQ(o->GetComponent<LateCounting>(), late);
  EXPECT_EQ(o->GetComponent<Loose>(), loose);
  EXPECT_EQ(o->GetComponents<Quiet>(), (std::vector<Quiet*>{late, counting}));
  EXPECT_EQ(h.world().FindComponents<Quiet>(), (std::vector<Quiet*>{late, counting}));
  EXPECT_EQ(h.world().FindComponent<Counting>(), counting);
}

TEST_F(ComponentTypeTest, TheTransformComesFirstAndIsNoOtherType) {
  auto* quiet = o->AddComponent<Quiet>();
  EXPECT_EQ(o->GetComponent<Transform>(), &o->transform());
  EXPECT_EQ(o->GetComponent<Component>(), &o->transform());
  EXPECT_EQ(o->GetComponents<Component>(), (std::vector<Component*>{&o->transform(), quiet}));
  EXPECT_EQ(h.world().NewObject("Bare")->GetComponent<Quiet>(), nullptr);
}

TEST_F(ComponentTypeTest, UpdateRunsOnEveryTypeThatHasOne) {
  EXPECT_FALSE(TypeOf<Quiet>()->updates);
  EXPECT_TRUE(TypeOf<Counting>()->updates);
  auto* counting = o->AddComponent<Counting>();
  auto* late = o->AddComponent<LateCounting>();
  o->AddComponent<Quiet>();
  h.Step(3);
  EXPECT_EQ(counting->updates, 3);
  EXPECT_EQ(late->updates, 3);
}

}  // namespace
}  // namespace cr
