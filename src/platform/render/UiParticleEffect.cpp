/*
 * Restarts the effect on each enable, clearing first because Play ignores an effect the base
 * already started.
 */
#include "platform/render/UiParticleEffect.h"

#include "platform/scene/TypeRegistry.h"

namespace cr {

void UiParticleEffect::OnEnable() {
  ParticleEffect::OnEnable();
  Stop(true);
  Play();
}

CR_REGISTER_TYPES(UiParticleEffect) {
  RegisterComponent<UiParticleEffect>("UiParticleEffect").Base<ParticleEffect>();
}

}  // namespace cr
