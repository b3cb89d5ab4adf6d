/*
 * Works out which folder holds the game's files and creates it on demand. Resolve takes the first
 * of the override, the XDG variable and the home folder; Ensure creates that choice, and File
 * builds on Ensure, so asking for a file's path can touch the disk. Only the override is
 * remembered: without one, the environment is read again on each call. CacheFolder does not look
 * at the override and returns nothing where Resolve would throw.
 */
#include "platform/store/DataDir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <system_error>
#include <vector>

namespace cr {
namespace fs = std::filesystem;

namespace {
std::optional<fs::path>& Override() {
  static std::optional<fs::path> dir;
  return dir;
}

// An environment variable that holds an absolute path, or nothing.
std::optional<fs::path> AbsoluteFromEnv(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) return std::nullopt;
  fs::path p(value);
  if (!p.is_absolute()) return std::nullopt;
  return p;
}

// $HOME first (the user may point it elsewhere on purpose), then the password database.
std::optional<fs::path> HomeFolder() {
  if (auto home = AbsoluteFromEnv("HOME")) return home;
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when it has no suggested size, hence the fallback.
  std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  // A user without an entry also yields 0 but leaves `found` null, so both are tested. The strings
  // in `entry` point into `buffer`, so the path is copied out before it goes.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir && found->pw_dir[0] == '/') {
    return fs::path(found->pw_dir);
  }
  return std::nullopt;
}
}  // namespace

DataDirError::DataDirError(fs::path path, const std::string& message)
    : std::runtime_error(message), path_(std::move(path)) {}

void DataDir::SetOverride(const fs::path& dir) {
  if (dir.empty()) {
    Override().reset();
    return;
  }
  std::error_code ec;
  fs::path absolute = fs::absolute(dir, ec);
  // Keeps the path as given if it cannot be made absolute. Normalising works on the text alone, so
  // "/a/b/../c" becomes "/a/c" even when b is a link.
  Override() = (ec ? dir : absolute).lexically_normal();
}

void DataDir::ClearOverride() { Override().reset(); }

bool DataDir::HasOverride() { return Override().has_value(); }

fs::path DataDir::Resolve() {
  if (Override()) return *Override();
  if (auto xdg = AbsoluteFromEnv("XDG_DATA_HOME")) return *xdg / kFolderName;
  if (auto home = HomeFolder()) return *home / ".local" / "share" / kFolderName;
  throw DataDirError({},
                     "cannot find the data directory: neither $XDG_DATA_HOME nor $HOME holds an "
                     "absolute path and the user has no home folder; pass --data-dir");
}

fs::path DataDir::Ensure() {
  const fs::path dir = Resolve();
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    throw DataDirError(dir,
                       "cannot create the data directory '" + dir.string() + "': " + ec.message());
  }
  if (!fs::is_directory(dir, ec)) {
    throw DataDirError(dir,
                       "the data directory '" + dir.string() + "' exists but is not a directory");
  }
  return dir;
}

fs::path DataDir::File(std::string_view name) { return Ensure() / fs::path(name); }

std::optional<fs::path> DataDir::CacheFolder() {
  if (auto xdg = AbsoluteFromEnv("XDG_CACHE_HOME")) return *xdg / kFolderName;
  if (auto home = HomeFolder()) return *home / ".cache" / kFolderName;
  return std::nullopt;
}

}  // namespace cr
