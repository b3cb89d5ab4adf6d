// AssetPathCache: where the asset paths of an engine's scene, template and asset files
// lead, worked out once per path while the engine runs. The asset folder does not move
// under a running game, and working a path out (every symbolic link on the way followed)
// takes system calls that a level load would otherwise make for each asset it names.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/loop/Engine.h"

namespace cr {

class AssetPathCache : public EngineSystem {
 public:
  explicit AssetPathCache(Engine& engine) : assetsDir_(engine.config().assetsDir) {}
  bool RunsIn(FramePhase) const override { return false; }

  const std::string& assetsDir() const { return assetsDir_; }
  // AssetPathInside(assetsDir(), assetsDir(), relative, full). A path is kept only once
  // it led to something that exists inside the folder: a refused or missing one is
  // worked out again each time, so a file that appears later is checked as it is then.
  std::string Resolve(const std::string& relative, std::string& full);
  // The asset folder with its links followed; null when it cannot be resolved.
  const std::filesystem::path* CanonicalRoot();

 private:
  std::string assetsDir_;
  std::optional<std::filesystem::path> root_;
  std::unordered_map<std::string, std::string> resolved_;
};

}  // namespace cr
