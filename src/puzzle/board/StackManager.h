// StackManager: the level's list of stacks, each added once it has built itself.
#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "shell/Singleton.h"

namespace cr {

class StackSpawner;

class StackManager : public Component, public Singleton<StackManager> {
 public:
  std::vector<Ref<StackSpawner>> stacks;  // in the order they started; never shortened

  void OnCreate() override;
  // Fades out every stack's front cover, in list order.
  void RevealStacks();
};

}  // namespace cr
