// Loading WAV files: every supported encoding, chunk handling, resampling to 48 kHz, and
// a clear error for each kind of broken file.
#include <gtest/gtest.h>

#include <ostream>

#include "AudioTestUtil.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioError.h"

namespace cr {
namespace {

using test::WavFormat;

// One row of the encoding table. The label serves three times: as the test's name, as the file's
// stem and as the clip name expected back. It must therefore be unique and hold just letters,
// digits and underscores, which is what GoogleTest accepts in a parameter name.
struct EncodingCase {
  const char* label;
  WavFormat format;
  // For 24-bit PCM the rows allow more than a step: 1e-6, where a step is 1/8388608, about 1.2e-7.
  double tolerance;  // one step of the encoding
};
// GoogleTest prints a failing case through this operator; without it the report would show the
// struct's raw bytes.
std::ostream& operator<<(std::ostream& o, const EncodingCase& c) { return o << c.label; }

class WavEncoding : public ::testing::TestWithParam<EncodingCase> {};

// Values chosen to be exact in every encoding, with the left and right channels apart so
// a swapped or shifted channel shows.
TEST_P(WavEncoding, DecodesSamplesOfEachChannel) {
  const EncodingCase& c = GetParam();
  // Multiples of 1/8 fall on whole steps even in 8 bits: -0.125 is 16 steps of 1/128, and its
  // right-channel partner 0.0625 is 8. Full scale appears as -1, since integer samples cannot
  // reach +1.
  const std::vector<double> left = {0, 0.5, -0.5, -1, 0.25, 0.75, -0.125};
  std::vector<double> samples;
  for (size_t i = 0; i < left.size(); ++i) {
    samples.push_back(left[i]);
    // Samples are interleaved, left then right. Negating and halving makes the two differ wherever
    // left is not 0: 0.5 pairs with -0.25, and -1 with 0.5.
    if (c.format.channels == 2) samples.push_back(-left[i] * 0.5);
  }
  test::ScratchDir dir;
  const std::string path = dir.Write(std::string(c.label) + ".wav", test::MakeWav(c.format, samples));

  const AudioClip clip = AudioClip::LoadWav(path);
  EXPECT_EQ(clip.Name(), c.label);
  // These two checks are fatal because the loop below relies on them: too many frames would index
  // past the end of left, and a missing channel would be asked for its samples.
  ASSERT_EQ(clip.Channels(), c.format.channels);
  ASSERT_EQ(clip.Frames(), int(left.size()));
  for (int f = 0; f < clip.Frames(); ++f) {
    EXPECT_NEAR(clip.Sample(f, 0), left[size_t(f)], c.tolerance) << "frame " << f;
    if (c.format.channels == 2) {
      EXPECT_NEAR(clip.Sample(f, 1), -left[size_t(f)] * 0.5, c.tolerance) << "frame " << f;
    }
  }
}

// The format's first number is the WAV encoding tag, 1 for integer PCM and 3 for float; then come
// channels, rate and bits. The last field selects the extensible header, so those rows repeat an
// encoding under another fmt layout.
INSTANTIATE_TEST_SUITE_P(
    Formats, WavEncoding,
    ::testing::Values(EncodingCase{"pcm8_mono", {1, 1, 48000, 8, false}, 1.0 / 128},
                      EncodingCase{"pcm8_stereo", {1, 2, 48000, 8, false}, 1.0 / 128},
                      EncodingCase{"pcm16_mono", {1, 1, 48000, 16, false}, 1.0 / 32768},
                      EncodingCase{"pcm16_stereo", {1, 2, 48000, 16, false}, 1.0 / 32768},
                      EncodingCase{"pcm24_stereo", {1, 2, 48000, 24, false}, 1e-6},
                      EncodingCase{"pcm32_mono", {1, 1, 48000, 32, false}, 1e-7},
                      EncodingCase{"float32_stereo", {3, 2, 48000, 32, false}, 1e-7},
                      EncodingCase{"float64_mono", {3, 1, 48000, 64, false}, 1e-7},
                      EncodingCase{"extensible_pcm24", {1, 2, 48000, 24, true}, 1e-6},
                      EncodingCase{"extensible_float", {3, 1, 48000, 32, true}, 1e-7}),
    [](const auto& info) { return std::string(info.param.label); });

// With its 8-byte header and pad byte, the 3-byte LIST chunk takes 12 bytes; advancing by 11 would
// land on the pad. One odd chunk precedes fmt and the other sits between fmt and data, so both
// searches have to step over one.
TEST(WavLoad, SkipsOtherChunksIncludingOddSizedOnes) {
  const WavFormat f;
  const std::vector<double> samples = {0.5, -0.25, 0.125};
  // An odd-sized chunk is followed by a pad byte; misreading it would misplace "data".
  const auto wav = test::Riff({test::Chunk("LIST", {'a', 'b', 'c'}), test::FmtChunk(f),
                               test::Chunk("junk", {1, 2, 3, 4, 5}), test::Chunk("data", test::EncodeSamples(f, samples))});
  test::ScratchDir dir;
  const AudioClip clip = AudioClip::LoadWav(dir.Write("chunks.wav", wav));
  ASSERT_EQ(clip.Frames(), 3);
  EXPECT_NEAR(clip.Sample(0, 0), 0.5, 1e-4);
  EXPECT_NEAR(clip.Sample(2, 0), 0.125, 1e-4);
}

TEST(WavLoad, DropsATrailingPartialFrame) {
  const WavFormat f{1, 2, 48000, 16, false};
  // Two stereo frames of 4 bytes each. With the 2 bytes added below the chunk holds 10, and 10 / 4
  // leaves 2 whole frames; the rest is dropped without an error.
  auto data = test::EncodeSamples(f, {0.5, -0.5, 0.25, -0.25});
  data.push_back(0);
  data.push_back(0);  // half a stereo frame
  test::ScratchDir dir;
  const AudioClip clip = AudioClip::LoadWav(dir.Write("partial.wav", test::Riff({test::FmtChunk(f), test::Chunk("data", data)})));
  EXPECT_EQ(clip.Frames(), 2);
}

// The rate is the source file's, and also becomes the test's name, so each row needs a different
// one.
struct RateCase {
  int rate;
  double seconds;
};
std::ostream& operator<<(std::ostream& o, const RateCase& c) { return o << c.rate << " Hz"; }

class WavResample : public ::testing::TestWithParam<RateCase> {};

// A recording at another rate keeps its length, pitch and level once brought to 48 kHz.
TEST_P(WavResample, KeepsLengthPitchAndLevel) {
  const RateCase& c = GetParam();
  test::ScratchDir dir;
  const WavFormat f{3, 1, c.rate, 32, false};
  const AudioClip clip = AudioClip::LoadWav(dir.Write("tone.wav", test::MakeWav(f, test::Sine(441, 0.5, c.rate, c.seconds))));
  // The frame count follows from the duration, not the source rate: 0.5 s gives 24000 frames from
  // 8000 Hz and from 96000 Hz alike.
  EXPECT_EQ(clip.Frames(), int(std::lround(c.seconds * 48000)));
  EXPECT_NEAR(clip.Length(), c.seconds, 1.0 / 48000);
  const std::vector<float>& s = clip.Samples();
  // Measuring from 0.05 s to 0.05 s before the end keeps whatever resampling does at the clip's
  // edges out of the result.
  EXPECT_NEAR(test::MeasureFrequency(s, 0.05, c.seconds - 0.05), 441, 3);
  EXPECT_NEAR(test::PeakBetween(s, 0.05, c.seconds - 0.05), 0.5, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Rates, WavResample,
                         ::testing::Values(RateCase{8000, 0.5}, RateCase{22050, 0.5}, RateCase{44100, 1.0},
                                           RateCase{96000, 0.5}),
                         [](const auto& info) { return std::to_string(info.param.rate); });

// A 30 kHz tone cannot exist at 48 kHz: a resampler that only picks samples folds it
// down to an audible 18 kHz whine instead of removing it.
TEST(WavLoad, DownsamplingRemovesWhatTheNewRateCannotHold) {
  test::ScratchDir dir;
  const WavFormat f{3, 1, 96000, 32, false};
  const AudioClip clip = AudioClip::LoadWav(dir.Write("high.wav", test::MakeWav(f, test::Sine(30000, 0.5, 96000, 0.2))));
  // The limit is 2% of the tone's 0.5 amplitude; 0.02 s is left out at each end of the 0.2 s clip.
  EXPECT_LT(test::PeakBetween(clip.Samples(), 0.02, 0.18), 0.01);
}

// Constant levels should come through resampling unchanged, so any drift points to mixing:
// averaging the channels, for example, would give 0.1 in both. The sample checked is halfway
// through, away from the edges.
TEST(WavLoad, StereoChannelsStaySeparateThroughResampling) {
  std::vector<double> samples;
  for (int i = 0; i < 22050 / 5; ++i) {
    samples.push_back(0.4);
    samples.push_back(-0.2);
  }
  test::ScratchDir dir;
  const AudioClip clip =
      AudioClip::LoadWav(dir.Write("dc.wav", test::MakeWav(WavFormat{1, 2, 22050, 16, false}, samples)));
  ASSERT_EQ(clip.Channels(), 2);
  const int mid = clip.Frames() / 2;
  EXPECT_NEAR(clip.Sample(mid, 0), 0.4, 1e-3);
  EXPECT_NEAR(clip.Sample(mid, 1), -0.2, 1e-3);
}

// The problem text is matched as a part of the error's Problem(), so it need not be the whole
// message.
struct BrokenCase {
  const char* label;
  std::vector<unsigned char> bytes;
  const char* problem;
};

// Takes the bytes by value, so the caller's good file stays intact for the next case. The index
// must lie inside the file.
std::vector<unsigned char> WithByte(std::vector<unsigned char> b, size_t at, unsigned char v) {
  b[at] = v;
  return b;
}

std::vector<BrokenCase> BrokenFiles() {
  const WavFormat pcm;
  const auto good = test::MakeWav(pcm, {0.1, 0.2, 0.3, 0.4});
  auto truncated = good;
  // The header still promises 4 samples of 2 bytes, 8 in all, but 5 are left.
  truncated.resize(truncated.size() - 3);
  // Ends just before the bits-per-sample field, 2 bytes short of the 16 a fmt chunk needs.
  std::vector<unsigned char> shortFmt = {1, 0, 1, 0, 0x80, 0xBB, 0, 0, 0, 0x77, 1, 0, 2, 0};
  // That is 12 bytes of RIFF header plus 8 of chunk header. The encoding tag comes first, and
  // block align lies 12 bytes further on.
  const size_t fmtAt = 20;  // fields of the fmt chunk start here in a plain file
  // The pcm12 and float16 files carry no samples, so the format alone must be enough to refuse
  // them. Frames in the nan message count from 0.
  return {
      {"empty", {}, "too short to be a WAV file"},
      {"not_riff", WithByte(good, 0, 'X'), "not a WAV file (no RIFF header)"},
      {"not_wave", WithByte(good, 8, 'X'), "RIFF file is not WAVE"},
      {"no_fmt", test::Riff({test::Chunk("LIST", {1, 2})}), "no fmt chunk"},
      {"data_first", test::Riff({test::Chunk("data", {0, 0}), test::FmtChunk(pcm)}),
       "data chunk comes before the fmt chunk"},
      {"no_data", test::Riff({test::FmtChunk(pcm)}), "no data chunk"},
      {"truncated", truncated, "truncated: data chunk says 8 bytes, file has 5"},
      {"short_fmt", test::Riff({test::Chunk("fmt ", shortFmt)}), "fmt chunk is 14 bytes, needs at least 16"},
      {"adpcm", WithByte(good, fmtAt, 2), "unsupported encoding MS ADPCM"},
      {"three_channels", test::MakeWav(WavFormat{1, 3, 48000, 16, false}, {0, 0, 0}),
       "3 channels; only mono and stereo are supported"},
      {"pcm12", test::MakeWav(WavFormat{1, 1, 48000, 12, false}, {}), "12-bit PCM samples are not supported"},
      {"float16", test::MakeWav(WavFormat{3, 1, 48000, 16, false}, {}), "16-bit float samples are not supported"},
      {"rate_zero", test::MakeWav(WavFormat{1, 1, 0, 16, false}, {0}), "sample rate 0 Hz is out of range"},
      {"block_align", WithByte(good, fmtAt + 12, 4), "block align 4 does not match 1 channels of 16 bits"},
      {"nan", test::MakeWav(WavFormat{3, 1, 48000, 32, false}, {0, 0, std::nan("")}),
       "float sample at frame 2 is not a finite number"},
  };
}

TEST(WavLoad, BrokenFilesNameTheFileAndTheProblem) {
  test::ScratchDir dir;
  for (const BrokenCase& c : BrokenFiles()) {
    SCOPED_TRACE(c.label);
    const std::string path = dir.Write(std::string(c.label) + ".wav", c.bytes);
    try {
      AudioClip::LoadWav(path);
      // Reached when nothing was thrown. It records the failure without returning, so the
      // remaining cases still run.
      ADD_FAILURE() << "loaded a broken file";
    } catch (const AudioError& e) {
      EXPECT_EQ(e.File(), path);
      // Searching backwards from position 0 can match only at the very start, which makes this a
      // "begins with" test.
      EXPECT_EQ(std::string(e.what()).rfind(path + ": ", 0), 0u) << e.what();
      EXPECT_NE(e.Problem().find(c.problem), std::string::npos) << e.what();
    }
  }
}

TEST(WavLoad, MissingFileIsAnError) {
  test::ScratchDir dir;
  const std::string path = dir.Path() + "/absent.wav";
  try {
    AudioClip::LoadWav(path);
    FAIL() << "loaded a missing file";
  } catch (const AudioError& e) {
    // Compares the whole message, including the system's own wording for a missing file.
    EXPECT_EQ(std::string(e.what()), path + ": cannot open file: No such file or directory");
  }
}

TEST(AudioClipLoad, PicksTheLoaderByExtension) {
  test::ScratchDir dir;
  // The upper-case extension must still select the WAV loader.
  EXPECT_EQ(AudioClip::Load(dir.Write("beep.WAV", test::MakeWav(WavFormat{}, {0.5, 0.5}))).Frames(), 2);
  const std::string recipe = R"({"name": "Blip", "notes": [{"wave": "sine", "freq": 440, "duration": 0.1}]})";
  // The name comes from the recipe's "Blip", not from the lower-case file name.
  EXPECT_EQ(AudioClip::Load(dir.Write("blip.sound.json", recipe)).Name(), "Blip");
  EXPECT_THROW(AudioClip::Load(dir.Write("blip.ogg", std::string("OggS"))), AudioError);
}

TEST(AudioClip, RefusesChannelCountsOtherThanMonoAndStereo) {
  // Nine samples would make 3 whole frames of 3 channels, so the channel count itself is refused.
  // In the next line the count is fine, but 3 samples leave half a stereo frame.
  EXPECT_THROW(AudioClip("x", 3, std::vector<float>(9)), AudioError);
  EXPECT_THROW(AudioClip("x", 2, std::vector<float>(3)), AudioError);
}

}  // namespace
}  // namespace cr
