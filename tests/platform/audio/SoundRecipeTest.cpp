// Sound recipes: timing of notes, waveforms and their pitch, sweeps, envelopes, noise,
// levels, note names, and errors that point at the bad value.
#include <gtest/gtest.h>

#include <ostream>

#include <nlohmann/json.hpp>

#include "AudioTestUtil.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioError.h"
#include "platform/audio/SoundRecipe.h"
#include "platform/testing/CaseName.h"

namespace cr {
namespace {

using nlohmann::json;

// Renders small recipes written as inline JSON and measures the samples: level by peak and RMS
// over a time window, pitch by measured frequency, noise by its power near chosen frequencies.
// Windows mostly keep clear of a note's edges, where the envelope is still moving, unless the edge
// is what is being tested. Later tests cover note names on their own and the errors for bad
// recipes, first from JSON in memory and then from files.
std::vector<float> Render(const std::string& recipe) {
  return AudioClip::FromRecipe(json::parse(recipe), "test.sound.json").Samples();
}

TEST(SoundRecipe, LengthRunsToTheEndOfTheLastRelease) {
  // The second note starts when the first is let go (0.2 s), while the first's release
  // still rings; the sound ends after the second note's default 0.02 s release.
  const AudioClip clip = AudioClip::FromRecipe(json::parse(R"({"notes": [
      {"wave": "sine", "freq": 440, "duration": 0.2, "envelope": {"release": 0.1}},
      {"wave": "square", "freq": 220, "duration": 0.3}]})"),
                                               "test.sound.json");
  EXPECT_EQ(clip.Channels(), 1);
  // 0.2 + 0.3 + 0.02 = 0.52 s, which is 24960 frames. The first note's release is over at 0.3 s
  // and does not count.
  EXPECT_EQ(clip.Frames(), int(std::lround(0.52 * 48000)));
  EXPECT_NEAR(clip.Length(), 0.52, 1e-4);
}

TEST(SoundRecipe, NotesStartWhereTheyAreToldOrAfterThePreviousOne) {
  // With a release of 0 each note stops dead, so the gap can be checked for exact zeros. The notes
  // sound from 0 to 0.1, 0.3 to 0.4 and 0.4 to 0.5 s; the third has no start and follows the
  // second.
  const std::vector<float> s = Render(R"({"notes": [
      {"wave": "sine", "freq": 440, "duration": 0.1, "envelope": {"release": 0}},
      {"wave": "sine", "freq": 440, "start": 0.3, "duration": 0.1, "envelope": {"release": 0}},
      {"wave": "sine", "freq": 440, "duration": 0.1, "envelope": {"release": 0}}]})");
  EXPECT_NEAR(s.size(), 0.5 * 48000, 1);
  // The windows begin 20 ms into a note and stop 10 ms before its end, to leave out the rise and
  // fall of the default envelope.
  EXPECT_GT(test::PeakBetween(s, 0.02, 0.09), 0.9);
  EXPECT_EQ(test::PeakBetween(s, 0.1, 0.3), 0.0f);  // the gap before the second note
  EXPECT_GT(test::PeakBetween(s, 0.32, 0.39), 0.9);
  EXPECT_GT(test::PeakBetween(s, 0.42, 0.49), 0.9);  // the third follows the second
}

// The floors sit a little under the RMS of a full-scale wave, which is about 0.71 for a sine, 1
// for a square and 0.58 for a triangle or a saw. The gap leaves room for the envelope's edges.
struct WaveCase {
  const char* wave;
  double minRms;
};
std::ostream& operator<<(std::ostream& o, const WaveCase& c) { return o << c.wave; }

class RecipeWaveform : public ::testing::TestWithParam<WaveCase> {};

