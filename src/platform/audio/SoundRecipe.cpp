/*
 * Turns an already parsed JSON recipe into a SoundRecipe, throwing an AudioError at the first
 * value it refuses. Parse checks the top level, then has Reader::ReadNote build the notes in list
 * order, handing each one the moment the note before it is let go as its default start. Reader's
 * methods take the JSON path of the object they read and extend it for nested values, which is how
 * a message can point at "/notes/2/envelope/attack". Optional keys fall back to defaults.
 * NoteFrequency turns note names into Hz for Reader and for callers that include the header.
 */
#include "platform/audio/SoundRecipe.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <initializer_list>

#include <nlohmann/json.hpp>

#include "platform/audio/AudioError.h"
#include "platform/core/JsonText.h"

namespace cr {
namespace {

using nlohmann::json;

// No recipe is meant for music: a cap stops a typo like "duration": 1000 from
// allocating minutes of samples.
constexpr double MaxLength = 10;
// The shipped sounds have at most 10 notes; each may last the whole sound, so the notes
// bound the time spent rendering.
constexpr size_t MaxNotes = 64;

std::string Show(const json& v) { return ShortJson(v, 40); }

// Walks one recipe, keeping the file name so every error says where the bad value is.
class Reader {
 public:
  explicit Reader(const std::string& file) : file_(file) {}

  // An empty path stands for the recipe itself. Being [[noreturn]] lets ReadWave end on a call to
  // it without a return value.
  [[noreturn]] void Fail(const std::string& path, const std::string& problem) const {
    throw AudioError(file_, (path.empty() ? std::string("top level") : path) + ": " + problem);
  }

  // Refuses keys it does not know, so a misspelt "atack" is an error, not silence.
  void CheckKeys(const json& obj, const std::string& path, std::initializer_list<const char*> known) const {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
      // "comment" is accepted in each object checked here and its value is never read, so recipes
      // can carry remarks.
      if (it.key() == "comment") continue;
      if (std::none_of(known.begin(), known.end(), [&](const char* k) { return it.key() == k; })) {
        std::string list;
        for (const char* k : known) list += std::string(list.empty() ? "" : ", ") + k;
        Fail(path + "/" + it.key(), "unknown key (known: " + list + ")");
      }
    }
  }

  // Call this before CheckKeys: iterator key() on a non-empty array would throw the JSON library's
  // own exception, without file or path.
  const json& Object(const json& v, const std::string& path) const {
    if (!v.is_object()) Fail(path, "must be an object, got " + Show(v));
    return v;
  }

  // A missing key returns `def` without a range check, so `def` may lie outside the range. "peak"
  // relies on this: left out it is 0, while a written 0 is refused because `minOpen` excludes the
  // minimum.
  double Number(const json& obj, const std::string& key, const std::string& path, double def, double min,
                double max, bool minOpen = false) const {
    if (!obj.contains(key)) return def;
    const json& v = obj[key];
    const std::string at = path + "/" + key;
    const std::string range = std::string(minOpen ? "(" : "[") + Num(min) + ", " + Num(max) + "]";
    if (!v.is_number()) Fail(at, "must be a number in " + range + ", got " + Show(v));
    const double d = v.get<double>();
    // NaN compares false with both bounds, so only the isfinite test catches it.
    if (!std::isfinite(d) || d < min || d > max || (minOpen && d == min))
      Fail(at, "must be in " + range + ", got " + Show(v));
    return d;
  }

  // The key must be present: operator[] on a const json object is undefined for a missing key, so
  // callers test contains() first.
  std::string String(const json& obj, const std::string& key, const std::string& path) const {
    const json& v = obj[key];
    if (!v.is_string()) Fail(path + "/" + key, "must be a string, got " + Show(v));
    return v.get<std::string>();
  }

  // A frequency given either in Hz (`hzKey`) or as a note name (`noteKey`).
  std::optional<double> Frequency(const json& obj, const std::string& path, const char* hzKey,
                                  const char* noteKey) const {
    const bool hz = obj.contains(hzKey), note = obj.contains(noteKey);
    if (hz && note) Fail(path, std::string("give \"") + hzKey + "\" or \"" + noteKey + "\", not both");
    if (hz) return Number(obj, hzKey, path, 0, 20, 20000);
    if (!note) return std::nullopt;
    const std::string name = String(obj, noteKey, path);
    const std::optional<double> f = NoteFrequency(name);
    // A well-formed name is also refused when its pitch is out of range: "C0" comes out at about
    // 16.35 Hz, below the 20 Hz limit.
    if (!f || *f < 20 || *f > 20000)
      Fail(path + "/" + noteKey, "\"" + name + "\" is not a note name like \"A4\", \"C#5\" or \"Eb3\"");
    return f;
  }

