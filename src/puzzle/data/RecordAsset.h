// Loads an asset file that holds one registered record as a JSON object.
#pragma once

#include <memory>
#include <string>

#include "platform/scene/Codec.h"
#include "platform/scene/SceneFile.h"

namespace cr {

// Throws SceneError naming the file, the JSON path of the bad value and what was expected.
template <class T>
std::shared_ptr<T> LoadRecordAsset(const std::string& fullPath) {
  const Json doc = LoadJsonFile(fullPath);
  ReadContext ctx(fullPath, RunningAssetsDir());
  if (!doc.is_object()) ctx.Expected("an object of " + TypeNameOf(typeid(T)) + " fields", doc);
  auto record = std::make_shared<T>();
  Codec<T>::Read(doc, *record, ctx);
  ctx.RunFixups();
  return record;
}

}  // namespace cr