TEST_P(RecipeWaveform, SoundsAtTheGivenPitchWithinFullScale) {
  const std::vector<float> s = Render(std::string(R"({"notes": [{"wave": ")") + GetParam().wave +
                                      R"(", "freq": 440, "duration": 0.5}]})");
  EXPECT_NEAR(test::MeasureFrequency(s, 0.05, 0.45), 440, 3);
  EXPECT_GT(test::Rms(s), GetParam().minRms);
  // The window of 0 to 1 s covers the whole sound, which ends after 0.52 s. The extra 0.05 allows
  // a small overshoot beyond full scale.
  EXPECT_LE(test::PeakBetween(s, 0, 1), 1.05f);
}

INSTANTIATE_TEST_SUITE_P(Waves, RecipeWaveform,
                         ::testing::Values(WaveCase{"sine", 0.6}, WaveCase{"square", 0.9}, WaveCase{"triangle", 0.5},
                                           WaveCase{"saw", 0.5}),
                         [](const auto& info) { return std::string(info.param.wave); });

TEST(SoundRecipe, NoteNamesAndHertzGiveTheSameSound) {
  // Compared sample for sample, so A4 has to come out as exactly 440 Hz; the smallest difference
  // in pitch would show up in the later samples.
  EXPECT_EQ(Render(R"({"notes": [{"wave": "triangle", "note": "A4", "duration": 0.1}]})"),
            Render(R"({"notes": [{"wave": "triangle", "freq": 440, "duration": 0.1}]})"));
  EXPECT_NEAR(test::MeasureFrequency(Render(R"({"notes": [{"wave": "sine", "note": "C5", "duration": 0.5}]})"), 0.05,
                                     0.45),
              523.25, 3);
}

// The keys are a piece of JSON pasted into the note. The start and end frequencies are averages
// over a 60 ms window, not the sweep's end points: the linear sweep from 200 to 800 Hz passes 200
// + 600 * 0.03 = 218 Hz in the middle of its first window and 782 Hz in that of its last.
struct SweepCase {
  const char* label;
  const char* keys;
  double startHz, middleHz, endHz;
};
std::ostream& operator<<(std::ostream& o, const SweepCase& c) { return o << c.keys; }

class RecipeSweep : public ::testing::TestWithParam<SweepCase> {};

// An exponential sweep passes the geometric middle halfway, a linear one the arithmetic.
TEST_P(RecipeSweep, FollowsItsCurve) {
  const SweepCase& c = GetParam();
  // The note lasts one second, so a time in seconds is also the fraction of the sweep. Halfway,
  // 200 to 800 Hz gives sqrt(200 * 800) = 400 on the exponential curve and 500 on the linear one.
  const std::vector<float> s = Render(std::string(R"({"notes": [{"wave": "sine", "duration": 1, )") + c.keys + "}]}");
  EXPECT_NEAR(test::MeasureFrequency(s, 0.0, 0.06), c.startHz, c.startHz * 0.1);
  EXPECT_NEAR(test::MeasureFrequency(s, 0.47, 0.53), c.middleHz, c.middleHz * 0.05);
  EXPECT_NEAR(test::MeasureFrequency(s, 0.94, 1.0), c.endHz, c.endHz * 0.1);
}

