// Haptics on the desktop: each preset is logged by name and recorded for tests, by the
// engine that played it.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/haptics/Haptics.h"
#include "platform/loop/Engine.h"

namespace cr {
namespace {

// Plays presets through static calls and reads back the log and the record of the current engine,
// which is the one made last and still alive. An engine must therefore exist before Play, and a
// nested engine hides the outer one's record until it is destroyed.
TEST(HapticsTest, PlayLogsAndRecordsEachPresetInOrder) {
  Log::SetEcho(false);
  Engine engine{EngineConfig{}};
  LogCapture log;
  Haptics::Play(HapticType::LightImpact);
  Haptics::Play(HapticType::MediumImpact);
  Haptics::Play(HapticType::LightImpact);

  EXPECT_EQ(log.Texts(), (std::vector<std::string>{"haptic: LightImpact", "haptic: MediumImpact",
                                                   "haptic: LightImpact"}));
  // The repeated LightImpact stays as a third entry: repeats are neither merged nor sorted.
  EXPECT_EQ(Haptics::Played(),
            (std::vector<HapticType>{HapticType::LightImpact, HapticType::MediumImpact,
                                     HapticType::LightImpact}));
  Haptics::ClearPlayed();
  EXPECT_TRUE(Haptics::Played().empty());
}

TEST(HapticsTest, EachEngineRecordsItsOwn) {
  Log::SetEcho(false);
  {
    Engine first{EngineConfig{}};
    Haptics::Play(HapticType::MediumImpact);
    {
      Engine second{EngineConfig{}};
      // The outer engine's MediumImpact is not visible here.
      EXPECT_TRUE(Haptics::Played().empty());
      Haptics::Play(HapticType::LightImpact);
      EXPECT_EQ(Haptics::Played(), std::vector<HapticType>{HapticType::LightImpact});
    }
    EXPECT_EQ(Haptics::Played(), std::vector<HapticType>{HapticType::MediumImpact});
  }
  EXPECT_TRUE(Haptics::Played().empty()) << "no engine, no record";
  // Reading the record without an engine gives an empty list, but playing without one throws.
  EXPECT_THROW(Haptics::Play(HapticType::LightImpact), std::logic_error);
}

}  // namespace
}  // namespace cr
