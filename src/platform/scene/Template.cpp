/*
 * Loads templates and clones object trees, for template instances in files and for live objects.
 * CloneObject makes all the objects and components first, recording which source handle matches
 * which copy, and then copies the fields using that map. Each Instantiate clones into a tree of
 * its own, has Place give it to the world, and calls Awaken last, so OnCreate sees the final
 * placement and parent.
 */
#include "platform/scene/Template.h"

#include <set>

#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/scene/World.h"

namespace cr {

std::shared_ptr<Template> Template::LoadFromFile(const std::string& fullPath) {
  // A template that includes itself, directly or not, would never finish loading.
  static std::set<std::string> loading;
  if (loading.count(fullPath)) throw SceneError(fullPath + ": the template includes itself");
  loading.insert(fullPath);
  // Takes the path out again on return or on an exception, so a template that failed can be tried
  // later. It is declared after the insert: the throw above must leave the entry of the outer load
  // in place.
  struct Done {
    const std::string& p;
    ~Done() { loading.erase(p); }
  } done{fullPath};

  const Json doc = LoadJsonFile(fullPath);
  ReadContext ctx(fullPath, RunningAssetsDir());
  if (!doc.is_object() || !doc.contains("root")) ctx.Expected("a template {\"root\": {object}}", doc);
  auto t = std::make_shared<Template>();
  {
    auto s = ctx.Push("root");
    ReadObject(doc["root"], t->tree_, nullptr, ctx);
  }
  ctx.RunFixups();
  // Read after the fixups, since a deferred override may rename the root.
  t->name_ = t->prototype()->name();
  return t;
}

std::shared_ptr<Template> Template::FromTree(ObjectTree tree, std::string name) {
  auto t = std::make_shared<Template>();
  t->tree_ = std::move(tree);
  t->name_ = std::move(name);
  return t;
}

namespace {
// The objects and components of a clone, made before any field is copied.
struct Cloner {
  ObjectTree& tree;
  CloneContext ctx;
  std::vector<std::pair<const Component*, Component*>> pairs;

  // How many objects and components (transforms included) the tree under `src` has.
  static void Count(const Object& src, size_t& objects, size_t& components) {
    ++objects;
    components += src.components().size();
    for (Transform* child : src.transform().children()) Count(*child->object(), objects, components);
  }

  // Sizes the lists once for the whole clone. Every object has one Transform, which gets no pair:
  // 3 objects with 5 components in all need 2 pairs and 8 handle mappings.
  void Reserve(const Object& src) {
    size_t objects = 0, components = 0;
    Count(src, objects, components);
    tree.objects.reserve(tree.objects.size() + objects);
    pairs.reserve(components - objects);
    ctx.Reserve(objects + components);
  }

  Object* Make(const Object& src, Object* parent) {
    Object* o = tree.NewObject(src.name(), parent);
    o->ReserveComponents(src.components().size());
    o->transform().ReserveChildren(src.transform().children().size());
    o->SetLayer(src.layer());
    // Copies the object's own flag, not the state inherited from its parents, so a clone of an
    // object under an inactive parent can be active elsewhere.
    o->SetActive(src.IsActiveSelf());
    Transform& t = o->transform();
    t.SetLocalPosition(src.transform().localPosition());
    t.SetLocalRotation(src.transform().localRotation());
    t.SetLocalScale(src.transform().localScale());
    // Objects, transforms and components are mapped separately, because a field may refer to any
    // of them.
    ctx.Map(src.handle(), o->handle());
    ctx.Map(src.transform().handle(), t.handle());
    for (auto& c : src.components()) {
      // NewObject has already made the clone's Transform, and its values were copied above.
      if (c.get() == &src.transform()) continue;
      const TypeInfo* type = c->Type();
      if (!type || !type->createComponent) {
        Log::Error("cannot clone a component of an unregistered type on \"" + src.Path() + "\"");
        continue;
      }
      Component* copy = o->AddComponentPtr(type->NewComponent());
      ctx.Map(c->handle(), copy->handle());
      pairs.emplace_back(c.get(), copy);
    }
    for (Transform* child : src.transform().children()) Make(*child->object(), o);
    return o;
  }
};
}  // namespace

Object* CloneObject(const Object& source, ObjectTree& tree, Object* parent) {
  Cloner cloner{tree, {}, {}};
  cloner.Reserve(source);
  Object* root = cloner.Make(source, parent);
  // Fields after every clone exists, so references inside the tree remap.
  for (auto& [src, dst] : cloner.pairs) CopyRecord(*src->Type(), dst, src, cloner.ctx);
  return root;
}

namespace {
Object* Place(ObjectTree tree, Transform* parent) {
  World& w = Engine::Get().world();
  // A clone under a parent joins that parent's scene. Below an object kept across loads (-1), it
  // is kept as well.
  const int scene = parent ? parent->object()->sceneId() : w.currentSceneId();
  auto roots = w.Adopt(std::move(tree), parent, scene);
  return roots.empty() ? nullptr : roots[0];
}
}  // namespace

Object* Instantiate(const Template& t, Transform* parent) {
  if (!t.prototype()) return nullptr;
  ObjectTree tree;
  CloneObject(*t.prototype(), tree, nullptr);
  Object* root = Place(std::move(tree), parent);
  Engine::Get().world().Awaken({root});
  return root;
}

Object* Instantiate(const Template& t, const Vec3& position, const Quat& rotation, Transform* parent) {
  if (!t.prototype()) return nullptr;
  ObjectTree tree;
  Object* root = CloneObject(*t.prototype(), tree, nullptr);
  // The position and rotation are world values. They can be set as local ones because the root has
  // no parent yet; SetParent then converts them. The world scale is kept too: under a parent of
  // scale 2, a prototype of scale 1 gets the local scale 0.5.
  root->transform().SetLocalPosition(position);
  root->transform().SetLocalRotation(rotation);
  Place(std::move(tree), nullptr);
  if (parent) root->transform().SetParent(parent, true);
  Engine::Get().world().Awaken({root});
  return root;
}

Object* Instantiate(const Object& original, Transform* parent) {
  ObjectTree tree;
  Object* root = CloneObject(original, tree, nullptr);
  // With a parent given, the clone keeps the original's local values and so sits relative to the
  // new parent as the original does to its own.
  if (!parent) {
    // Keeps the original's world placement.
    root->transform().SetLocalPosition(original.transform().position());
    root->transform().SetLocalRotation(original.transform().rotation());
    root->transform().SetLocalScale(original.transform().lossyScale());
  }
  Place(std::move(tree), parent);
  Engine::Get().world().Awaken({root});
  return root;
}

}  // namespace cr
