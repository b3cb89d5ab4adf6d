// Eases: how a tween's progress through its duration maps onto its change of value.
// Every ease maps 0 to 0 and 1 to 1; Back and Elastic overshoot in between.
#pragma once

namespace cr {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InSine,
  OutSine,
  InOutSine,
  InBounce,
  OutBounce,
  InOutBounce,
  OutElastic,
};

// The ease a tween gets when none is set.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased value of progress t in [0, 1].
float EaseValue(Ease ease, float t);

}  // namespace cr
