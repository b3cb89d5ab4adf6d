/*
 * Keeps the build list and at most one requested scene load, and carries out loads. LoadScene only
 * records a request; ProcessPendingLoad hands it to LoadSceneFileNow, which LoadSceneNow calls
 * directly. That method reads the new file completely before it touches the old scene, so a failed
 * read leaves the world as it was.
 */
#include "platform/scene/SceneManager.h"

#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/World.h"

namespace cr {

SceneManager& SceneManager::Get() { return Engine::Get().scenes(); }

void SceneManager::LoadBuildList() {
  const std::string file = engine_.config().assetsDir + "/build.json";
  const Json doc = LoadJsonFile(file);
  ReadContext ctx(file, engine_.config().assetsDir);
  if (!doc.is_object() || !doc.contains("scenes")) ctx.Expected("{\"scenes\": [paths]}", doc);
  auto s = ctx.Push("scenes");
  std::vector<std::string> list;
  Codec<std::vector<std::string>>::Read(doc["scenes"], list, ctx);
  if (list.empty()) ctx.Fail("the build list is empty");
  // Resolves each path now, so a bad entry is reported with its index. The member is assigned
  // after this loop, and an error therefore leaves the earlier list in place.
  for (size_t i = 0; i < list.size(); ++i) {
    auto s2 = ctx.Push(i);
    ctx.ResolveAssetPath(list[i]);
  }
  buildList_ = std::move(list);
}

void SceneManager::Failed(const std::string& error) {
  Log::Error(error);
  sceneLoadFailed.Raise(error);
}

void SceneManager::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= int(buildList_.size())) {
    Failed("LoadScene: no scene at build index " + std::to_string(buildIndex) + " (the build list has " +
           std::to_string(buildList_.size()) + ")");
    return;
  }
  // Replaces any earlier request, so the last call in a frame wins. A bad index returns above and
  // leaves an earlier request standing.
  pending_ = Pending{buildList_[buildIndex], buildIndex};
}

void SceneManager::LoadScene(const std::string& relativePath) {
  int index = -1;
  // An unlisted path keeps -1, and a path listed twice gets its last index. The file itself isn't
  // looked at until the load runs.
  for (size_t i = 0; i < buildList_.size(); ++i)
    if (buildList_[i] == relativePath) index = int(i);
  pending_ = Pending{relativePath, index};
}

bool SceneManager::LoadSceneNow(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= int(buildList_.size())) {
    Failed("LoadScene: no scene at build index " + std::to_string(buildIndex));
    return false;
  }
  return LoadSceneFileNow(buildList_[buildIndex], buildIndex);
}

bool SceneManager::LoadSceneFileNow(const std::string& relativePath, int buildIndex) {
  ObjectTree tree;
  try {
    // Build list entries were checked when the list was read; this catches a path given
    // directly (LoadScene(path), --scene), so the error names that path.
    ReadContext where(relativePath, engine_.config().assetsDir);
    const std::string full = where.ResolveAssetPath(relativePath);
    tree = ReadSceneFile(full, engine_.config().assetsDir);
  } catch (const std::exception& e) {
    Failed(std::string("scene not loaded: ") + e.what());
    return false;
  }
  World& w = engine_.world();
  const int old = w.currentSceneId();
  // Told before UnloadScene, while the old scene's objects are still in the world.
  engine_.NotifySceneUnloading(old);
  w.UnloadScene(old);
  // Each load gets a new id, counting from 1, even when the same scene is loaded again, so its
  // objects can be told from those of the load before.
  const int id = ++nextSceneId_;
  w.SetCurrentSceneId(id);
  // Set before Awaken, so OnCreate code that asks for the active scene gets the new one.
  activeIndex_ = buildIndex;
  activePath_ = relativePath;
  auto roots = w.Adopt(std::move(tree), nullptr, id);
  w.Awaken(roots);
  // A second copy of a singleton destroys itself while it is created: let it go now,
  // before it could start.
  w.FlushDestroyed();
  sceneLoaded.Raise(buildIndex);
  return true;
}

void SceneManager::ProcessPendingLoad() {
  if (!pending_) return;
  // The request is copied and cleared before the load. A component that calls LoadScene while it
  // awakens thus leaves a new request, which a reset after the load would wipe out.
  Pending p = *pending_;
  pending_.reset();
  LoadSceneFileNow(p.path, p.index);
}

void SceneManager::KeepAcrossSceneLoads(Object* o) {
  if (o && o->world()) o->world()->KeepAcrossSceneLoads(o);
}

}  // namespace cr
