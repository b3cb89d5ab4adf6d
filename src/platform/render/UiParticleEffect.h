// UiParticleEffect: a particle effect drawn on a UI canvas (confetti over a result
// screen). It is shown by activating its object, so it plays from the start on every
// enable, whatever playOnAwake says.
#pragma once

#include "platform/render/ParticleEffect.h"

namespace cr {

class UiParticleEffect : public ParticleEffect {
 public:
  void OnEnable() override;
};

}  // namespace cr
