// Interfaces that a higher module's component registers in the world for a lower
// module to call: who answers, and for how long.
#include <gtest/gtest.h>

#include "platform/scene/World.h"
#include "platform/testing/Harness.h"

namespace cr {
namespace {

// A caller asks the world for an interface and gets the component last registered under it, or
// null. The tests follow one such entry through registration, replacement and the destruction of
// its object, and then through two engines that exist at once. Registration is a step of its own
// after the component is added, and a destroyed object is looked up only after a frame has run.
class Greeter {
 public:
  virtual ~Greeter() = default;
  virtual const char* Greeting() const = 0;
};

// Both a component, so that it lives and dies with its object, and a Greeter, which is all the
// caller sees.
class Screen : public Component, public Greeter {
 public:
  const char* greeting = "";
  const char* Greeting() const override { return greeting; }
};

// Leaves the registration to the caller, so a test can look at the world before and after it.
Screen* NewScreen(World& world, const char* name, const char* greeting) {
  auto* screen = world.NewObject(name)->AddComponent<Screen>();
  screen->greeting = greeting;
  return screen;
}

TEST(RegisteredTest, TheLastRegistrationAnswersUntilItsObjectIsDestroyed) {
  testing::Harness h;
  World& world = h.world();
  EXPECT_EQ(world.Registered<Greeter>(), nullptr) << "nothing registered yet";

  Screen* first = NewScreen(world, "First", "hello");
  EXPECT_EQ(world.Registered<Greeter>(), nullptr) << "a component is not registered by being there";
  world.RegisterAs<Greeter>(first);
  // Ends the test here if there is no answer, since the next line calls through the pointer.
  ASSERT_NE(world.Registered<Greeter>(), nullptr);
  EXPECT_STREQ(world.Registered<Greeter>()->Greeting(), "hello");

  Screen* second = NewScreen(world, "Second", "hi");
  world.RegisterAs<Greeter>(second);
  EXPECT_STREQ(world.Registered<Greeter>()->Greeting(), "hi") << "a later registration takes over";

  Object::Destroy(second->object());
  // The frame carries out the destruction that Destroy asked for.
  h.Step();
  EXPECT_EQ(world.Registered<Greeter>(), nullptr)
      << "a destroyed implementation reads as absent; the one it replaced does not come back";
  // The first component's object is still there, so the null above comes from the replacement and
  // not from its loss.
  EXPECT_NE(h.Find("First"), nullptr);
}

TEST(RegisteredTest, EachEngineHasItsOwn) {
  testing::Harness outer;
  outer.world().RegisterAs<Greeter>(NewScreen(outer.world(), "Outer", "outer"));
  {
    // Lives only to the end of this block, so the checks after it see the world once the second
    // engine is gone.
    testing::Harness inner;
    EXPECT_EQ(inner.world().Registered<Greeter>(), nullptr) << "a second engine starts with none";
    inner.world().RegisterAs<Greeter>(NewScreen(inner.world(), "Inner", "inner"));
    EXPECT_STREQ(inner.world().Registered<Greeter>()->Greeting(), "inner");
    // Asked while both engines exist: the later registration in one must not answer for the other.
    EXPECT_STREQ(outer.world().Registered<Greeter>()->Greeting(), "outer");
  }
  ASSERT_NE(outer.world().Registered<Greeter>(), nullptr) << "the first engine's outlives the second engine";
  EXPECT_STREQ(outer.world().Registered<Greeter>()->Greeting(), "outer");
}

}  // namespace
}  // namespace cr
