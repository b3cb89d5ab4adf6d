/*
 * Turns script text into a list of steps ordered by time, giving up at the first bad line.
 * LoadFile reads the file and hands its text to Parse, which passes each line to ParseLine. That
 * splits the line with LineReader, finds the step word in kSteps and checks the arguments its kind
 * needs. Parse itself compares times between lines, and a bad line is reported through
 * LineReader::Fail, which adds the file and line.
 */
#include "platform/input/InputScript.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <sstream>

#include "platform/core/Files.h"

namespace cr {
namespace {

struct StepSyntax {
  const char* word;
  InputStep::Kind kind;
  const char* arguments;  // for messages
};

// Drives the look-up, the list of known steps and the argument messages. A new step needs a row
// here and a case in ParseLine's switch.
constexpr StepSyntax kSteps[] = {
    {"tap", InputStep::Kind::Tap, "x y"},
    {"tap-object", InputStep::Kind::TapObject, "\"Object/Path\""},
    {"press", InputStep::Kind::Press, "\"Object/Path\""},
    {"set-timescale", InputStep::Kind::SetTimeScale, "scale"},
    {"key", InputStep::Kind::Key, "KeyName"},
    {"down", InputStep::Kind::Down, "x y"},
    {"move", InputStep::Kind::Move, "x y"},
    {"up", InputStep::Kind::Up, "x y"},
    {"quit", InputStep::Kind::Quit, ""},
};

class LineReader {
 public:
  LineReader(const std::string& file, int line) : file_(file), line_(line) {}

  [[noreturn]] void Fail(const std::string& what) const {
    throw InputScriptError(file_ + ":" + std::to_string(line_) + ": " + what);
  }

  // Words split at blanks; "quoted words" keep their blanks; an unquoted word starting
  // with '#' begins a comment.
  std::vector<std::string> Split(const std::string& text) const {
    // The line at 2 tap-object "Board/Stack 3" gives four words. A '#' inside a word stays part of
    // it, quotes have no escapes, and "" gives an empty word, which ParseLine refuses as a path.
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
      // The cast matters: isspace is undefined for negative values, which bytes of non-ASCII text
      // can be where char is signed.
      if (std::isspace(static_cast<unsigned char>(text[i]))) {
        ++i;
        continue;
      }
      if (text[i] == '#') break;
      if (text[i] == '"') {
        const size_t end = text.find('"', i + 1);
        if (end == std::string::npos) Fail("a quote is not closed");
        words.push_back(text.substr(i + 1, end - i - 1));
        i = end + 1;
        continue;
      }
      size_t end = i;
      while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
      words.push_back(text.substr(i, end - i));
      i = end;
    }
    return words;
  }

  // A number a float holds (a pixel position).
  float Float(const std::string& word, const char* what) const {
    // Checked as a double before narrowing: 1e39 is a valid double but beyond the largest float,
    // about 3.4e38.
    const double v = Number(word, what);
    if (std::abs(v) > double(std::numeric_limits<float>::max()))
      Fail(std::string("the number for ") + what + " is too large, got \"" + word + "\"");
    return float(v);
  }

  double Number(const std::string& word, const char* what) const {
    double v = 0;
    const char* end = word.data() + word.size();
    // from_chars ignores the locale, so the decimal point is always a dot. The test of ptr refuses
    // trailing text such as "1.5s", and isfinite refuses "inf" and "nan", which from_chars
    // accepts.
    auto [ptr, ec] = std::from_chars(word.data(), end, v);
    if (ec != std::errc() || ptr != end || !std::isfinite(v))
      Fail(std::string("expected a number for ") + what + ", got \"" + word + "\"");
    return v;
  }

