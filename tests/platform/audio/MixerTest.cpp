// The mixer: what voices render, pitch and looping, playing, stopping and ending both
// through Mix and through the no-device clock, one-shots, master volume, voice
// ownership, and mixing on another thread.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <ostream>
#include <thread>

#include "platform/audio/Mixer.h"

namespace cr {
namespace {

// Feeds the mixer clips whose samples are known and compares what comes back. Constant clips make
// volumes and sums easy to work out by hand, ramps show the position a voice has read, and timed
// clips show when it ends. A typical test creates a voice, plays it and then moves the mixer on,
// either with Mix, which fills interleaved stereo frames, or with Advance, which passes time
// without rendering. Both move the same playback position, so a test may use one after the other
// and read the result through Time, IsPlaying and PlayingCount.
ClipPtr Constant(float value, int frames, const std::string& name = "constant") {
  return std::make_shared<const AudioClip>(name, 1, std::vector<float>(size_t(frames), value));
}

// The length is rounded to whole frames at the clip rate, so Seconds(1) has 48000 frames. The
// samples are all 0.25, the level to expect from such a clip at volume 1.
ClipPtr Seconds(double seconds, const std::string& name = "tone") {
  return Constant(0.25f, int(std::lround(seconds * AudioSampleRate)), name);
}

// Sample i is i / frames, so the output shows where in the clip the voice read.
ClipPtr Ramp(int frames) {
  // Dividing by the frame count rather than by the last index keeps the values below 1: Ramp(100)
  // runs from 0 to 0.99. A voice at position p between samples therefore reads p / frames.
  std::vector<float> s(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) s[size_t(i)] = float(i) / float(frames);
  return std::make_shared<const AudioClip>("ramp", 1, std::move(s));
}

// Frame j of the result has its left sample at 2 * j and its right sample at 2 * j + 1.
std::vector<float> MixFrames(Mixer& mixer, int frames) {
  std::vector<float> out(size_t(frames) * 2, 99.0f);  // Mix must overwrite, not add
  mixer.Mix(out.data(), frames);
  return out;
}

// Output frames a voice plays before it ends, rendering in blocks as a device would.
int FramesUntilEnd(Mixer& mixer, const AudioVoice& voice, int limit) {
  // Counts whole blocks, so the result is a multiple of 64 and can exceed the true length by up to
  // 63 frames. The limit ends the loop for a voice that would never finish.
  int frames = 0;
  float out[2 * 64];
  while (voice.IsPlaying() && frames < limit) {
    mixer.Mix(out, 64);
    frames += 64;
  }
  return frames;
}

TEST(Mixer, RendersAMonoClipToBothSidesAtItsVolume) {
  Mixer mixer;
  // The braces give clip, volume, pitch and loop in that order; what is left out takes its
  // default.
  AudioVoice voice = mixer.CreateVoice({Constant(0.5f, 100), 0.5f});
  voice.Play();
  // The clip ends inside this one call: 100 frames of 0.5 * 0.5 = 0.25, then 50 that must be
  // written as zeros over the 99s in the buffer.
  const std::vector<float> out = MixFrames(mixer, 150);
  for (int j = 0; j < 100; ++j) {
    ASSERT_FLOAT_EQ(out[2 * j], 0.25f) << j;
    ASSERT_FLOAT_EQ(out[2 * j + 1], 0.25f) << j;
  }
  for (int j = 100; j < 150; ++j) ASSERT_EQ(out[2 * j], 0.0f) << "after the end, frame " << j;
  EXPECT_FALSE(voice.IsPlaying());
}

TEST(Mixer, KeepsTheSidesOfAStereoClip) {
  Mixer mixer;
  // Samples are interleaved, left first, so this is two frames of 0.25 on the left and -0.5 on the
  // right.
  auto clip = std::make_shared<const AudioClip>("stereo", 2, std::vector<float>{0.25f, -0.5f, 0.25f, -0.5f});
  AudioVoice voice = mixer.CreateVoice({clip});
  voice.Play();
  const std::vector<float> out = MixFrames(mixer, 2);
  EXPECT_FLOAT_EQ(out[0], 0.25f);
  EXPECT_FLOAT_EQ(out[1], -0.5f);
}

// A voice that has a clip but was never played must add nothing, and the mixer still has to fill
// the buffer with zeros.
TEST(Mixer, SilentWithNothingPlaying) {
  Mixer mixer;
  AudioVoice idle = mixer.CreateVoice({Constant(0.5f, 100)});
  for (float v : MixFrames(mixer, 32)) ASSERT_EQ(v, 0.0f);
}

// A master volume outside 0 to 1 is brought to the nearer end: 2 comes to 1 and -1 to 0.
struct VolumeCase {
  float master;
  float scale;  // what it comes to
};
std::ostream& operator<<(std::ostream& o, const VolumeCase& c) { return o << "master " << c.master; }

class MasterVolume : public ::testing::TestWithParam<VolumeCase> {};

TEST_P(MasterVolume, ScalesEveryVoice) {
  Mixer mixer;
  mixer.SetMasterVolume(GetParam().master);
  EXPECT_FLOAT_EQ(mixer.MasterVolume(), GetParam().scale);
  AudioVoice a = mixer.CreateVoice({Constant(0.25f, 100)});
  AudioVoice b = mixer.CreateVoice({Constant(0.5f, 100), 0.5f});
  a.Play();
  b.Play();
  const std::vector<float> out = MixFrames(mixer, 10);
  // Each voice brings 0.25, one as its plain clip and one as 0.5 * 0.5, so the sum is 0.5 before
  // the master volume. Indices 10 and 11 are the two sides of frame 5.
  EXPECT_FLOAT_EQ(out[10], 0.5f * GetParam().scale);
  EXPECT_FLOAT_EQ(out[11], 0.5f * GetParam().scale);
}

INSTANTIATE_TEST_SUITE_P(Levels, MasterVolume,
                         ::testing::Values(VolumeCase{1, 1}, VolumeCase{0.5f, 0.5f}, VolumeCase{0, 0},
                                           VolumeCase{2, 1}, VolumeCase{-1, 0}));

TEST(Mixer, LimitsTheSumToFullScale) {
  Mixer mixer;
  std::vector<AudioVoice> voices;
  // Two clips at 0.4 and two at 0.5 add up to 1.8, well beyond full scale, and must come out as
  // exactly 1.
  for (int i = 0; i < 4; ++i) {
    voices.push_back(mixer.CreateVoice({Constant(i % 2 ? 0.5f : 0.4f, 10)}));
    voices.back().Play();
  }
  const std::vector<float> out = MixFrames(mixer, 1);
  EXPECT_EQ(out[0], 1.0f);
  // The positive voices have to go first, or their 1.8 would outweigh the two one-shots below,
  // which sum to -1.5.
  voices.clear();
  auto low = Constant(-0.75f, 10);
  mixer.PlayOneShot(low);
  mixer.PlayOneShot(low);
  EXPECT_EQ(MixFrames(mixer, 1)[0], -1.0f);
}

TEST(Mixer, VolumeAndPitchChangesApplyWhilePlaying) {
  Mixer mixer;
  AudioVoice voice = mixer.CreateVoice({Ramp(1000)});
  voice.Play();
  // Leaves the read position at sample 100. The new volume applies to the next frame, and the new
  // pitch makes the one after it read sample 102.
  MixFrames(mixer, 100);
  voice.SetVolume(0.5f);
  voice.SetPitch(2);
  const std::vector<float> out = MixFrames(mixer, 2);
  EXPECT_NEAR(out[0], 0.5f * 0.100f, 1e-6);
  EXPECT_NEAR(out[2], 0.5f * 0.102f, 1e-6);
}

struct PitchCase {
  float pitch;
  int clipFrames;
};
std::ostream& operator<<(std::ostream& o, const PitchCase& c) {
  return o << "pitch " << c.pitch << ", " << c.clipFrames << " frames";
}

class MixerPitch : public ::testing::TestWithParam<PitchCase> {};

// Output frame j reads the clip at j * pitch, between samples by linear interpolation,
// and a one-time clip ends once that passes its last frame.
TEST_P(MixerPitch, ReadsTheClipAtItsSpeedAndEndsWhenPastIt) {
  const PitchCase& c = GetParam();
  Mixer mixer;
  AudioVoice voice = mixer.CreateVoice({Ramp(c.clipFrames), 1, c.pitch});
  voice.Play();
  // The number of frames whose position j * pitch is still below the clip's length. For 481 frames
  // at pitch 0.75 that is 641.33, rounded up to 642; the last of them, j = 641, reads at 480.75.
  const int played = int(std::ceil(c.clipFrames / c.pitch));
  const std::vector<float> out = MixFrames(mixer, played + 10);
  for (int j = 0; j < played; ++j) {
    // At position 480.75 of the 481-frame clip the voice is three quarters of the way from the
    // last sample to silence, so a quarter of 480 / 481 is left, about 0.249.
    const double p = j * double(c.pitch);
    // Past the last sample the voice fades towards silence rather than the start.
    const double expected = p <= c.clipFrames - 1 ? p / c.clipFrames
                                                  : (1 - (p - (c.clipFrames - 1))) * (c.clipFrames - 1.0) / c.clipFrames;
    ASSERT_NEAR(out[2 * j], expected, 1e-5) << "frame " << j;
  }
  for (int j = played; j < played + 10; ++j) ASSERT_EQ(out[2 * j], 0.0f) << "frame " << j;
  EXPECT_FALSE(voice.IsPlaying());
}

INSTANTIATE_TEST_SUITE_P(Speeds, MixerPitch,
                         ::testing::Values(PitchCase{1, 480}, PitchCase{2, 480}, PitchCase{0.5f, 480},
                                           PitchCase{1.5f, 480}, PitchCase{0.75f, 481}),
                         [](const auto& info) {
                           // Test names may not hold a dot, so the pitch is given in hundredths:
                           // 0.75 becomes pitch_75. Names must also differ, so two cases with
                           // equal pitch would clash even with different frame counts.
                           return "pitch_" + std::to_string(int(info.param.pitch * 100));
                         });

// The output rate can differ from the rate of the clip. The mixer has to convert between them, so
// that neither the pitch nor the length in seconds depends on the device.
struct ClockCase {
  float pitch;
  int outputRate;
};
std::ostream& operator<<(std::ostream& o, const ClockCase& c) {
  return o << "pitch " << c.pitch << " at " << c.outputRate << " Hz";
}

class VoiceEnd : public ::testing::TestWithParam<ClockCase> {};

// A one-second clip lasts 1 / pitch seconds of output, whether a device pulls frames
// through Mix or the frame clock moves the mixer on with Advance.
TEST_P(VoiceEnd, EndsAfterItsLengthOverPitchByMixOrByAdvance) {
  const ClockCase& c = GetParam();
  const double lasts = 1.0 / c.pitch;
  {
    Mixer mixer(c.outputRate);
    AudioVoice voice = mixer.CreateVoice({Seconds(1), 1, c.pitch});
    voice.Play();
    // Stops 10 ms short of the end, and the next step goes 10 ms past it. Time counts seconds of
    // the clip, not of output: at pitch 2 the clip lasts 0.5 s, and 0.49 s of output puts Time at
    // 0.98.
    mixer.Advance(lasts - 0.01);
    EXPECT_TRUE(voice.IsPlaying());
    EXPECT_NEAR(voice.Time(), (lasts - 0.01) * c.pitch, 1e-6);
    mixer.Advance(0.02);
    EXPECT_FALSE(voice.IsPlaying());
    EXPECT_EQ(voice.Time(), 0);
  }
  {
    Mixer mixer(c.outputRate);
    AudioVoice voice = mixer.CreateVoice({Seconds(1), 1, c.pitch});
    voice.Play();
    // The limit of four seconds is twice the longest case, pitch 0.5, so a voice that fails to end
    // fails the test instead of hanging it. The tolerance below is one block, because the count is
    // in whole blocks.
    const int frames = FramesUntilEnd(mixer, voice, 4 * c.outputRate);
    EXPECT_NEAR(frames, lasts * c.outputRate, 64);
  }
}

INSTANTIATE_TEST_SUITE_P(Clocks, VoiceEnd,
                         ::testing::Values(ClockCase{1, 48000}, ClockCase{2, 48000}, ClockCase{0.5f, 48000},
                                           ClockCase{1, 44100}, ClockCase{2, 44100}),
                         [](const auto& info) {
                           // The rate belongs in the name because pitches 1 and 2 are each run at
                           // two rates, and the pitch alone would give duplicate names.
                           return "pitch_" + std::to_string(int(info.param.pitch * 100)) + "_at_" +
                                  std::to_string(info.param.outputRate);
                         });

TEST(Mixer, AdvanceInSmallStepsMatchesOneBigStep) {
  Mixer mixer;
  AudioVoice voice = mixer.CreateVoice({Seconds(0.5), 1, 1.25f});
  voice.Play();
  // Each step moves the voice 48000 / 60 * 1.25 = 1000 clip frames, so it is at 23000 of 24000
  // after this loop. The next step lands on the clip's length rather than beyond it, so reaching
  // the end has to count as ending.
  for (int i = 0; i < 23; ++i) mixer.Advance(1.0 / 60);
  EXPECT_NEAR(voice.Time(), 23.0 / 60 * 1.25, 1e-6);
  mixer.Advance(1.0 / 60);
  EXPECT_FALSE(voice.IsPlaying());  // 24 frames of 1/60 s is 0.4 s, 0.5 s of clip
}

TEST(Mixer, PlayWhilePlayingRestartsFromTheStart) {
  Mixer mixer;
  AudioVoice voice = mixer.CreateVoice({Seconds(1)});
  voice.Play();
  mixer.Advance(0.6);
  voice.Play();
  EXPECT_TRUE(voice.IsPlaying());
  EXPECT_EQ(voice.Time(), 0);
  mixer.Advance(0.6);  // 1.2 s since the first Play
  EXPECT_TRUE(voice.IsPlaying());
  // 1.01 s after the second Play, just past the clip's own length.
  mixer.Advance(0.41);
  EXPECT_FALSE(voice.IsPlaying());

  // The first voice has ended by now, so the ramp is heard alone. Without the restart its next
  // sample would be 0.5.
  AudioVoice ramp = mixer.CreateVoice({Ramp(1000)});
  ramp.Play();
  MixFrames(mixer, 500);
  ramp.Play();
  EXPECT_EQ(MixFrames(mixer, 1)[0], 0.0f);  // sample 0 of the ramp again
}

TEST(Mixer, StopSilencesTheVoiceAndPlayStartsOver) {
  Mixer mixer;
  AudioVoice voice = mixer.CreateVoice({Ramp(1000)});
  voice.Play();
  MixFrames(mixer, 300);
  // Stop is not a pause: Time goes back to 0, and the next Play starts from sample 0 instead of
  // going on from sample 300, which would read 0.3.
  voice.Stop();
  EXPECT_FALSE(voice.IsPlaying());
  EXPECT_EQ(voice.Time(), 0);
  for (float v : MixFrames(mixer, 16)) ASSERT_EQ(v, 0.0f);
  voice.Play();
  const std::vector<float> out = MixFrames(mixer, 2);
  EXPECT_EQ(out[0], 0.0f);
  EXPECT_NEAR(out[2], 0.001f, 1e-7);
}

TEST(Mixer, LoopingKeepsPlayingAndWrapsToTheStart) {
  Mixer mixer;
  AudioVoice voice = mixer.CreateVoice({Seconds(0.5), 1, 1, true});
  voice.Play();
  // Ten whole passes of 0.5 s and 0.15 s of the eleventh. One step may cross the end many times,
  // so the position has to wrap by the remainder and not by a single subtraction.
  mixer.Advance(5.15);
  EXPECT_TRUE(voice.IsPlaying());
  EXPECT_NEAR(voice.Time(), 0.15, 1e-6);

  // At half speed the frame after the last sample interpolates towards sample 0.
  AudioVoice ramp = mixer.CreateVoice({Ramp(100), 1, 0.5f, true});
  // The looping tone would otherwise add its 0.25 to every frame of the ramp.
  voice.Stop();
  ramp.Play();
  // At half speed one pass takes 200 output frames. Frame 199 reads position 99.5, frame 200 is
  // back at 0, and frame 401 reads 0.5 into the third pass, which is 0.005.
  const std::vector<float> out = MixFrames(mixer, 402);
  EXPECT_NEAR(out[2 * 199], 0.495f, 1e-6);  // halfway from sample 99 (0.99) to sample 0
  EXPECT_NEAR(out[2 * 200], 0.0f, 1e-6);
  EXPECT_NEAR(out[2 * 401], 0.005f, 1e-6);
  EXPECT_TRUE(ramp.IsPlaying());
  // The ramp is at position 1 after 402 frames. With looping off it needs 198 more to reach the
  // end, so 200 are enough.
  ramp.SetLoop(false);
  MixFrames(mixer, 200);
  EXPECT_FALSE(ramp.IsPlaying());
}

TEST(Mixer, ZeroPitchHoldsTheVoice) {
  Mixer mixer;
  // At pitch 0 the position does not move, so even 10 s leave a clip of 0.1 s playing.
  AudioVoice voice = mixer.CreateVoice({Seconds(0.1), 1, 0});
  voice.Play();
  mixer.Advance(10);
  EXPECT_TRUE(voice.IsPlaying());
  voice.SetPitch(-3);  // not played backwards: held
  EXPECT_EQ(voice.Pitch(), 0);
}

TEST(Mixer, ChangingTheClipStopsTheVoice) {
  Mixer mixer;
  AudioVoice voice = mixer.CreateVoice({Seconds(1)});
  voice.Play();
  // Play is needed again after a change of clip. Still playing after 1.5 s then shows that the
  // two-second clip is the one in use.
  voice.SetClip(Seconds(2));
  EXPECT_FALSE(voice.IsPlaying());
  voice.Play();
  mixer.Advance(1.5);
  EXPECT_TRUE(voice.IsPlaying());
}

// Without a clip, or with one of zero frames, Play must leave the voice stopped, and such a voice
// must not count as playing.
TEST(Mixer, NothingToPlayIsNotPlaying) {
  Mixer mixer;
  AudioVoice none = mixer.CreateVoice();
  none.Play();
  EXPECT_FALSE(none.IsPlaying());
  AudioVoice empty = mixer.CreateVoice({Constant(0.5f, 0)});
  empty.Play();
  EXPECT_FALSE(empty.IsPlaying());
  EXPECT_EQ(mixer.PlayingCount(), 0);
}

TEST(Mixer, OneShotsPlayOnceAndEndByThemselves) {
  Mixer mixer;
  auto clip = Seconds(0.2);
  mixer.PlayOneShot(clip);
  // Volume 0.5 and pitch 2, so it lasts 0.1 s instead of 0.2 s. The first frame is 0.25 + 0.125 =
  // 0.375.
  mixer.PlayOneShot(clip, 0.5f, 2);
  EXPECT_EQ(mixer.PlayingCount(), 2);
  const std::vector<float> out = MixFrames(mixer, 1);
  EXPECT_FLOAT_EQ(out[0], 0.25f * 1.5f);
  mixer.Advance(0.11);
  EXPECT_EQ(mixer.PlayingCount(), 1);  // the one at double speed is done
  mixer.Advance(0.1);
  EXPECT_EQ(mixer.PlayingCount(), 0);
  for (int i = 0; i < 100; ++i) mixer.PlayOneShot(clip);  // freed voices are reused
  mixer.Advance(1);
  EXPECT_EQ(mixer.PlayingCount(), 0);
}

TEST(Mixer, AVoicesOneShotsFollowItsVolumeAndStopWithIt) {
  Mixer mixer;
  AudioVoice voice = mixer.CreateVoice({Seconds(1), 0.5f});
  // Three volumes multiply here: the clip's 0.5, the voice's 0.5 and the one-shot's 0.5 give
  // 0.125.
  voice.PlayOneShot(Constant(0.5f, 48000), 0.5f);
  EXPECT_FALSE(voice.IsPlaying());  // only its own clip counts
  EXPECT_EQ(mixer.PlayingCount(), 1);
  EXPECT_FLOAT_EQ(MixFrames(mixer, 1)[0], 0.5f * 0.5f * 0.5f);
  voice.Play();
  voice.PlayOneShot(Seconds(1));
  // The first one-shot, the voice's own clip and the second one-shot. Stop on the voice ends all
  // three.
  EXPECT_EQ(mixer.PlayingCount(), 3);
  voice.Stop();
  EXPECT_EQ(mixer.PlayingCount(), 0);

  voice.PlayOneShot(Seconds(1));
  mixer.PlayOneShot(Seconds(1));  // belongs to no voice
  // Assigning an empty voice lets go of the old one, which takes its one-shot with it. Only the
  // mixer's own one-shot stays.
  voice = AudioVoice();
  EXPECT_EQ(mixer.PlayingCount(), 1);
}

TEST(Mixer, StopAllStopsEverything) {
  Mixer mixer;
  AudioVoice looping = mixer.CreateVoice({Seconds(1), 1, 1, true});
  looping.Play();
  mixer.PlayOneShot(Seconds(1));
  mixer.StopAll();
  EXPECT_EQ(mixer.PlayingCount(), 0);
  EXPECT_FALSE(looping.IsPlaying());
  // StopAll ends the sounds but leaves the voices attached, so a voice can be played again
  // afterwards.
  looping.Play();
  EXPECT_TRUE(looping.IsPlaying());
}

TEST(AudioVoice, DestroyingAVoiceStopsItsSound) {
  Mixer mixer;
  {
    // A looping clip cannot end by itself, so only the destructor can bring the count back to 0.
    AudioVoice voice = mixer.CreateVoice({Seconds(1), 1, 1, true});
    voice.Play();
    EXPECT_EQ(mixer.PlayingCount(), 1);
  }
  EXPECT_EQ(mixer.PlayingCount(), 0);
  for (float v : MixFrames(mixer, 8)) ASSERT_EQ(v, 0.0f);
}

TEST(AudioVoice, MovingKeepsTheSoundAndReplacingStopsTheOldOne) {
  Mixer mixer;
  AudioVoice a = mixer.CreateVoice({Seconds(1)});
  a.Play();
  AudioVoice b = std::move(a);
  EXPECT_TRUE(b.IsPlaying());
  EXPECT_EQ(b.Clip()->Frames(), 48000);
  EXPECT_FALSE(a.IsAttached());  // NOLINT(bugprone-use-after-move): a moved-from voice is detached
  AudioVoice c = mixer.CreateVoice({Seconds(2)});
  c.Play();
  // The sound b held has to stop while the one moved from c goes on, so one is left playing. After
  // 1.5 s the one-second clip would have ended.
  b = std::move(c);
  EXPECT_EQ(mixer.PlayingCount(), 1);
  mixer.Advance(1.5);
  EXPECT_TRUE(b.IsPlaying());  // it is the two-second one
}

TEST(AudioVoice, KeepsItsSettingsWithoutAMixerAndTakesThemAlong) {
  AudioVoice voice;
  // Settings made before there is a mixer are kept in the voice and show up after Attach: 0.25 *
  // 0.5 gives the 0.125 below. Play has nothing to play on yet and does nothing.
  voice.SetClip(Seconds(1));
  voice.SetVolume(0.5f);
  voice.SetPitch(2);
  voice.SetLoop(true);
  voice.Play();
  EXPECT_FALSE(voice.IsPlaying());
  EXPECT_FALSE(voice.IsAttached());

  Mixer mixer;
  voice.Attach(mixer);
  EXPECT_TRUE(voice.IsAttached());
  voice.Play();
  EXPECT_FLOAT_EQ(MixFrames(mixer, 1)[0], 0.125f);
  mixer.Advance(3);
  EXPECT_TRUE(voice.IsPlaying());
  // The frame mixed and 3 s at double speed, six loops of 1 s, leave it two frames in.
  EXPECT_NEAR(voice.Time(), 2.0 / AudioSampleRate, 1e-9);
}

TEST(AudioVoice, OutlivingItsMixerGoesQuiet) {
  // Declared outside the block so that the mixer is destroyed first. The voice must notice that,
  // turn Play into a no-op and still keep its clip and volume.
  AudioVoice voice;
  {
    Mixer mixer;
    voice = mixer.CreateVoice({Seconds(1)});
    voice.Play();
  }
  EXPECT_FALSE(voice.IsAttached());
  EXPECT_FALSE(voice.IsPlaying());
  voice.Play();
  voice.SetVolume(0.25f);
  EXPECT_EQ(voice.Volume(), 0.25f);
  EXPECT_EQ(voice.Clip()->Frames(), 48000);
}

TEST(Mixer, UpdateMovesVoicesOnOnlyWithoutADevice) {
  Mixer mixer;
  EXPECT_TRUE(mixer.IsNullDevice());
  AudioVoice voice = mixer.CreateVoice({Seconds(1)});
  voice.Play();
  mixer.Update(0.5);
  EXPECT_NEAR(voice.Time(), 0.5, 1e-9);
  mixer.SetNullDevice(false);  // the device's callback drives it now
  // Were Update to move the voice here as well, it would run on two clocks at once when a device
  // is pulling frames. The 0.7 s would also take it past its end, and Time would read 0.
  mixer.Update(0.7);
  EXPECT_NEAR(voice.Time(), 0.5, 1e-9);
}

TEST(Mixer, ReportsEachSoundThatStarts) {
  Mixer mixer;
  std::vector<std::string> played;
  mixer.Played().Subscribe([&](const std::string& name) { played.push_back(name); });
  AudioVoice voice = mixer.CreateVoice({Seconds(1, "Charge")});
  // A restart is reported like a first start, so two calls give two entries. One-shots are
  // reported too, whether they come from a voice or from the mixer.
  voice.Play();
  voice.Play();
  voice.PlayOneShot(Seconds(1, "Click"));
  mixer.PlayOneShot(Seconds(1, "Yay"));
  AudioVoice().Play();  // plays nothing, reports nothing
  EXPECT_EQ(played, (std::vector<std::string>{"Charge", "Charge", "Click", "Yay"}));
}

// The audio device pulls frames on its own thread while the game plays and stops
// voices; under a thread sanitizer this shows any state touched without the lock.
TEST(Mixer, MixesOnAnotherThreadWhileTheGameChangesVoices) {
  Mixer mixer;
  auto clip = Seconds(0.01);
  std::atomic<bool> done = false;
  std::atomic<bool> bad = false;
  // Until the join below, the thread uses the mixer and both flags by reference. An ASSERT added
  // before that point would return with the thread still joinable, and its destructor would then
  // end the program.
  std::thread device([&] {
    std::vector<float> out(2 * 256);
    while (!done) {
      mixer.Mix(out.data(), 256);
      // Written as a negated range check so that a NaN, which fails every comparison, also counts
      // as bad.
      for (float v : out) bad = bad || !(v >= -1 && v <= 1);
    }
  });
  std::vector<AudioVoice> voices;
  for (int i = 0; i < 2000; ++i) {
    if (voices.size() < 16) voices.push_back(mixer.CreateVoice({clip, 0.1f, 1, i % 3 == 0}));
    // Taken after the push_back, which may move the elements. The reference holds until the erase
    // at the end of the pass.
    AudioVoice& v = voices[size_t(i) % voices.size()];
    v.Play();
    v.SetPitch(0.5f + float(i % 5) * 0.25f);
    // The different prime periods make stops, one-shots, clip changes and destroyed voices meet in
    // changing combinations. The clip change may replace samples the device thread is reading at
    // that moment.
    if (i % 7 == 0) v.Stop();
    if (i % 11 == 0) mixer.PlayOneShot(clip, 0.1f);
    if (i % 17 == 0) v.SetClip(Seconds(0.02));
    (void)v.IsPlaying();
    if (i % 13 == 0) voices.erase(voices.begin());  // last: it may move `v`
  }
  // Destroys the remaining voices while the device thread is still mixing, so this is part of the
  // test. Only then is the thread told to finish.
  voices.clear();
  done = true;
  device.join();
  EXPECT_FALSE(bad);
}

}  // namespace
}  // namespace cr