INSTANTIATE_TEST_SUITE_P(
    Curves, RecipeSweep,
    ::testing::Values(SweepCase{"exp_up", R"("freq": 200, "toFreq": 800)", 212, 400, 770},
                      SweepCase{"exp_down", R"("freq": 800, "toFreq": 200)", 770, 400, 212},
                      SweepCase{"linear_up", R"("freq": 200, "toFreq": 800, "sweep": "linear")", 218, 500, 782},
                      SweepCase{"notes", R"("note": "A3", "toNote": "A5")", 232, 440, 840}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(SoundRecipe, VibratoWobblesThePitch) {
  // Measures the pitch in windows of 25 ms and returns the highest less the lowest. At 4 wobbles a
  // second one wobble spans ten windows, so some of them fall close to both extremes.
  auto spread = [](const std::vector<float>& s) {
    // Starting values that the first window is bound to replace.
    double lo = 1e9, hi = 0;
    for (double t = 0.05; t + 0.025 < 0.95; t += 0.025) {
      const double f = test::MeasureFrequency(s, t, t + 0.025);
      lo = std::min(lo, f);
      hi = std::max(hi, f);
    }
    return hi - lo;
  };
  const double steady = spread(Render(R"({"notes": [{"wave": "sine", "freq": 1000, "duration": 1}]})"));
  const double wobbly = spread(
      Render(R"({"notes": [{"wave": "sine", "freq": 1000, "duration": 1, "vibrato": {"rate": 4, "depth": 2}}]})"));
  // One cycle more or less in 25 ms is 40 Hz, so a steady tone may still show a small spread. Two
  // semitones either way of 1000 Hz reach about 891 and 1122, a spread of some 230 Hz, well above
  // the 150 asked for.
  EXPECT_LT(steady, 50);
  EXPECT_GT(wobbly, 150);  // two semitones each way is about +-12%
}

TEST(SoundRecipe, EnvelopeShapesTheLevel) {
  // The level climbs to 1 by 0.1 s, falls to 0.5 by 0.2 s, holds until the note is let go at 0.4 s
  // and reaches 0 at 0.6 s. The release is added after the duration. At 1000 Hz a cycle takes 1
  // ms, so even the narrow windows below hold about a full cycle, and their peak is the envelope's
  // level.
  const std::vector<float> s = Render(R"({"notes": [{"wave": "sine", "freq": 1000, "duration": 0.4,
      "envelope": {"attack": 0.1, "decay": 0.1, "sustain": 0.5, "release": 0.2}}]})");
  EXPECT_LT(test::PeakBetween(s, 0, 0.001), 0.02);       // no click at the start
  EXPECT_NEAR(test::PeakBetween(s, 0.0495, 0.0505), 0.5, 0.02);   // halfway up the attack
  EXPECT_NEAR(test::PeakBetween(s, 0.095, 0.105), 1.0, 0.03);  // top of the attack
  EXPECT_NEAR(test::PeakBetween(s, 0.25, 0.35), 0.5, 0.02);    // sustain
  EXPECT_NEAR(test::PeakBetween(s, 0.4995, 0.5005), 0.25, 0.02);  // halfway through the release
  EXPECT_LT(test::PeakBetween(s, 0.599, 0.6), 0.01);            // and down to silence
}

// Let go during its attack, a note releases from the level it reached, not from full.
TEST(SoundRecipe, ReleaseStartsFromTheLevelReached) {
  const std::vector<float> s = Render(R"({"notes": [{"wave": "sine", "freq": 1000, "duration": 0.1,
      "envelope": {"attack": 0.2, "release": 0.1}}]})");
  // Let go at 0.1 s of a 0.2 s attack, the note has reached 0.5. A release from full level would
  // jump towards 1 right here, which the next check would catch.
  EXPECT_NEAR(test::PeakBetween(s, 0.095, 0.105), 0.5, 0.03);
  EXPECT_LT(test::PeakBetween(s, 0.1, 0.2), 0.52);
}

TEST(SoundRecipe, PeakScalesTheLoudestSampleToIt) {
  // Both notes have the same pitch and start, so they are in phase and their 0.3 volumes add up to
  // 0.6. The second needs its start of 0, or it would follow the first. The braces are left off so
  // that a peak can be put in front.
  const std::string notes = R"("notes": [{"wave": "sine", "freq": 440, "duration": 0.2, "volume": 0.3},
                                        {"wave": "sine", "freq": 440, "start": 0, "duration": 0.2, "volume": 0.3}])";
  EXPECT_NEAR(test::PeakBetween(Render("{" + notes + "}"), 0, 1), 0.6, 0.01);  // overlapping notes add up
  // The summed peak of 0.6 is scaled down to 0.5, which shows that the scaling works on the
  // finished mix and not on each note.
  EXPECT_FLOAT_EQ(test::PeakBetween(Render(R"({"peak": 0.5, )" + notes + "}"), 0, 1), 0.5f);
}

