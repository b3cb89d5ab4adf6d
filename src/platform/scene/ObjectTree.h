// ObjectTree: a tree of objects that no world owns yet: a template's prototype, or a
// scene file just read. Its objects are dormant (no lifecycle call has run); the World
// adopts the whole tree and then awakens it.
#pragma once

#include <memory>
#include <vector>

#include "platform/scene/Object.h"

namespace cr {

struct ObjectTree {
  // Owned flat; objects[0] is the root when the tree has one root, and a scene file
  // gives several roots.
  std::vector<std::unique_ptr<Object>> objects;
  std::vector<Object*> roots;

  Object* NewObject(std::string name, Object* parent);
  bool empty() const { return objects.empty(); }
};

}  // namespace cr
