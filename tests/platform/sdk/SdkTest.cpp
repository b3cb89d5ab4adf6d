// The SDK's initialised event: raised once per run, whatever calls it again.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/sdk/Sdk.h"

namespace cr {
namespace {

class SdkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Sdk::Reset();
  }
  void TearDown() override { Sdk::Reset(); }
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
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(Sdk::IsInitialized());
  EXPECT_EQ(log.Count("sdk: initialized"), 1);
}

TEST_F(SdkTest, HandlerAddedAfterwardsIsNotCalledBack) {
  Sdk::RaiseInitialized();
  int calls = 0;
  Sdk::Initialized().Subscribe([&] { ++calls; });
  Sdk::RaiseInitialized();
  EXPECT_EQ(calls, 0);
}

TEST_F(SdkTest, ResetStartsANewRunWithoutTheOldHandlers) {
  int oldCalls = 0;
  int newCalls = 0;
  Sdk::Initialized().Subscribe([&] { ++oldCalls; });
  Sdk::RaiseInitialized();

  Sdk::Reset();
  EXPECT_FALSE(Sdk::IsInitialized());
  Sdk::Initialized().Subscribe([&] { ++newCalls; });
  Sdk::RaiseInitialized();
  Sdk::RaiseInitialized();
  EXPECT_EQ(oldCalls, 1);
  EXPECT_EQ(newCalls, 1);
}

}  // namespace
}  // namespace cr
