/*
 * Works out asset paths through AssetPathInside and remembers the results that exist, along with
 * the canonical asset folder, which is resolved on first need.
 */
#include "platform/scene/AssetPathCache.h"

#include "platform/scene/Codec.h"

namespace cr {
namespace fs = std::filesystem;

CR_ENGINE_SYSTEM(AssetPathCache);

const fs::path* AssetPathCache::CanonicalRoot() {
  if (!root_) {
    std::error_code ec;
    fs::path root = fs::weakly_canonical(fs::path(assetsDir_), ec);
    // Leaves root_ empty, so the next call tries again.
    if (ec) return nullptr;  // AssetPathInside says why
    root_ = std::move(root);
  }
  return &*root_;
}

std::string AssetPathCache::Resolve(const std::string& relative, std::string& full) {
  if (auto it = resolved_.find(relative); it != resolved_.end()) {
    full = it->second;
    return {};
  }
  std::string problem = AssetPathInside(assetsDir_, assetsDir_, relative, full, CanonicalRoot());
  std::error_code ec;
  // An error from exists counts as missing, so the path is returned but not kept.
  if (problem.empty() && fs::exists(fs::path(full), ec)) resolved_.emplace(relative, full);
  return problem;
}

}  // namespace cr
