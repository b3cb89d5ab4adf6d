// The SDK's initialised event: raised once per engine, whatever calls it again.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/sdk/Sdk.h"

namespace cr {
namespace {

// Raises the initialised event through static calls that act on the engine made last and still
// alive. The flag and the handlers belong to that engine, so a nested engine starts fresh and the
// outer one's state returns when it ends. Handlers must subscribe before the first raise to be
// called.
class SdkTest : public ::testing::Test {
 protected:
  SdkTest() { Log::SetEcho(false); }
  Engine engine{EngineConfig{}};
};

TEST_F(SdkTest, InitializedIsRaisedOnceWhateverCallsAgain) {
  LogCapture log;
  int calls = 0;
  Sdk::Initialized().Subscribe([&] {
    ++calls;
    Sdk::RaiseInitialized();  // a handler that raises again must not recurse
  });
  EXPECT_FALSE(Sdk::IsInitialized());

  Sdk::RaiseInitialized();
  Sdk::RaiseInitialized();
  Sdk::RaiseInitialized();
  // Three calls from outside and one from inside the handler lead to one call of the handler.
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(Sdk::IsInitialized());
  EXPECT_EQ(log.Count("sdk: initialized"), 1);
}

TEST_F(SdkTest, HandlerAddedAfterwardsIsNotCalledBack) {
  Sdk::RaiseInitialized();
  int calls = 0;
  Sdk::Initialized().Subscribe([&] { ++calls; });
  Sdk::RaiseInitialized();
  // The event is not replayed for a late handler, and raising it again does nothing.
  EXPECT_EQ(calls, 0);
}

TEST_F(SdkTest, EachEngineStartsUninitialisedWithoutTheOtherEnginesHandlers) {
  int firstCalls = 0;
  int secondCalls = 0;
  Sdk::Initialized().Subscribe([&] { ++firstCalls; });
  Sdk::RaiseInitialized();
  {
    Engine second{EngineConfig{}};
    EXPECT_FALSE(Sdk::IsInitialized());
    Sdk::Initialized().Subscribe([&] { ++secondCalls; });
    Sdk::RaiseInitialized();
    Sdk::RaiseInitialized();
  }
  EXPECT_EQ(firstCalls, 1);
  EXPECT_EQ(secondCalls, 1);
  EXPECT_TRUE(Sdk::IsInitialized()) << "the first engine's core is as it was";
}

TEST(SdkWithoutEngine, IsNotInitialisedAndCannotBeRaised) {
  // Asking is allowed without an engine and answers false; raising or reaching the event throws.
  EXPECT_FALSE(Sdk::IsInitialized());
  EXPECT_THROW(Sdk::RaiseInitialized(), std::logic_error);
  EXPECT_THROW(Sdk::Initialized(), std::logic_error);
}

}  // namespace
}  // namespace cr
