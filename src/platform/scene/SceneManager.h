// SceneManager: the build list (assets/build.json, {"scenes": [...]}, index 0 is the
// boot scene) and scene loads. A load asked for during a frame takes effect at its end
// (phase 9): the new file is read first, and only if it reads cleanly are the old
// scene's objects disabled and destroyed (except those kept across loads), then the new
// scene's objects created; they start on the next frame.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Event.h"

namespace cr {

class Engine;
class Object;

class SceneManager {
 public:
  explicit SceneManager(Engine& engine) : engine_(engine) {}

  // The running engine's scene manager.
  static SceneManager& Get();

  // Reads assets/build.json. Throws SceneError.
  void LoadBuildList();
  const std::vector<std::string>& buildList() const { return buildList_; }
  int sceneCountInBuildSettings() const { return int(buildList_.size()); }
  int activeBuildIndex() const { return activeIndex_; }
  const std::string& activeScenePath() const { return activePath_; }

  // At the end of this frame. An index outside the build list is an error in the log.
  void LoadScene(int buildIndex);
  void LoadScene(const std::string& relativePath);
  // At once; false (with the error logged) when the file cannot be read, and then the
  // old scene stays.
  bool LoadSceneNow(int buildIndex);
  bool LoadSceneFileNow(const std::string& relativePath, int buildIndex = -1);
  void ProcessPendingLoad();
  bool loadPending() const { return pending_.has_value(); }

  static void KeepAcrossSceneLoads(Object* o);

  // Raised after a scene was loaded and awakened, with its build index (-1: a file
  // outside the build list).
  Event<int> sceneLoaded;
  // Raised when a load fails (the error is logged, and the old scene stays), with the
  // error, so the program can stop or show it.
  Event<const std::string&> sceneLoadFailed;

 private:
  void Failed(const std::string& error);

  struct Pending {
    std::string path;
    int index;
  };
  Engine& engine_;
  std::vector<std::string> buildList_;
  int activeIndex_ = -1;
  std::string activePath_;
  int nextSceneId_ = 0;
  std::optional<Pending> pending_;
};

}  // namespace cr
