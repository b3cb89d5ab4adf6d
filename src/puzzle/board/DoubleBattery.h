// DoubleBattery: a wired stand. Every piece its stack builds gets a wire of its own,
// which breaks when the piece jumps off.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace cr {

class Object;
class StackSpawner;
class Template;
class Transform;

class DoubleBattery : public Component {
 public:
  Ref<StackSpawner> spawnerleft;  // not read
  std::vector<Ref<Object>> wire;  // every wire made, in build order
  std::shared_ptr<Template> wirePrefab;
  Ref<Transform> wireTransform;   // the anchor the wires are placed from
};

}  // namespace cr
