// PositionLabels: the screens' two labels of the race place, the player's place and "/"
// with the number of places. The screens sit above the race: they register the labels,
// and with none registered the race writes only its own strip.
#pragma once

namespace cr {

class Text;

class PositionLabels {
 public:
  virtual ~PositionLabels() = default;
  virtual Text* PlayerPosText() const = 0;
  virtual Text* TotalPosText() const = 0;
};

}  // namespace cr