TEST(SoundRecipe, NoiseRepeatsForItsSeedAndIsBandPassedAroundItsFrequency) {
  const char* white = R"({"notes": [{"wave": "noise", "duration": 0.5, "seed": 4}]})";
  EXPECT_EQ(Render(white), Render(white));
  // Another seed has to give other samples, or the equality above would prove nothing about the
  // seed.
  EXPECT_NE(Render(white), Render(R"({"notes": [{"wave": "noise", "duration": 0.5, "seed": 5}]})"));
  EXPECT_GT(test::Rms(Render(white)), 0.3);
  const std::vector<float> w = Render(white);
  // White noise has about equal power at all frequencies, but a single random run scatters, hence
  // a ratio anywhere from 0.5 to 1.5.
  EXPECT_NEAR(test::BandPower(w, 1000) / test::BandPower(w, 5000), 1, 0.5);  // flat
  const std::vector<float> band = Render(R"({"notes": [{"wave": "noise", "freq": 1000, "q": 5, "duration": 0.5}]})");
  // The filtered noise is compared both above and below its centre, since a plain low-pass or
  // high-pass filter would meet only one of the two.
  EXPECT_GT(test::BandPower(band, 1000), 50 * test::BandPower(band, 5000));
  EXPECT_GT(test::BandPower(band, 1000), 50 * test::BandPower(band, 200));
  // Guards against a filter that leaves next to nothing, where the ratios above could still hold.
  EXPECT_GT(test::Rms(band), 0.02);
}

TEST(SoundRecipe, NameComesFromTheRecipeOrTheFile) {
  const json notes = json::parse(R"([{"wave": "sine", "freq": 440, "duration": 0.1}])");
  EXPECT_EQ(AudioClip::FromRecipe(json{{"name", "Zap"}, {"notes", notes}}, "sounds/zap.sound.json").Name(), "Zap");
  // Without a name in the recipe, the folder and everything from ".sound.json" on are dropped from
  // the file's name. The name given in the recipe wins over it in the case above.
  EXPECT_EQ(AudioClip::FromRecipe(json{{"notes", notes}}, "sounds/zap.sound.json").Name(), "zap");
}

struct NoteCase {
  const char* name;
  const char* note;
  double hz;  // 0: not a note name
};

class NoteFrequencies : public ::testing::TestWithParam<NoteCase> {};

TEST_P(NoteFrequencies, ReadNoteNames) {
  const NoteCase& c = GetParam();
  // A frequency of 0 marks text that must be refused, so those cases expect an empty optional. In
  // the other branch value_or(0) turns a name wrongly refused into an ordinary mismatch.
  if (c.hz == 0)
    EXPECT_FALSE(NoteFrequency(c.note).has_value());
  else
    EXPECT_NEAR(NoteFrequency(c.note).value_or(0), c.hz, 0.01);
}

// Frequencies follow equal temperament from A4 = 440 Hz: C4 is nine semitones lower, 440 *
// 2^(-9/12) = 261.63. The octave number changes at C, so B3 lies just below C4, and C sharp and D
// flat are the same pitch. Octave minus 1 is valid, so a minus sign has to be read, but only one.
INSTANTIATE_TEST_SUITE_P(
    Notes, NoteFrequencies,
    ::testing::Values(NoteCase{"A4", "A4", 440}, NoteCase{"A3", "A3", 220}, NoteCase{"A5", "A5", 880},
                      NoteCase{"C4", "C4", 261.6256}, NoteCase{"C sharp 4", "C#4", 277.1826},
                      NoteCase{"D flat 4", "Db4", 277.1826}, NoteCase{"B3", "B3", 246.9417},
                      NoteCase{"B flat 3", "Bb3", 233.0819}, NoteCase{"C of octave minus 1", "C-1", 8.1758},
                      NoteCase{"G9", "G9", 12543.85}, NoteCase{"empty", "", 0}, NoteCase{"no octave", "A", 0},
                      NoteCase{"H is no note", "H4", 0}, NoteCase{"lower case", "a4", 0},
                      NoteCase{"sharp without octave", "A#", 0}, NoteCase{"octave 10", "A10", 0},
                      NoteCase{"trailing letter", "A4x", 0}, NoteCase{"sharp alone", "#4", 0},
                      NoteCase{"two minus signs", "C--1", 0}),
    test::NameOfCase());