  Envelope ReadEnvelope(const json& obj, const std::string& path) const {
    Object(obj, path);
    CheckKeys(obj, path, {"attack", "decay", "sustain", "release"});
    // Keys left out keep the defaults of the Envelope struct, such as 0.005 s of attack.
    Envelope e;
    e.attack = Number(obj, "attack", path, e.attack, 0, MaxLength);
    e.decay = Number(obj, "decay", path, e.decay, 0, MaxLength);
    e.sustain = Number(obj, "sustain", path, e.sustain, 0, 1);
    e.release = Number(obj, "release", path, e.release, 0, MaxLength);
    return e;
  }

  RecipeNote ReadNote(const json& obj, const std::string& path, double defaultStart) const {
    Object(obj, path);
    CheckKeys(obj, path,
              {"wave", "start", "duration", "freq", "note", "toFreq", "toNote", "sweep", "volume", "duty",
               "envelope", "vibrato", "q", "seed"});
    RecipeNote n;
    n.wave = ReadWave(obj, path);
    n.start = Number(obj, "start", path, defaultStart, 0, MaxLength);
    if (!obj.contains("duration")) Fail(path, "needs \"duration\" (seconds the note is held)");
    // The open lower bound matters because FrequencyAt divides by the duration.
    n.duration = Number(obj, "duration", path, 0, 0, MaxLength, true);

    const std::optional<double> from = Frequency(obj, path, "freq", "note");
    const std::optional<double> to = Frequency(obj, path, "toFreq", "toNote");
    // Noise may go without a frequency: freq then stays 0 and RenderNote leaves the noise
    // unfiltered.
    if (!from && n.wave != Waveform::Noise) Fail(path, "needs \"freq\" (Hz) or \"note\" (like \"A4\")");
    if (!from && to) Fail(path, "a sweep end needs a start: add \"freq\" or \"note\"");
    n.freq = from.value_or(0);
    // Without a sweep end both ends are equal, so either curve yields a constant frequency and
    // "sweep" has no effect.
    n.toFreq = to.value_or(n.freq);

    if (obj.contains("sweep")) {
      const std::string s = String(obj, "sweep", path);
      if (s == "exp") n.sweep = SweepCurve::Exponential;
      else if (s == "linear") n.sweep = SweepCurve::Linear;
      else Fail(path + "/sweep", "\"" + s + "\" is not a sweep (exp, linear)");
    }
    n.volume = Number(obj, "volume", path, 1, 0, 1);
    n.duty = Number(obj, "duty", path, 0.5, 0.05, 0.95);
    if (obj.contains("envelope")) n.envelope = ReadEnvelope(obj["envelope"], path + "/envelope");
    // The mere presence of the object turns vibrato on: an empty one gives 6 Hz and 0.25
    // semitones, while without it both stay 0.
    if (obj.contains("vibrato")) {
      const json& v = Object(obj["vibrato"], path + "/vibrato");
      CheckKeys(v, path + "/vibrato", {"rate", "depth"});
      n.vibratoRate = Number(v, "rate", path + "/vibrato", 6, 0, 50);
      n.vibratoDepth = Number(v, "depth", path + "/vibrato", 0.25, 0, 12);
    }
    // The minimum stays above zero because the band-pass computes 1 / q.
    n.q = Number(obj, "q", path, 1, 0.1, 50);
    if (obj.contains("seed")) {
      const json& s = obj["seed"];
      // The type test must come first, as get() on a string would throw the library's exception.
      // An unsigned value too big for int64_t turns negative in the conversion and is refused by
      // the < 0 test.
      if (!s.is_number_integer() || s.get<int64_t>() < 0 || s.get<int64_t>() > int64_t(UINT32_MAX))
        Fail(path + "/seed", "must be a whole number >= 0, got " + Show(s));
      n.seed = uint32_t(s.get<int64_t>());
    }
    // Values can each be in range and still add up to too much: start 9.5, duration 0.5 and the
    // default release of 0.02 end at 10.02 s.
    if (n.End() > MaxLength)
      Fail(path, "ends at " + Num(n.End()) + " s; a sound may be at most " + Num(MaxLength) + " s long");
    return n;
  }

