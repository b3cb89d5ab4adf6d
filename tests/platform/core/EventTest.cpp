// Counted subscriptions of Event<...> and handles that outlive their targets.
#include <gtest/gtest.h>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace cr {
namespace {

struct Listener : Trackable {
  int hits = 0;
  void OnHit(int n) { hits += n; }
};

TEST(EventTest, SubscriptionsAreCounted) {
  Event<int> e;
  Listener l;
  e.Add(&l, &Listener::OnHit);
  e.Add(&l, &Listener::OnHit);
  e.Raise(1);
  EXPECT_EQ(l.hits, 2);
  e.Remove(&l, &Listener::OnHit);
  e.Raise(1);
  EXPECT_EQ(l.hits, 3);
  e.Remove(&l, &Listener::OnHit);
  e.Remove(&l, &Listener::OnHit);  // not subscribed: nothing changes
  e.Raise(1);
  EXPECT_EQ(l.hits, 3);
  EXPECT_EQ(e.Count(&l, &Listener::OnHit), 0);
}

TEST(EventTest, HandlersMayChangeTheListWhileItIsRaised) {
  Event<> e;
  int calls = 0;
  uint64_t second = 0;
  e.Subscribe([&] {
    ++calls;
    e.Unsubscribe(second);
    e.Subscribe([&] { calls += 100; });
  });
  second = e.Subscribe([&] { calls += 10; });
  e.Raise();  // iterates the snapshot: the removed handler still runs, the new one not yet
  EXPECT_EQ(calls, 11);
}

TEST(EventTest, HandlersOfDestroyedOwnersAreSkipped) {
  Event<int> e;
  auto l = std::make_unique<Listener>();
  e.Add(l.get(), &Listener::OnHit);
  l.reset();
  e.Raise(1);  // must not touch the dead listener
  EXPECT_EQ(e.Size(), 0u);
}

TEST(RefTest, AStaleHandleNeverResolvesToANewerThing) {
  auto a = std::make_unique<Listener>();
  Ref<Listener> ref = a.get();
  a.reset();
  auto b = std::make_unique<Listener>();  // may reuse a's slot
  EXPECT_FALSE(ref);
  EXPECT_EQ(ref, nullptr);
  EXPECT_TRUE(Ref<Listener>(b.get()));
}

}  // namespace
}  // namespace cr
