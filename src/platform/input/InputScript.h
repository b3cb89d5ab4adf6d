// InputScript: a scripted run of input, read from a text file with one step a line:
//
//   # comments and blank lines are skipped
//   at 1.5 tap 270 480              a tap at a screen pixel (origin bottom left)
//   at 2 tap-object "Board/Stack 3" a tap at the screen point of an object (by path)
//   at 3 press "Canvas/Pause"       presses a button or flips a toggle, by path
//   at 4 set-timescale 0
//   at 5 key Escape                 a key pressed and released (KeyCode names)
//   at 6 down 100 200 / move 150 200 / up 150 200   pointer button 0, for drags
//   at 9 quit                       ends the program
//
// Times are seconds of unscaled game time and never go back. A line that cannot be read
// is an error naming the file and the line. Only a regular file of at most MaxScriptBytes
// is read (a device or a FIFO would never end); a time scale is at most MaxTimeScale.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/KeyCode.h"

namespace cr {

// Far above any script written by hand or by a tool (the shipped ones are a few KiB).
inline constexpr size_t MaxScriptBytes = size_t(4) << 20;
// Fast enough to skim a level; beyond it a frame's scaled time would leap past the tweens.
inline constexpr float MaxTimeScale = 100;

class InputScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct InputStep {
  enum class Kind { Tap, TapObject, Press, SetTimeScale, Key, Down, Move, Up, Quit };
  double at = 0;
  Kind kind = Kind::Tap;
  Vec2 point{0, 0};  // Tap, Down, Move, Up
  std::string path;  // TapObject, Press
  float value = 0;   // SetTimeScale
  KeyCode key = KeyCode::None;
  int line = 0;  // where it was written, for messages
};

struct InputScript {
  std::string file;  // as given, for messages
  std::vector<InputStep> steps;

  // Throw InputScriptError ("<file>:<line>: <what is wrong>").
  static InputScript Parse(const std::string& text, const std::string& file);
  static InputScript LoadFile(const std::string& path);

  // "<file>:<line>" of a step, the prefix of messages about it.
  std::string Where(const InputStep& step) const;
};

}  // namespace cr
