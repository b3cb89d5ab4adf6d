// Template: an object tree held as data (a prototype), loaded from a template file under
// assets/ ({"root": {object}}) and cloned by Instantiate. A clone gets its own copy of
// every component, its own material instances, and every reference that pointed inside
// the template points to the matching part of the clone.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/scene/ObjectTree.h"

namespace cr {

class Template {
 public:
  // Asset loading (through the asset cache when named by a field or a scene file).
  static std::shared_ptr<Template> LoadFromFile(const std::string& fullPath);
  // A template made from code (tests, tools): takes the tree's first root.
  static std::shared_ptr<Template> FromTree(ObjectTree tree, std::string name);

  const std::string& name() const { return name_; }
  Object* prototype() const { return tree_.roots.empty() ? nullptr : tree_.roots[0]; }

 private:
  ObjectTree tree_;
  std::string name_;
};

// Clones `source` and its children into `tree`, under `parent` (dormant objects), with
// references remapped. Components of unregistered types cannot be cloned and are left
// out with an error in the log.
Object* CloneObject(const Object& source, ObjectTree& tree, Object* parent);

// Live clones in the current scene; OnCreate and OnEnable run at once, Start before the
// clone's first Update.
Object* Instantiate(const Template& t, Transform* parent = nullptr);
Object* Instantiate(const Template& t, const Vec3& position, const Quat& rotation, Transform* parent = nullptr);
Object* Instantiate(const Object& original, Transform* parent = nullptr);

}  // namespace cr
