/*
 * Registers the Recorder's methods by name so that UI bindings can call them.
 */
#include "UiFixture.h"

namespace cr {

CR_REGISTER_TYPES(Recorder) {
  RegisterComponent<Recorder>("Recorder")
      .Method("Ping", &Recorder::Ping)
      .Method("SetFlag", &Recorder::SetFlag)
      .Method("Add", &Recorder::Add)
      .Method("Say", &Recorder::Say);
}

}  // namespace cr
