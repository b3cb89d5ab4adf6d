#include "platform/store/Prefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <ctime>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <system_error>

#include "platform/core/Log.h"

namespace cr {
namespace fs = std::filesystem;

namespace {
struct PrefsState {
  fs::path file;         // empty: not open
  bool persist = false;  // false: values in memory only (not open, or the file is unreadable)
  bool dirty = false;    // a write failed; Save retries
  bool writeFailing = false;
  std::map<std::string, int, std::less<>> values;
  Prefs::BeforeRenameHook beforeRename;
};
PrefsState& State() {
  static PrefsState s;
  return s;
}

std::string ErrnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

// Built by appending: g++ 12 at -O2 warns falsely (-Wrestrict) on "'" + std::string.
std::string Quoted(const fs::path& p) {
  std::string out = p.string();
  out.insert(out.begin(), '\'');
  out += '\'';
  return out;
}

// Reads the whole file. Nothing (and no error) when it does not exist.
std::optional<std::string> ReadFile(const fs::path& file, std::string& error) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) error = ErrnoText(errno);
    return std::nullopt;
  }
  std::string text;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    error = "it is a directory";
    ::close(fd);
    return std::nullopt;
  }
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = ErrnoText(errno);
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    text.append(buffer, size_t(n));
  }
  ::close(fd);
  return text;
}

// What is wrong with the file's text, or "" when it parsed into `out`.
std::string Parse(const std::string& text, std::map<std::string, int, std::less<>>& out) {
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // Drop the library's "[json.exception.parse_error.101] " tag; the rest is the position.
    std::string what = e.what();
    if (auto close = what.find("] "); what.starts_with("[") && close != std::string::npos) {
      what.erase(0, close + 2);
    }
    return "not valid JSON: " + what;
  }
  if (!doc.is_object()) {
    return std::string("the top level is ") + doc.type_name() + ", not an object";
  }
  std::map<std::string, int, std::less<>> values;
  for (auto& [key, value] : doc.items()) {
    const std::string name = "the value of \"" + key + "\"";
    if (value.is_number_unsigned()) {
      const auto v = value.get<uint64_t>();
      if (v > uint64_t(INT_MAX)) return name + " (" + value.dump() + ") does not fit in an int";
      values[key] = int(v);
    } else if (value.is_number_integer()) {
      const auto v = value.get<int64_t>();
      if (v < INT_MIN || v > INT_MAX) {
        return name + " (" + value.dump() + ") does not fit in an int";
      }
      values[key] = int(v);
    } else if (value.is_number_float()) {
      return name + " (" + value.dump() + ") is not a whole number";
    } else {
      return name + " is " + (value.is_array() || value.is_object() ? "an " : "a ") +
             value.type_name() + ", not an integer";
    }
  }
  out = std::move(values);
  return {};
}

// "<file>.damaged-20240501T120000Z", with "-1", "-2", ... when that name is taken, so an
// earlier damaged file is never replaced.
fs::path AsideName(const fs::path& file) {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  ::gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  const std::string base = file.string() + ".damaged-" + stamp;
  fs::path candidate = base;
  std::error_code ec;
  for (int n = 1; fs::exists(fs::symlink_status(candidate, ec)); ++n) {
    candidate = base + "-" + std::to_string(n);
  }
  return candidate;
}

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    done += size_t(n);
  }
  return true;
}

// Writes `text` to "<file>.tmp", syncs it and renames it over `file`. On failure `error`
// says which step failed; the file itself is untouched.
bool WriteAtomically(const fs::path& file, const std::string& text, std::string& error) {
  fs::path temp = file;
  temp += ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot create " + Quoted(temp) + ": " + ErrnoText(errno);
    return false;
  }
  bool ok = WriteAll(fd, text);
  if (!ok) error = "cannot write " + Quoted(temp) + ": " + ErrnoText(errno);
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    error = "cannot sync " + Quoted(temp) + ": " + ErrnoText(errno);
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = "cannot close " + Quoted(temp) + ": " + ErrnoText(errno);
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  auto& hook = State().beforeRename;
  if (hook && !hook(temp)) {
    error = "the write was stopped before the rename";
    return false;  // the temporary file stays, as after a crash
  }
  if (::rename(temp.c_str(), file.c_str()) != 0) {
    error = "cannot rename " + Quoted(temp) + " to " + Quoted(file) + ": " + ErrnoText(errno);
    ::unlink(temp.c_str());
    return false;
  }
  // The rename itself is only durable once the folder is synced. Some file systems cannot
  // sync a folder; the file is already whole then, so that is not an error.
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

