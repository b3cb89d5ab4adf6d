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
#include <string>
#include <system_error>
#include <vector>

#include "platform/core/Files.h"
#include "platform/core/JsonText.h"
#include "platform/core/Log.h"
#include "platform/loop/Engine.h"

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

bool Persist(PrefsState& s);
// Saves what was changed since the last good write; true when nothing is left unsaved.
bool SaveIfDirty(PrefsState& s) { return !s.dirty || Persist(s); }

// Each engine's values, made with it; what a failed write left in memory is saved when
// the engine quits and again when it goes.
class PrefsStore : public EngineSystem {
 public:
  PrefsState state;
  ~PrefsStore() override { SaveIfDirty(state); }
  bool RunsIn(FramePhase) const override { return false; }
  void OnQuit() override { SaveIfDirty(state); }
};
CR_ENGINE_SYSTEM(PrefsStore);

// The running engine's values, or null when no engine runs.
PrefsState* Current() {
  PrefsStore* store = Engine::CurrentSystem<PrefsStore>();
  return store ? &store->state : nullptr;
}
// For a change: there must be an engine to keep it.
PrefsState& Require() { return Engine::Get().System<PrefsStore>()->state; }

// Far above what the game's handful of integers take (under 1 KiB).
constexpr size_t MaxPrefsBytes = size_t(1) << 20;

// Built by appending: g++ 12 at -O2 warns falsely (-Wrestrict) on "'" + std::string.
std::string Quoted(const fs::path& p) {
  std::string out = p.string();
  out.insert(out.begin(), '\'');
  out += '\'';
  return out;
}

using Values = std::map<std::string, int, std::less<>>;

struct Parsed {
  std::string damage;              // the file as a whole cannot be read: why
  Values values;                   // the keys that hold an int
  std::vector<std::string> bad;    // what is wrong with each other key
};

// What is wrong with one value, or "" when it is an int (set into `out`).
std::string CheckValue(const std::string& key, const nlohmann::json& value, int& out) {
  const std::string name = "the value of \"" + ShortText(key, 60) + "\"";
  if (value.is_number_unsigned()) {
    const auto v = value.get<uint64_t>();
    if (v > uint64_t(INT_MAX)) return name + " (" + value.dump() + ") does not fit in an int";
    out = int(v);
  } else if (value.is_number_integer()) {
    const auto v = value.get<int64_t>();
    if (v < INT_MIN || v > INT_MAX) return name + " (" + value.dump() + ") does not fit in an int";
    out = int(v);
  } else if (value.is_number_float()) {
    return name + " (" + ShortJson(value) + ") is not a whole number";
  } else {
    return name + " is " + (value.is_array() || value.is_object() ? "an " : "a ") + value.type_name() +
           ", not an integer";
  }
  return {};
}

Parsed Parse(const std::string& text) {
  Parsed out;
  nlohmann::json doc;
  try {
    doc = ParseJsonText(text);
  } catch (const JsonTextError& e) {
    out.damage = e.what();
    return out;
  }
  if (!doc.is_object()) {
    out.damage = std::string("the top level is ") + doc.type_name() + ", not an object";
    return out;
  }
  for (auto& [key, value] : doc.items()) {
    int v = 0;
    if (std::string problem = CheckValue(key, value, v); !problem.empty())
      out.bad.push_back(std::move(problem));
    else
      out.values[key] = v;
  }
  return out;
}

