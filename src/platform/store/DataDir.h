// Where the game keeps its own files (prefs, analytics): the --data-dir override, else
// $XDG_DATA_HOME/cellrally, else ~/.local/share/cellrally. Files it can make again go to
// the cache folder.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace cr {

// The data directory could not be found or made; what() names the path and the reason.
class DataDirError : public std::runtime_error {
 public:
  DataDirError(std::filesystem::path path, const std::string& message);
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class DataDir {
 public:
  static constexpr std::string_view kFolderName = "cellrally";

  // From --data-dir. A relative path is made absolute now, so a later change of the
  // working folder does not move the game's files.
  static void SetOverride(const std::filesystem::path& dir);
  static void ClearOverride();
  static bool HasOverride();

  // The folder, without touching the disk. A relative or empty $XDG_DATA_HOME is ignored,
  // as the XDG base directory rules ask. Throws DataDirError when there is no home folder.
  static std::filesystem::path Resolve();
  // The folder, created with its parents when missing. Throws DataDirError naming the path
  // when it cannot be created or is not a directory.
  static std::filesystem::path Ensure();
  // A file in the folder (the folder is created; the file is not).
  static std::filesystem::path File(std::string_view name);

  // $XDG_CACHE_HOME/cellrally, else ~/.cache/cellrally (not created); nothing when
  // there is no home folder.
  static std::optional<std::filesystem::path> CacheFolder();
};

}  // namespace cr
