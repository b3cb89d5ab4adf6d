// Sound recipes: short synthesised sounds authored as JSON (assets/sounds/*.sound.json),
// a list of notes with a waveform, a frequency sweep, an ADSR envelope and vibrato.
//
//   { "name": "Charge", "peak": 0.5,
//     "notes": [ { "wave": "square", "freq": 220, "toFreq": 880, "duration": 0.4,
//                  "envelope": { "attack": 0.01, "decay": 0.1, "sustain": 0.7, "release": 0.1 },
//                  "vibrato": { "rate": 8, "depth": 0.3 } } ] }
//
// Note keys: wave (sine, square, triangle, saw, noise), freq or note ("C5", "F#4", "Bb3"),
// toFreq or toNote (sweep end, reached at the end of `duration`), sweep ("exp", the
// default, or "linear"), duration (seconds the note is held; the release follows), start
// (seconds; by default the note starts when the previous one is let go), volume (0..1),
// duty (square pulse width), envelope, vibrato (rate in Hz, depth in semitones), q and
// seed (noise). A noise note with a frequency is band-passed around it, which makes
// swishes. "peak" scales the rendered sound so its loudest sample has that level.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace cr {

enum class Waveform { Sine, Square, Triangle, Saw, Noise };
enum class SweepCurve { Exponential, Linear };

struct Envelope {
  double attack = 0.005;  // a few milliseconds of attack and release keep edges click-free
  double decay = 0;
  double sustain = 1;
  double release = 0.02;
};

struct RecipeNote {
  Waveform wave = Waveform::Sine;
  double start = 0;
  double duration = 0.1;
  double freq = 0;    // 0 only for white noise
  double toFreq = 0;  // equal to freq when the note does not sweep
  SweepCurve sweep = SweepCurve::Exponential;
  double volume = 1;
  double duty = 0.5;
  Envelope envelope;
  double vibratoRate = 0;
  double vibratoDepth = 0;  // semitones
  double q = 1;
  uint32_t seed = 1;

  double End() const { return start + duration + envelope.release; }
};

struct SoundRecipe {
  std::string name;
  double peak = 0;  // 0: leave the level as rendered
  std::vector<RecipeNote> notes;

  // Throws AudioError naming `nameForErrors` and the JSON path of the bad value.
  static SoundRecipe Parse(const nlohmann::json& recipe, const std::string& nameForErrors);
  double Length() const;
};

// Frequency in Hz of a note name such as "A4" (440), "C#5" or "Eb3"; nothing if malformed.
std::optional<double> NoteFrequency(std::string_view name);

// Mono samples at AudioSampleRate, Length() seconds long.
std::vector<float> RenderRecipe(const SoundRecipe& recipe);

}  // namespace cr
