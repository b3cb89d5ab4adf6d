// The named-sound service: the shipped table, look-up by exact name (first match wins),
// restart and stop, and canPlay.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "shell/AudioManager.h"
#include "ShellFixture.h"
#include "platform/testing/CaseName.h"

namespace cr::test {
namespace {

// Drives AudioManager in two ways: through the shipped boot scene, and through small tables built
// in code from constant-valued clips. The tests that check what was played subscribe to the
// AudioSystem's played event before they call the service, so played_ lists the started clips in
// order. The other checks read the AudioSource held by each table entry. Boot has to come first in
// each test, since the world, the scenes and the log are reached through the booted host.
ClipPtr Clip(const std::string& name, double seconds = 0.5) {
  return std::make_shared<const AudioClip>(name, 1, std::vector<float>(size_t(seconds * AudioSampleRate), 0.1f));
}

Sound Entry(const std::string& name, ClipPtr clip, bool loop = false) {
  Sound s;
  s.name = name;
  s.clip = std::move(clip);
  s.loop = loop;
  return s;
}

class AudioManagerTest : public ShellTest {
 protected:
  // A service built from code; its sources are made when its object becomes active.
  AudioManager& Make(std::vector<Sound> table) {
    Object* o = h().world().NewObject("AudioManager");
    // Switched off before the component is added, so that it does not wake on an empty table; the
    // entries are in place when SetActive(true) makes the sources.
    o->SetActive(false);
    auto* audio = o->AddComponent<AudioManager>();
    audio->sounds = std::move(table);
    o->SetActive(true);
    return *audio;
  }
  void RecordPlays() {
    // The event carries the clip's name, not the sound's, which lets a test tell apart two entries
    // that share a name.
    AudioSystem::Current().Played().Subscribe([this](const std::string& clip) { played_.push_back(clip); });
  }
  // The service of the shipped boot scene; null (and a failure) when it does not load.
  AudioManager* BootTheShippedScene() {
    Boot();
    // Scene 0 is an index into the build list, so the list is loaded before the scene.
    h().LoadBuildList();
    EXPECT_TRUE(h().scenes().LoadSceneNow(0));
    AudioManager* audio = AudioManager::instance();
    // An ASSERT needs a void function, so this only records the failure; callers assert on the
    // returned pointer before using it.
    EXPECT_NE(audio, nullptr);
    return audio;
  }
  std::vector<std::string> played_;
};

TEST_F(AudioManagerTest, TheShippedBootSceneKeepsItsSoundsAcrossSceneLoads) {
  AudioManager* audio = BootTheShippedScene();
  ASSERT_NE(audio, nullptr);
  EXPECT_EQ(audio->object()->GetComponents<AudioSource>().size(), audio->sounds.size());
  // No second scene is loaded here; survival is read from the id -1, which ties the object to no
  // scene.
  EXPECT_EQ(audio->object()->sceneId(), -1) << "survives scene loads";
}

struct NameInUse {
  const char* name;
};

class ShippedSound : public AudioManagerTest, public ::testing::WithParamInterface<NameInUse> {};

TEST_P(ShippedSound, IsInTheBootScenesTable) {
  AudioManager* audio = BootTheShippedScene();
  ASSERT_NE(audio, nullptr);
  Sound* s = audio->Find(GetParam().name);
  ASSERT_NE(s, nullptr);
  ASSERT_TRUE(s->clip);
  // The lower bound catches an empty or cut-off clip that would still be non-null.
  EXPECT_GT(s->clip->Length(), 0.05);
  EXPECT_LT(s->clip->Length(), 3.0) << "short sounds";
  ASSERT_TRUE(s->source);
  EXPECT_EQ(s->source->clip, s->clip);
  EXPECT_EQ(s->source->volume, s->volume);
  EXPECT_EQ(s->source->pitch, s->pitch);
  EXPECT_EQ(s->source->loop, s->loop);
}

INSTANTIATE_TEST_SUITE_P(NamesInUse, ShippedSound,
                         ::testing::Values(NameInUse{"Charge"}, NameInUse{"Reveal"}, NameInUse{"Woosh"},
                                           NameInUse{"BoostUp"}, NameInUse{"Finish"}, NameInUse{"Yay"},
                                           NameInUse{"Fail"}),
                         test::NameOfCase());

TEST_F(AudioManagerTest, PlayRestartsAndStopStopsWhetherPlayingOrNot) {
  Boot();
  RecordPlays();
  AudioManager& audio = Make({Entry("Charge", Clip("charge clip")), Entry("Fail", Clip("fail clip"))});
  Sound& charge = *audio.Find("Charge");

  // Stopping a sound that was never played must leave it silent.
  audio.Stop("Charge");
  EXPECT_FALSE(charge.source->isPlaying());
  audio.Play("Charge");
  // Three frames at the default 60 per second are 0.05 s, well inside the 0.5 s clip, so the next
  // Play meets a sound still running and must start it again.
  h().Step(3);
  audio.Play("Charge");
  audio.Play("Fail");
  EXPECT_EQ(played_, (std::vector<std::string>{"charge clip", "charge clip", "fail clip"}));
  EXPECT_TRUE(charge.source->isPlaying());
  EXPECT_TRUE(audio.Find("Fail")->source->isPlaying()) << "two names play at once";
  audio.Stop("Charge");
  EXPECT_FALSE(charge.source->isPlaying());
  EXPECT_TRUE(audio.Find("Fail")->source->isPlaying());
}

TEST_F(AudioManagerTest, CanPlayGatesPlayButNotStop) {
  Boot();
  RecordPlays();
  AudioManager& audio = Make({Entry("Charge", Clip("charge clip"))});
  audio.Play("Charge");
  audio.canPlay = false;
  audio.Play("Charge");
  EXPECT_EQ(played_.size(), 1u);
  // The gate is still closed here, yet the sound started before it closed must end.
  audio.Stop("Charge");
  EXPECT_FALSE(audio.Find("Charge")->source->isPlaying());
}

struct LookUpCase {
  const char* name;
  const char* sound;  // the name asked for
  // The clips expected to start; an empty list also means that the miss must be logged.
  std::vector<std::string> plays;
};

class SoundLookUp : public AudioManagerTest, public ::testing::WithParamInterface<LookUpCase> {};

TEST_P(SoundLookUp, TakesTheFirstExactMatch) {
  const LookUpCase& c = GetParam();
  Boot();
  RecordPlays();
  // The two "Yay" entries differ only in their clips, so the recorded clip name shows which one
  // was taken.
  AudioManager& audio = Make({Entry("Yay", Clip("first yay")), Entry("Yay", Clip("second yay")), Entry("Fail", Clip("fail"))});
  audio.Play(c.sound);
  EXPECT_EQ(played_, c.plays);
  if (c.plays.empty()) {
    EXPECT_TRUE(h().log().Contains(std::string("AudioManager: no sound named \"") + c.sound + "\" in the table"));
  }
  // Holds for the misses too: the second "Yay" is not played in any case.
  EXPECT_FALSE(audio.sounds[1].source->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Names, SoundLookUp,
                         ::testing::Values(LookUpCase{"exact name", "Yay", {"first yay"}},
                                           LookUpCase{"lower case", "yay", {}}, LookUpCase{"upper case", "YAY", {}},
                                           LookUpCase{"trailing space", "Yay ", {}}, LookUpCase{"empty", "", {}}),
                         test::NameOfCase());

TEST_F(AudioManagerTest, LoopingSoundsPlayUntilStopped) {
  Boot();
  AudioManager& audio = Make({Entry("Hum", Clip("hum", 0.1), true), Entry("Blip", Clip("blip", 0.1))});
  audio.Play("Hum");
  audio.Play("Blip");
  // One second is ten times the length of either clip, so only a looping one can still be playing.
  h().RunSeconds(1);
  EXPECT_TRUE(audio.Find("Hum")->source->isPlaying());
  EXPECT_FALSE(audio.Find("Blip")->source->isPlaying());
  audio.Stop("Hum");
  EXPECT_FALSE(audio.Find("Hum")->source->isPlaying());
}

}  // namespace
}  // namespace cr::test
