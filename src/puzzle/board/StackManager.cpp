/*
 * Claims the shared instance on creation, through which StackSpawner's Start adds itself to
 * `stacks`, and passes a reveal on to the listed stacks, skipping empty references.
 */
#include "puzzle/board/StackManager.h"

#include "platform/scene/TypeRegistry.h"
#include "puzzle/board/StackSpawner.h"

namespace cr {

void StackManager::OnCreate() { ClaimInstance(this); }

void StackManager::RevealStacks() {
  for (const Ref<StackSpawner>& stack : stacks)
    if (stack) stack->RevealBatteryStand();
}

CR_REGISTER_TYPES(StackManager) {
  RegisterComponent<StackManager>("StackManager")
      .Field("stacks", &StackManager::stacks)
      .Method("RevealStacks", &StackManager::RevealStacks);
}

}  // namespace cr