// The message may be just the beginning of the real one: cases such as "ends at" leave the rest
// open.
struct BadRecipe {
  const char* name;
  const char* recipe;
  const char* message;  // after "bad.sound.json: "
};

class BadRecipes : public ::testing::TestWithParam<BadRecipe> {};

TEST_P(BadRecipes, NameTheFileAndTheirPath) {
  try {
    AudioClip::FromRecipe(json::parse(GetParam().recipe), "bad.sound.json");
    // Reached only when nothing was thrown. The failure is recorded without an exception, so it
    // does not end up in the handler.
    ADD_FAILURE() << "accepted a bad recipe";
  } catch (const AudioError& e) {
    const std::string expected = std::string("bad.sound.json: ") + GetParam().message;
    // Cuts the real text to the length of the expected one and so compares beginnings. A shorter
    // text is taken whole and then differs.
    EXPECT_EQ(std::string(e.what()).substr(0, expected.size()), expected);
  }
}

// Paths count notes from 0, so /notes/1 is the second note. A missing key is reported at the
// object that lacks it, while a bad value or an unknown key is reported at its own path. Where the
// fault is in a later note, the first one is valid, which shows that the index is right. The sweep
// case uses noise, which may go without a frequency, so that the missing start is the only fault.
// In the last case 9 and 2 are fine by themselves, but the note would end at 11 s.
INSTANTIATE_TEST_SUITE_P(Recipes, BadRecipes,
                         ::testing::Values(
      BadRecipe{"not an object", R"([1, 2])", "top level: must be an object, got [1,2]"},
      BadRecipe{"no notes", R"({"name": "X"})", "top level: needs \"notes\", a list of notes"},
      BadRecipe{"empty notes", R"({"notes": []})", "/notes: must be a list of at least one note, got []"},
      BadRecipe{"unknown key", R"({"notes": [{"wave": "sine", "freq": 440, "duration": 0.1}], "peek": 0.5})", "/peek: unknown key"},
      BadRecipe{"peak above 1", R"({"peak": 2, "notes": [{"wave": "sine", "freq": 440, "duration": 0.1}]})", "/peak: must be in (0, 1], got 2"},
      BadRecipe{"empty name", R"({"name": "", "notes": [{"wave": "sine", "freq": 440, "duration": 0.1}]})", "/name: must not be empty"},
      BadRecipe{"note not an object", R"({"notes": [{"wave": "sine", "freq": 440, "duration": 0.1}, 7]})", "/notes/1: must be an object, got 7"},
      BadRecipe{"note without wave", R"({"notes": [{"freq": 440, "duration": 0.1}]})", "/notes/0: needs \"wave\""},
      BadRecipe{"unknown waveform", R"({"notes": [{"wave": "sinus", "freq": 440, "duration": 0.1}]})",
       "/notes/0/wave: \"sinus\" is not a waveform (sine, square, triangle, saw, noise)"},
      BadRecipe{"waveform not a string", R"({"notes": [{"wave": 3, "freq": 440, "duration": 0.1}]})", "/notes/0/wave: must be a string, got 3"},
      BadRecipe{"note without duration", R"({"notes": [{"wave": "sine", "freq": 440}]})", "/notes/0: needs \"duration\""},
      BadRecipe{"zero duration", R"({"notes": [{"wave": "sine", "freq": 440, "duration": 0}]})", "/notes/0/duration: must be in (0, 10], got 0"},
      BadRecipe{"duration not a number", R"({"notes": [{"wave": "sine", "freq": 440, "duration": "long"}]})",
       "/notes/0/duration: must be a number in (0, 10], got \"long\""},
      BadRecipe{"note without frequency", R"({"notes": [{"wave": "sine", "duration": 0.1}]})", "/notes/0: needs \"freq\" (Hz) or \"note\""},
      BadRecipe{"frequency too low", R"({"notes": [{"wave": "sine", "freq": 5, "duration": 0.1}]})", "/notes/0/freq: must be in [20, 20000], got 5"},
      BadRecipe{"frequency and note", R"({"notes": [{"wave": "sine", "freq": 440, "note": "A4", "duration": 0.1}]})",
       "/notes/0: give \"freq\" or \"note\", not both"},
      BadRecipe{"unknown note name", R"({"notes": [{"wave": "sine", "note": "H2", "duration": 0.1}]})", "/notes/0/note: \"H2\" is not a note name"},
      BadRecipe{"sweep end without start", R"({"notes": [{"wave": "noise", "toFreq": 900, "duration": 0.1}]})", "/notes/0: a sweep end needs a start"},
      BadRecipe{"unknown sweep", R"({"notes": [{"wave": "sine", "freq": 440, "duration": 0.1, "sweep": "log"}]})",
       "/notes/0/sweep: \"log\" is not a sweep (exp, linear)"},
      BadRecipe{"volume above 1", R"({"notes": [{"wave": "sine", "freq": 440, "duration": 0.1, "volume": 1.5}]})", "/notes/0/volume: must be in"},
      BadRecipe{"negative sustain", R"({"notes": [{"wave": "sine", "freq": 440, "duration": 0.1}, {"wave": "sine", "freq": 440, "duration": 0.1, "envelope": {"sustain": -1}}]})",
       "/notes/1/envelope/sustain: must be in [0, 1], got -1"},
      BadRecipe{"unknown envelope key", R"({"notes": [{"wave": "sine", "freq": 440, "duration": 0.1, "envelope": {"atack": 0.1}}]})",
       "/notes/0/envelope/atack: unknown key (known: attack, decay, sustain, release)"},
      BadRecipe{"envelope not an object", R"({"notes": [{"wave": "sine", "freq": 440, "duration": 0.1, "envelope": 0.1}]})",
       "/notes/0/envelope: must be an object, got 0.1"},
      BadRecipe{"vibrato too fast", R"({"notes": [{"wave": "sine", "freq": 440, "duration": 0.1, "vibrato": {"rate": 100}}]})",
       "/notes/0/vibrato/rate: must be in [0, 50], got 100"},
      BadRecipe{"seed not whole", R"({"notes": [{"wave": "noise", "duration": 0.1, "seed": 1.5}]})", "/notes/0/seed: must be a whole number >= 0"},
      BadRecipe{"note past the end", R"({"notes": [{"wave": "sine", "freq": 440, "start": 9, "duration": 2}]})", "/notes/0: ends at"}),
                         test::NameOfCase());

