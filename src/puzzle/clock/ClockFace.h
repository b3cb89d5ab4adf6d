// ClockFace: where the level clock shows its count. The screens own the label and sit
// above the clock: they register a ClockFace, and each start of the clock takes the label
// from it (with none registered the clock keeps the label it had).
#pragma once

namespace cr {

class Text;

class ClockFace {
 public:
  virtual ~ClockFace() = default;
  virtual Text* GetTimerTextObject() const = 0;
};

}  // namespace cr
