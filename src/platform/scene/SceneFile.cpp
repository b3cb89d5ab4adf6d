/*
 * Turns scene JSON into a dormant ObjectTree. ReadSceneFile parses the text, and ReadSceneJson
 * passes each entry of "objects" to ReadObject, which builds one object and calls itself for the
 * children. A template instance is cloned into the same tree, and its "set" overrides wait in the
 * ReadContext until RunFixups. The scene checks come last and see the finished fields. The code
 * relies on ctx.Fail and ctx.Expected never returning: what follows them uses the checked value
 * without another test.
 */
#include "platform/scene/SceneFile.h"

#include "platform/core/Files.h"
#include "platform/core/JsonText.h"
#include "platform/scene/Template.h"
#include "platform/scene/TypeRegistry.h"

namespace cr {
namespace {

// The checks that types registered across all their components of the scene.
void RunSceneChecks(const ObjectTree& tree, ReadContext& ctx) {
  // One entry for each type that has a sceneCheck, with the components it applies to. A component
  // is added to the entry of every such type it derives from, so one component can take part in
  // several checks.
  std::vector<std::pair<const TypeInfo*, std::vector<const Component*>>> checks;
  for (const TypeInfo* type : TypeRegistry::Get().All())
    if (type->sceneCheck) checks.emplace_back(type, std::vector<const Component*>());
  // One pass over the components for all the checks.
  for (const auto& o : tree.objects)
    for (const auto& c : o->components())
      if (const TypeInfo* type = c->Type())
        for (auto& [checked, found] : checks)
          if (type->IsA(checked)) found.push_back(c.get());
  // A check whose type has no component in the scene isn't called, so a sceneCheck can count on a
  // list with at least one entry.
  for (auto& [type, found] : checks)
    if (!found.empty()) type->sceneCheck(found, ctx);
}

// Called after each object or template instance is added, so a file that grows too far stops
// early. A template's whole clone is in the tree before it is counted. Exactly MaxObjectsPerFile
// objects still pass.
void CheckObjectCount(const ObjectTree& tree, ReadContext& ctx) {
  if (tree.objects.size() > MaxObjectsPerFile)
    ctx.Fail("the file makes more than " + std::to_string(MaxObjectsPerFile) + " objects");
}

// Changes only the parts whose keys are present. An override of {"position": ...} on a template
// instance therefore leaves the cloned rotation and scale as they were.
void ReadTransform(const Json& j, Transform& t, ReadContext& ctx) {
  if (!j.is_object()) ctx.Expected("a transform {position, rotation, scale}", j);
  for (auto& [key, v] : j.items()) {
    auto s = ctx.Push(key);
    if (key == "position") {
      Vec3 p = t.localPosition();
      Codec<Vec3>::Read(v, p, ctx);
      t.SetLocalPosition(p);
    } else if (key == "rotation") {
      Quat q;
      Codec<Quat>::Read(v, q, ctx);
      t.SetLocalRotation(q);
    } else if (key == "scale") {
      Vec3 sc = t.localScale();
      // A single number scales all three axes alike: 2 becomes (2, 2, 2).
      if (v.is_number())
        sc = Vec3(ReadNumber(v, ctx));
      else
        Codec<Vec3>::Read(v, sc, ctx);
      t.SetLocalScale(sc);
    } else {
      ctx.Fail("a transform has no field \"" + key + "\" (position, rotation, scale)");
    }
  }
}

// Fills the component before attaching it. If a field fails, the unique_ptr frees the component
// and the object's list has not been touched.
Component* ReadComponent(const Json& j, Object& o, ReadContext& ctx) {
  if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
    ctx.Expected("a component {\"type\": name, ...fields}", j);
  const std::string typeName = j["type"].get<std::string>();
  const TypeInfo* type = TypeRegistry::Get().Find(typeName);
  if (!type) {
    auto s = ctx.Push("type");
    ctx.Fail("unknown component type \"" + typeName + "\"");
  }
  // The registry also finds types that cannot be created as components; those are refused here,
  // before NewComponent is called.
  if (!type->createComponent) {
    auto s = ctx.Push("type");
    ctx.Fail("\"" + typeName + "\" is not a component type");
  }
  auto made = type->NewComponent();
  Component* c = made.get();
  ReadRecord(*type, c, j, ctx);
  o.AddComponentPtr(std::move(made));
  return c;
}

// Applies the "set" block of a template instance to the clone under `root`. Each key picks a
// target object and what to change on it, and the fields not named keep the template's values.
void ReadOverrides(const Json& set, Object& root, ReadContext& ctx) {
  if (!set.is_object()) ctx.Expected("an object of overrides {\"Child/Path:Type\": {...}}", set);
  for (auto& [key, fields] : set.items()) {
    auto s = ctx.Push(key);
    // Splits at the last colon, so object names in the path may contain colons.
    // "Cover/Glass:MeshRenderer" gives the path "Cover/Glass" and the type MeshRenderer; "Stack"
    // has no colon, so the path is empty and the target is the root itself.
    const size_t colon = key.rfind(':');
    const std::string path = colon == std::string::npos ? "" : key.substr(0, colon);
    const std::string typeName = colon == std::string::npos ? key : key.substr(colon + 1);
    Object* target = path.empty() ? &root : root.Find(path);
    if (!target) ctx.Fail("the template has no child \"" + path + "\"");
    // "Object" and "Transform" are handled before the registry is asked, as their fields are read
    // by hand here and not through ReadRecord.
    if (typeName == "Object") {
      if (!fields.is_object()) ctx.Expected("{name, active, layer}", fields);
      for (auto& [k, v] : fields.items()) {
        auto s2 = ctx.Push(k);
        if (k == "active") {
          bool a = true;
          Codec<bool>::Read(v, a, ctx);
          target->SetActive(a);
        } else if (k == "name") {
          std::string n;
          Codec<std::string>::Read(v, n, ctx);
          target->SetName(n);
        } else if (k == "layer") {
          int l = 0;
          Codec<int>::Read(v, l, ctx);
          target->SetLayer(l);
        } else {
          ctx.Fail("unknown object field \"" + k + "\" (name, active, layer)");
        }
      }
      continue;
    }
    if (typeName == "Transform") {
      ReadTransform(fields, target->transform(), ctx);
      continue;
    }
    const TypeInfo* type = TypeRegistry::Get().Find(typeName);
    if (!type) ctx.Fail("unknown component type \"" + typeName + "\"");
    Component* comp = nullptr;
    for (auto& c : target->components())
      if (c->Type() && c->Type()->IsA(type)) {
        // The first match in component order wins. Naming a base type reaches a component derived
        // from it, and later matches stay unchanged.
        comp = c.get();
        break;
      }
    if (!comp) ctx.Fail("\"" + target->Path() + "\" has no " + typeName + " component");
    // Reads with the component's own type, not the one named in the key, so an override that names
    // a base type can also set the derived type's fields.
    ReadRecord(*comp->Type(), comp, fields, ctx);
  }
}

}  // namespace

// The file reader reports failure in its result and the parser throws; both end as a SceneError
// that starts with the path, so callers handle one kind of error.
Json LoadJsonFile(const std::string& fullPath) {
  const FileText file = ReadRegularFile(fullPath, MaxAssetFileBytes);
  if (!file.ok()) throw SceneError(fullPath + ": cannot be opened: " + file.error);
  try {
    return ParseJsonText(file.text);
  } catch (const JsonTextError& e) {
    throw SceneError(fullPath + ": " + e.what());
  }
}

// The object is made or cloned first, then the keys are laid over it. On a template instance,
// "components" and "children" thus add to what the clone already has.
Object* ReadObject(const Json& j, ObjectTree& tree, Object* parent, ReadContext& ctx) {
  if (!j.is_object()) ctx.Expected("an object", j);
  Object* o = nullptr;
  if (j.contains("template")) {
    auto s = ctx.Push("template");
    std::shared_ptr<Template> t;
    Codec<std::shared_ptr<Template>>::Read(j["template"], t, ctx);
    if (!t || !t->prototype()) ctx.Fail("the template is empty");
    o = CloneObject(*t->prototype(), tree, parent);
  } else {
    o = tree.NewObject("Object", parent);
  }
  CheckObjectCount(tree, ctx);
  // Used only for the error text below; a new key needs a branch in the loop as well as an entry
  // here.
  static const char* known[] = {"template", "id", "name", "layer", "active", "transform", "components", "children", "set"};
  for (auto& [key, v] : j.items()) {
    auto s = ctx.Push(key);
    if (key == "template") continue;
    if (key == "id") {
      int id = 0;
      Codec<int>::Read(v, id, ctx);
      // For a template instance the id stands for the root of the clone.
      ctx.AddId(id, o);
    } else if (key == "name") {
      std::string n;
      Codec<std::string>::Read(v, n, ctx);
      o->SetName(n);
    } else if (key == "layer") {
      int l = 0;
      Codec<int>::Read(v, l, ctx);
      if (l < 0 || l > 31) ctx.Expected("a layer from 0 to 31", v);
      o->SetLayer(l);
    } else if (key == "active") {
      bool a = true;
      Codec<bool>::Read(v, a, ctx);
      o->SetActive(a);
    } else if (key == "transform") {
      ReadTransform(v, o->transform(), ctx);
    } else if (key == "components") {
      if (!v.is_array()) ctx.Expected("a list of components", v);
      for (size_t i = 0; i < v.size(); ++i) {
        auto s2 = ctx.Push(i);
        ReadComponent(v[i], *o, ctx);
      }
    } else if (key == "children") {
      if (!v.is_array()) ctx.Expected("a list of objects", v);
      for (size_t i = 0; i < v.size(); ++i) {
        auto s2 = ctx.Push(i);
        ReadObject(v[i], tree, o, ctx);
      }
    } else if (key == "set") {
      if (!j.contains("template")) ctx.Fail("\"set\" applies to template instances only");
      // After the ids of the whole file are known, so overrides may reference them.
      const Json* overrides = &v;
      // The pointer stays good while more objects are read: tree.objects may reallocate, but it
      // holds unique_ptrs, so the objects themselves don't move.
      Object* root = o;
      ReadContext* c = &ctx;
      ctx.Defer([overrides, root, c] { ReadOverrides(*overrides, *root, *c); });
    } else {
      std::string names;
      for (const char* k : known) names += std::string(names.empty() ? "" : ", ") + k;
      ctx.Fail("unknown object field \"" + key + "\" (" + names + ")");
    }
  }
  return o;
}

ObjectTree ReadSceneJson(const Json& doc, ReadContext& ctx) {
  if (!doc.is_object() || !doc.contains("objects")) ctx.Expected("a scene {\"objects\": [...]}", doc);
  ObjectTree tree;
  const Json& objects = doc["objects"];
  auto s = ctx.Push("objects");
  if (!objects.is_array()) ctx.Expected("a list of objects", objects);
  for (size_t i = 0; i < objects.size(); ++i) {
    auto s2 = ctx.Push(i);
    ReadObject(objects[i], tree, nullptr, ctx);
  }
  // Overrides must be applied before the checks, or a check would judge the template's values
  // instead of this scene's.
  ctx.RunFixups();
  RunSceneChecks(tree, ctx);
  return tree;
}

ObjectTree ReadSceneFile(const std::string& fullPath, const std::string& assetsDir) {
  // Held in a local until the read returns, because the deferred overrides point into it.
  const Json doc = LoadJsonFile(fullPath);
  ReadContext ctx(fullPath, assetsDir);
  return ReadSceneJson(doc, ctx);
}

}  // namespace cr