TEST(SoundRecipe, LoadingNamesTheFileOfUnreadableRecipes) {
  test::ScratchDir dir;
  // The list is never closed, so the text fails as JSON before any rule for recipes applies. The
  // error still has to carry the file, with the cause kept apart in Problem.
  const std::string broken = dir.Write("broken.sound.json", std::string(R"({"notes": [)"));
  try {
    AudioClip::LoadRecipe(broken);
    FAIL() << "loaded broken JSON";
  } catch (const AudioError& e) {
    EXPECT_EQ(e.File(), broken);
    EXPECT_NE(e.Problem().find("not valid JSON"), std::string::npos) << e.what();
  }
  const std::string bad = dir.Write("bad.sound.json", std::string(R"({"notes": [{"wave": "sine", "duration": 1}]})"));
  try {
    AudioClip::LoadRecipe(bad);
    FAIL() << "loaded a bad recipe";
  } catch (const AudioError& e) {
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the message begins with the file and the path of the note.
    EXPECT_EQ(std::string(e.what()).rfind(bad + ": /notes/0: needs \"freq\"", 0), 0u) << e.what();
  }
  // A file that does not exist has to give the same type of error as a bad one, so that callers
  // need a single handler.
  EXPECT_THROW(AudioClip::LoadRecipe(dir.Path() + "/absent.sound.json"), AudioError);
}

}  // namespace
}  // namespace cr