 private:
  static std::string Num(double d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", d);
    return buf;
  }

  Waveform ReadWave(const json& obj, const std::string& path) const {
    if (!obj.contains("wave")) Fail(path, "needs \"wave\" (sine, square, triangle, saw, noise)");
    const std::string w = String(obj, "wave", path);
    if (w == "sine") return Waveform::Sine;
    if (w == "square") return Waveform::Square;
    if (w == "triangle") return Waveform::Triangle;
    if (w == "saw") return Waveform::Saw;
    if (w == "noise") return Waveform::Noise;
    Fail(path + "/wave", "\"" + w + "\" is not a waveform (sine, square, triangle, saw, noise)");
  }

  // Held by reference, so the string must outlive the Reader.
  const std::string& file_;
};

// "sounds/charge.sound.json" -> "charge".
std::string StemOf(const std::string& file) {
  std::string stem = std::filesystem::path(file).filename().string();
  // The longer suffix is tried first; ".json" also matches "charge.sound.json" and would leave
  // "charge.sound".
  for (const char* ext : {".sound.json", ".json"}) {
    const std::string e = ext;
    // The strict size test keeps a file called just ".json" from getting an empty name.
    if (stem.size() > e.size() && stem.ends_with(e)) return stem.substr(0, stem.size() - e.size());
  }
  return stem;
}

}  // namespace

SoundRecipe SoundRecipe::Parse(const json& recipe, const std::string& nameForErrors) {
  const Reader r(nameForErrors);
  r.Object(recipe, "");
  r.CheckKeys(recipe, "", {"name", "peak", "notes"});
  SoundRecipe out;
  out.name = recipe.contains("name") ? r.String(recipe, "name", "") : StemOf(nameForErrors);
  if (out.name.empty()) r.Fail("/name", "must not be empty");
  out.peak = r.Number(recipe, "peak", "", 0, 0, 1, true);
  if (!recipe.contains("notes")) r.Fail("", "needs \"notes\", a list of notes");
  const json& notes = recipe["notes"];
  if (!notes.is_array() || notes.empty()) r.Fail("/notes", "must be a list of at least one note, got " + Show(notes));
  if (notes.size() > MaxNotes)
    r.Fail("/notes", "holds " + std::to_string(notes.size()) + " notes; a sound has at most " + std::to_string(MaxNotes));
  double next = 0;
  for (size_t i = 0; i < notes.size(); ++i) {
    out.notes.push_back(r.ReadNote(notes[i], "/notes/" + std::to_string(i), next));
    // The release is left out, so by default a note starts while the previous one fades: start 0,
    // duration 0.4 and release 0.1 put the next at 0.4, not 0.5.
    next = out.notes.back().start + out.notes.back().duration;
  }
  return out;
}

double SoundRecipe::Length() const {
  double end = 0;
  // Notes may overlap, so the last one listed need not be the last to end.
  for (const RecipeNote& n : notes) end = std::max(end, n.End());
  return end;
}

std::optional<double> NoteFrequency(std::string_view name) {
  static constexpr int Semitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  if (name.size() < 2) return std::nullopt;
  const char letter = name[0];
  if (letter < 'A' || letter > 'G') return std::nullopt;
  int semitone = Semitones[letter - 'A'];
  size_t i = 1;
  if (name[i] == '#') ++semitone, ++i;
  else if (name[i] == 'b') --semitone, ++i;
  if (i >= name.size()) return std::nullopt;
  bool negative = false;
  if (name[i] == '-') negative = true, ++i;
  // Exactly one octave digit must remain, so "A10" and "A4x" are malformed.
  if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') return std::nullopt;
  const int octave = (negative ? -1 : 1) * (name[i] - '0');
  // "C#5" has semitone 1 and gives (5 + 1) * 12 + 1 = 73, four semitones above A4 (69), about
  // 554.37 Hz. "Cb4" has semitone -1 and lands on 59, the same as "B3".
  const int midi = (octave + 1) * 12 + semitone;
  return 440.0 * std::exp2((midi - 69) / 12.0);
}

}  // namespace cr
