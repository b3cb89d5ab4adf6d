// Haptics on the desktop: each preset is logged by name and recorded for tests.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/haptics/Haptics.h"

namespace cr {
namespace {

TEST(HapticsTest, PlayLogsAndRecordsEachPresetInOrder) {
  Log::SetEcho(false);
  Haptics::ClearPlayed();
  LogCapture log;
  Haptics::Play(HapticType::LightImpact);
  Haptics::Play(HapticType::MediumImpact);
  Haptics::Play(HapticType::LightImpact);

  EXPECT_EQ(log.Texts(), (std::vector<std::string>{"haptic: LightImpact", "haptic: MediumImpact",
                                                   "haptic: LightImpact"}));
  EXPECT_EQ(Haptics::Played(),
            (std::vector<HapticType>{HapticType::LightImpact, HapticType::MediumImpact,
                                     HapticType::LightImpact}));
  Haptics::ClearPlayed();
  EXPECT_TRUE(Haptics::Played().empty());
}

}  // namespace
}  // namespace cr
