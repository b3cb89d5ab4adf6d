// PowerUpSwitch: a lost level switches the extra-tray power-up's button off. The button
// belongs to the screens, above the rules: they register the switch, and with none
// registered a loss switches nothing.
#pragma once

namespace cr {

class PowerUpSwitch {
 public:
  virtual ~PowerUpSwitch() = default;
  virtual void SwitchButtonOff() = 0;
};

}  // namespace cr
