// AudioSource on the engine's mixer: authored in a scene, restarted by Play, stopped,
// and silenced with its object.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/testing/Harness.h"

namespace cr {
namespace {

// Follows one source through play, restart, stop, looping and deactivation, timing each run as a
// fraction of the clip's own length.
TEST(AudioSourceTest, PlaysAnAuthoredClipAndRestartsAndStops) {
  testing::Harness h;
  const std::string scene = std::string(CELLRALLY_ASSETS_DIR) + "/scenes/fixtures/audio_test.scene.json";
  // The temporary stream closes at the end of this statement, so the scene is fully on disk before
  // it is loaded.
  std::ofstream(scene) << R"({"objects": [{"name": "Speaker", "components": [
      {"type": "AudioSource", "clip": "sounds/finish.sound.json", "volume": 0.5}]}]})";
  ASSERT_TRUE(h.LoadScene("scenes/fixtures/audio_test.scene.json"));
  std::remove(scene.c_str());
  auto* source = h.Find("Speaker")->GetComponent<AudioSource>();
  ASSERT_TRUE(source->clip);
  const double length = source->clip->Length();
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  h.RunSeconds(length * 0.6);
  source->Play();  // from the start again
  h.RunSeconds(length * 0.6);
  // 1.2 lengths have passed since the first Play but just 0.6 since the second, so sound here
  // proves the restart. Another 0.5 brings the second run to 1.1, past its end.
  EXPECT_TRUE(source->isPlaying());
  h.RunSeconds(length * 0.5);
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  source->loop = true;
  source->Play();
  h.RunSeconds(length * 2);
  EXPECT_TRUE(source->isPlaying());
  source->object()->SetActive(false);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(AudioSystem::Current().PlayingCount(), 0);
}

}  // namespace
}  // namespace cr