 private:
  // A reference, so the reader must not outlive the file name it was given.
  const std::string& file_;
  int line_;
};

// A stream prints 1.5 as "1.5", where std::to_string would give "1.500000".
std::string FormatSeconds(double s) {
  std::ostringstream o;
  o << s;
  return o.str();
}

const StepSyntax* FindStep(const std::string& word) {
  for (const StepSyntax& s : kSteps)
    if (word == s.word) return &s;
  return nullptr;
}

std::string KnownSteps() {
  std::string names;
  for (const StepSyntax& s : kSteps) names += (names.empty() ? "" : ", ") + std::string(s.word);
  return names;
}

// Returns nullopt for a blank or comment line, a finished step for a good one, and throws
// otherwise.
std::optional<InputStep> ParseLine(const std::string& text, const std::string& file, int line) {
  LineReader r(file, line);
  const std::vector<std::string> w = r.Split(text);
  if (w.empty()) return std::nullopt;
  if (w[0] != "at" || w.size() < 3) r.Fail("expected \"at <seconds> <step> ...\", got \"" + text + "\"");
  InputStep step;
  step.line = line;
  step.at = r.Number(w[1], "the time");
  if (step.at < 0) r.Fail("the time must not be negative");
  const StepSyntax* syntax = FindStep(w[2]);
  if (!syntax) r.Fail("unknown step \"" + w[2] + "\" (known: " + KnownSteps() + ")");
  step.kind = syntax->kind;

  // The check for three words above keeps begin() + 3 within the vector; for a bare quit the list
  // is empty.
  const std::vector<std::string> args(w.begin() + 3, w.end());
  auto expectCount = [&](size_t n) {
    if (args.size() != n)
      r.Fail(std::string(syntax->word) + " takes " + (n ? syntax->arguments : "nothing") + ", got " +
             std::to_string(args.size()) + " word(s)");
  };
  switch (step.kind) {
    case InputStep::Kind::Tap:
    case InputStep::Kind::Down:
    case InputStep::Kind::Move:
    case InputStep::Kind::Up:
      expectCount(2);
      step.point = {r.Float(args[0], "x"), r.Float(args[1], "y")};
      break;
    case InputStep::Kind::TapObject:
    case InputStep::Kind::Press:
      expectCount(1);
      if (args[0].empty()) r.Fail(std::string(syntax->word) + " needs an object path");
      step.path = args[0];
      break;
    case InputStep::Kind::SetTimeScale: {
      expectCount(1);
      const double scale = r.Number(args[0], "the time scale");
      if (scale < 0) r.Fail("the time scale must not be negative");
      // Compared before the conversion to float, so the stored scale lies between 0 and
      // MaxTimeScale.
      if (scale > MaxTimeScale)
        r.Fail("the time scale must be at most " + FormatSeconds(MaxTimeScale) + ", got " + args[0]);
      step.value = float(scale);
      break;
    }
    case InputStep::Kind::Key: {
      expectCount(1);
      const auto key = KeyFromName(args[0]);
      // Input ignores events for KeyCode::None, so such a step would do nothing; it is refused
      // here instead.
      if (!key || *key == KeyCode::None) r.Fail("unknown key \"" + args[0] + "\"");
      step.key = *key;
      break;
    }
    case InputStep::Kind::Quit:
      expectCount(0);
      break;
  }
  return step;
}

}  // namespace

InputScript InputScript::Parse(const std::string& text, const std::string& file) {
  InputScript script;
  script.file = file;
  std::istringstream in(text);
  std::string lineText;
  int line = 0;
  while (std::getline(in, lineText)) {
    // Counted before blank and comment lines are skipped, so messages match the line numbers of
    // the file.
    ++line;
    // getline removes only the newline; a carriage return from a Windows file would otherwise end
    // up in messages that quote the line.
    if (!lineText.empty() && lineText.back() == '\r') lineText.pop_back();
    auto step = ParseLine(lineText, file, line);
    if (!step) continue;
    // Equal times are allowed and keep their file order: 2, 5, 5 passes, while 5 followed by 4
    // fails.
    if (!script.steps.empty() && step->at < script.steps.back().at)
      LineReader(file, line)
          .Fail("the time " + FormatSeconds(step->at) + " comes before the previous step's " +
                FormatSeconds(script.steps.back().at));
    script.steps.push_back(std::move(*step));
  }
  return script;
}

InputScript InputScript::LoadFile(const std::string& path) {
  const FileText file = ReadRegularFile(path, MaxScriptBytes);
  // No line has been read yet, so this message carries the path without a line number.
  if (!file.ok()) throw InputScriptError(path + ": cannot open the input script: " + file.error);
  return Parse(file.text, path);
}

std::string InputScript::Where(const InputStep& step) const { return file + ":" + std::to_string(step.line); }

}  // namespace cr
