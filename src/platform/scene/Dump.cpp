/*
 * Turns a world into one JSON document by walking its objects and writing their components through
 * the type registry. With no engine, the frame, time and scene keys are absent, but "objects" is
 * still written, as an empty list for an empty world.
 */
#include "platform/scene/Dump.h"

#include "platform/loop/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/scene/World.h"

namespace cr {

Json DumpWorld(const World& world) {
  Json doc = Json::object();
  if (Engine* e = world.engine()) {
    doc["frame"] = e->time().frameCount;
    doc["time"] = e->time().time;
    doc["scene"] = e->scenes().activeScenePath();
    doc["buildIndex"] = e->scenes().activeBuildIndex();
  }
  Json objects = Json::array();
  for (Object* o : world.AllObjects()) {
    Json j;
    j["path"] = o->Path();
    j["active"] = o->IsActiveSelf();
    j["activeInHierarchy"] = o->IsActiveInHierarchy();
    j["layer"] = o->layer();
    j["position"] = Codec<Vec3>::Write(o->transform().position());
    Json comps = Json::array();
    for (auto& c : o->components()) {
      // Skipped because the object's own entry already gives its position.
      if (c.get() == &o->transform()) continue;
      const TypeInfo* t = c->Type();
      Json cj = t ? WriteRecord(*t, c.get()) : Json::object();
      // Set after the record is written, so it replaces a field named "type".
      cj["type"] = t ? t->name : std::string("(unregistered)");
      comps.push_back(std::move(cj));
    }
    j["components"] = std::move(comps);
    objects.push_back(std::move(j));
  }
  doc["objects"] = std::move(objects);
  return doc;
}

}  // namespace cr