std::string Serialise(const std::map<std::string, int, std::less<>>& values) {
  nlohmann::json doc = nlohmann::json::object();
  for (auto& [key, value] : values) doc[key] = value;
  // Keys are the game's own names; a stray invalid byte must not stop saving the rest.
  return doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

bool Persist() {
  auto& s = State();
  if (!s.persist) return true;
  std::string error;
  if (WriteAtomically(s.file, Serialise(s.values), error)) {
    s.dirty = false;
    if (s.writeFailing) Log::Info("prefs: " + Quoted(s.file) + " saved again");
    s.writeFailing = false;
    return true;
  }
  s.dirty = true;
  // Once per run of failures: a full disk would otherwise log on every change.
  if (!s.writeFailing) {
    Log::Error("prefs: cannot save " + Quoted(s.file) + ": " + error +
               "; the values stay in memory and saving is tried again on the next change");
  }
  s.writeFailing = true;
  return false;
}
}  // namespace

void Prefs::Open(const fs::path& file) {
  Close();
  auto& s = State();
  s.file = file;
  s.persist = true;
  std::string error;
  const std::optional<std::string> text = ReadFile(file, error);
  if (!error.empty()) {
    s.persist = false;
    Log::Error("prefs: cannot read " + Quoted(file) + ": " + error +
               "; the file is left as it is and the values stay in memory for this run");
    return;
  }
  if (!text) return;  // first run

  const std::string problem = Parse(*text, s.values);
  if (problem.empty()) return;
  s.values.clear();
  const fs::path aside = AsideName(file);
  std::error_code ec;
  fs::rename(file, aside, ec);
  if (ec) {
    // Without a copy aside, writing would destroy the only copy of the old values.
    s.persist = false;
    Log::Error("prefs: " + Quoted(file) + " is damaged (" + problem +
               ") and cannot be kept aside as " + Quoted(aside) + ": " + ec.message() +
               "; it is left as it is and the values stay in memory for this run");
    return;
  }
  Log::Error("prefs: " + Quoted(file) + " is damaged (" + problem + "); kept aside as " +
             Quoted(aside) + " and read as empty");
}

void Prefs::Close() {
  Save();
  auto& s = State();
  s.file.clear();
  s.persist = false;
  s.dirty = false;
  s.writeFailing = false;
  s.values.clear();
}

bool Prefs::IsOpen() { return !State().file.empty(); }

const fs::path& Prefs::File() { return State().file; }

int Prefs::GetInt(std::string_view key, int defaultValue) {
  auto& values = State().values;
  auto it = values.find(key);
  return it == values.end() ? defaultValue : it->second;
}

void Prefs::SetInt(std::string_view key, int value) {
  auto& s = State();
  auto it = s.values.find(key);
  if (it != s.values.end() && it->second == value && !s.dirty) return;
  if (it == s.values.end()) {
    s.values.emplace(std::string(key), value);
  } else {
    it->second = value;
  }
  Persist();
}

bool Prefs::HasKey(std::string_view key) { return State().values.contains(key); }

void Prefs::DeleteKey(std::string_view key) {
  auto& values = State().values;
  auto it = values.find(key);
  if (it == values.end()) return;
  values.erase(it);
  Persist();
}

void Prefs::DeleteAll() {
  auto& s = State();
  if (s.values.empty() && !s.dirty) return;
  s.values.clear();
  Persist();
}

bool Prefs::Save() { return State().dirty ? Persist() : true; }

void Prefs::SetBeforeRenameHook(BeforeRenameHook hook) { State().beforeRename = std::move(hook); }

}  // namespace cr