// "a; b; c and 4 more": a list of problems that stays one readable line.
std::string Listed(const std::vector<std::string>& problems) {
  constexpr size_t Shown = 3;
  std::string out;
  for (size_t i = 0; i < problems.size() && i < Shown; ++i) out += (i ? "; " : "") + problems[i];
  if (problems.size() > Shown) out += " and " + std::to_string(problems.size() - Shown) + " more";
  return out;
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

// Writes `text` to "<file>.tmp", syncs it and renames it over `file`. On failure `error`
// says which step failed; the file itself is untouched.
bool WriteAtomically(const fs::path& file, const std::string& text, const Prefs::BeforeRenameHook& hook,
                     std::string& error) {
  fs::path temp = file;
  temp += ".tmp";
  // A fresh file: whatever a crash or someone else left under the name (a FIFO would block
  // the open, a link would send the values elsewhere) goes first.
  ::unlink(temp.c_str());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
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

bool Persist(PrefsState& s) {
  if (!s.persist) return true;
  std::string error;
  if (WriteAtomically(s.file, Serialise(s.values), s.beforeRename, error)) {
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
  auto& s = Require();
  s.file = file;
  s.persist = true;
  const FileText read = ReadRegularFile(file, MaxPrefsBytes);
  if (read.missing) return;  // first run
  if (!read.ok() && !read.tooLarge) {
    s.persist = false;
    Log::Error("prefs: cannot read " + Quoted(file) + ": " + read.error +
               "; the file is left as it is and the values stay in memory for this run");
    return;
  }

  Parsed parsed = read.tooLarge ? Parsed{read.error, {}, {}} : Parse(read.text);
  const fs::path aside = AsideName(file);
  std::error_code ec;
  if (!parsed.damage.empty()) {
    fs::rename(file, aside, ec);
    if (ec) {
      // Without a copy aside, writing would destroy the only copy of the old values.
      s.persist = false;
      Log::Error("prefs: " + Quoted(file) + " is damaged (" + parsed.damage + ") and cannot be kept aside as " +
                 Quoted(aside) + ": " + ec.message() +
                 "; it is left as it is and the values stay in memory for this run");
      return;
    }
    Log::Error("prefs: " + Quoted(file) + " is damaged (" + parsed.damage + "); kept aside as " + Quoted(aside) +
               " and read as empty");
    return;
  }

  s.values = std::move(parsed.values);
  if (parsed.bad.empty()) return;
  // Some keys hold what no int can be: the others are kept, and the file as it was is
  // copied aside before it is written again without them.
  fs::copy_file(file, aside, fs::copy_options::none, ec);
  if (ec) {
    s.persist = false;
    Log::Error("prefs: " + Quoted(file) + ": " + Listed(parsed.bad) +
               "; those keys are left out and the others kept, but the file cannot be kept aside as " +
               Quoted(aside) + ": " + ec.message() + "; it is left as it is and the values stay in memory for this run");
    return;
  }
  Log::Error("prefs: " + Quoted(file) + ": " + Listed(parsed.bad) +
             "; those keys are left out and the others kept; the file as it was is kept aside as " + Quoted(aside));
  Persist(s);
}

void Prefs::Close() {
  PrefsState* s = Current();
  if (!s) return;
  SaveIfDirty(*s);
  s->file.clear();
  s->persist = false;
  s->dirty = false;
  s->writeFailing = false;
  s->values.clear();
}

bool Prefs::IsOpen() {
  const PrefsState* s = Current();
  return s && !s->file.empty();
}

const fs::path& Prefs::File() {
  static const fs::path none;
  const PrefsState* s = Current();
  return s ? s->file : none;
}

int Prefs::GetInt(std::string_view key, int defaultValue) {
  const PrefsState* s = Current();
  if (!s) return defaultValue;
  auto it = s->values.find(key);
  return it == s->values.end() ? defaultValue : it->second;
}

void Prefs::SetInt(std::string_view key, int value) {
  auto& s = Require();
  auto it = s.values.find(key);
  if (it != s.values.end() && it->second == value && !s.dirty) return;
  if (it == s.values.end()) {
    s.values.emplace(std::string(key), value);
  } else {
    it->second = value;
  }
  Persist(s);
}

bool Prefs::HasKey(std::string_view key) {
  const PrefsState* s = Current();
  return s && s->values.contains(key);
}

void Prefs::DeleteKey(std::string_view key) {
  auto& s = Require();
  auto it = s.values.find(key);
  if (it == s.values.end()) return;
  s.values.erase(it);
  Persist(s);
}

void Prefs::DeleteAll() {
  auto& s = Require();
  if (s.values.empty() && !s.dirty) return;
  s.values.clear();
  Persist(s);
}

bool Prefs::Save() {
  PrefsState* s = Current();
  return !s || SaveIfDirty(*s);
}

void Prefs::SetBeforeRenameHook(BeforeRenameHook hook) { Require().beforeRename = std::move(hook); }

}  // namespace cr
