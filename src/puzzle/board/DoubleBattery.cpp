/*
 * Registers the component's fields and adds no behaviour; StackSpawner's BuildStack makes the
 * wires from `wirePrefab`, places them by `wireTransform` and lists them in `wire`.
 */
#include "puzzle/board/DoubleBattery.h"

#include "platform/scene/Template.h"
#include "platform/scene/TypeRegistry.h"
#include "puzzle/board/StackSpawner.h"

namespace cr {

CR_REGISTER_TYPES(DoubleBattery) {
  RegisterComponent<DoubleBattery>("DoubleBattery")
      .Field("spawnerleft", &DoubleBattery::spawnerleft)
      .Field("wire", &DoubleBattery::wire)
      .Field("wirePrefab", &DoubleBattery::wirePrefab)
      .Field("wireTransform", &DoubleBattery::wireTransform);
}

}  // namespace cr
