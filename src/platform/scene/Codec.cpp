/*
 * Reads JSON into typed fields, writes them back, copies records for clones and caches loaded
 * assets. ReadContext carries the file name and the path of the current value, so a failure throws
 * a SceneError that says where it happened. Work that must wait for other objects is queued with
 * Defer and done by RunFixups. Records are handled field by field through the functions in their
 * TypeInfo, while the asset cache is shared by the whole process.
 */
#include "platform/scene/Codec.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <map>

#include "platform/core/JsonText.h"
#include "platform/loop/Engine.h"
#include "platform/scene/AssetPathCache.h"
#include "platform/scene/TypeRegistry.h"

namespace cr {
namespace fs = std::filesystem;

std::string ReadContext::JsonPath() const {
  std::string p;
  for (auto& s : path_) p += "/" + s;
  return p.empty() ? "/" : p;
}

void ReadContext::Fail(const std::string& what) const {
  throw SceneError(file_ + ": at " + JsonPath() + ": " + what);
}

void ReadContext::Expected(const std::string& expected, const Json& got) const {
  Fail("expected " + expected + ", got " + ShortJson(got));
}

void ReadContext::AddId(int id, Object* o) {
  // A second use of an id is an error, since references to it would be ambiguous.
  if (ids_.count(id)) Fail("the id " + std::to_string(id) + " is used twice");
  ids_[id] = o;
}

Object* ReadContext::ResolveObjectRef(const std::string& text) const {
  // "#12" or "#12/Child/Path"
  const size_t slash = text.find('/');
  // The first character is skipped unchecked, so the caller must pass text that starts with "#".
  // In "#12/Child" the slash is at 3, and 2 characters from position 1 give "12".
  const std::string idText = text.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
  int id = 0;
  try {
    size_t used = 0;
    id = std::stoi(idText, &used);
    // stoi stops at the first character it cannot use, so "12abc" would pass as 12 without this
    // check. The throw lands in the catch below.
    if (used != idText.size()) throw std::invalid_argument(idText);
  } catch (const std::exception&) {
    Fail("the reference \"" + text + "\" has no numeric id");
  }
  auto it = ids_.find(id);
  if (it == ids_.end()) Fail("the reference \"" + text + "\" names no object of this file");
  Object* o = it->second;
  if (slash != std::string::npos) {
    Object* child = o->Find(text.substr(slash + 1));
    if (!child) Fail("the reference \"" + text + "\" names no child of object " + std::to_string(id));
    o = child;
  }
  return o;
}

// Stores the current path with the work, so a later failure still names the value that caused it.
void ReadContext::Defer(std::function<void()> fixup) { fixups_.emplace_back(path_, std::move(fixup)); }

void ReadContext::RunFixups() {
  auto saved = path_;
  // Fix-ups may defer more (a template instance's overrides); run until none are left.
  for (size_t i = 0; i < fixups_.size(); ++i) {
    path_ = fixups_[i].first;
    // Copied out of the list because the call may add fix-ups, and a growing vector would move the
    // function while it runs.
    auto fn = fixups_[i].second;
    fn();
  }
  fixups_.clear();
  path_ = saved;
}

std::string ReadContext::ResolveAssetPath(const std::string& relative) const {
  std::string full;
  // The running engine's cache is used only if it serves the same folder; otherwise its answers
  // would belong to another root.
  AssetPathCache* cache = Engine::CurrentSystem<AssetPathCache>();
  const std::string problem = cache && cache->assetsDir() == assetsDir_
                                  ? cache->Resolve(relative, full)
                                  : AssetPathInside(assetsDir_, assetsDir_, relative, full);
  if (!problem.empty()) Fail("the asset path \"" + ShortText(relative, 200) + "\" " + problem);
  return full;
}

// Returns an empty string on success and otherwise the end of a sentence for the caller's message.
// `full` is written only on success.
std::string AssetPathInside(const std::string& assetsDir, const std::string& base, const std::string& relative,
                            std::string& full, const fs::path* canonicalRoot) {
  const fs::path rel(relative);
  if (relative.empty() || rel.is_absolute()) return "must be relative to the asset folder";
  std::error_code ec;
  const fs::path root = canonicalRoot ? *canonicalRoot : fs::weakly_canonical(fs::path(assetsDir), ec);
  if (ec) return "cannot be resolved: the asset folder: " + ec.message();
  // Links and ".." are followed before the comparison, and the last parts of the path need not
  // exist yet.
  const fs::path path = fs::weakly_canonical(fs::path(base) / rel, ec);
  if (ec) return "cannot be resolved: " + ec.message();
  // Compares whole path components, so with the root "/g/assets" the path "/g/assets2/a" is
  // outside, though its text begins the same. The root must be used up completely.
  auto [rootEnd, pathIt] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
  if (rootEnd != root.end()) return "leaves the asset folder";
  full = path.string();
  return {};
}

// Sorts on first use, then takes the entry just before the upper bound, which is the one with the
// highest order among equal keys. Two entries for one handle with orders 0 and 1 therefore give
// the second. A handle without an entry comes back unchanged.
Handle CloneContext::Remap(Handle h) const {
  if (!sorted_) {
    std::sort(map_.begin(), map_.end(),
              [](const Entry& a, const Entry& b) { return a.from != b.from ? a.from < b.from : a.order < b.order; });
    sorted_ = true;
  }
  const uint64_t key = Key(h);
  auto it = std::upper_bound(map_.begin(), map_.end(), key, [](uint64_t k, const Entry& e) { return k < e.from; });
  return it == map_.begin() || std::prev(it)->from != key ? h : std::prev(it)->to;
}

namespace {
std::string NumberText(double d) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", d);
  return buf;
}
}  // namespace

float ReadNumber(const Json& v, ReadContext& ctx) {
  if (!v.is_number()) ctx.Expected("a number", v);
  const double d = v.get<double>();
  // Written as a negation so that NaN, which fails every comparison, is refused too. The check
  // must precede the cast, since a double outside the float range has no defined conversion.
  if (!(std::abs(d) <= double(std::numeric_limits<float>::max())))
    ctx.Expected("a number from -3.4e38 to 3.4e38", v);
  return float(d);
}

int ReadInt(const Json& v, ReadContext& ctx) {
  if (!v.is_number_integer()) ctx.Expected("an integer", v);
  // Unsigned values are compared as unsigned, because 18446744073709551615 read as a signed number
  // would become -1 and seem to fit.
  const bool fits = v.is_number_unsigned() ? v.get<uint64_t>() <= uint64_t(INT_MAX)
                                           : v.get<int64_t>() >= INT_MIN && v.get<int64_t>() <= INT_MAX;
  if (!fits) ctx.Expected("an integer from " + std::to_string(INT_MIN) + " to " + std::to_string(INT_MAX), v);
  return int(v.get<int64_t>());
}

void CheckNumberLimits(double value, double min, double max, bool integer, const Json& v, ReadContext& ctx) {
  // Both bounds are allowed values; `integer` changes only the wording of the error.
  if (value >= min && value <= max) return;
  const std::string kind = integer ? "an integer" : "a number";
  if (max == std::numeric_limits<double>::infinity())
    ctx.Expected(kind + " of at least " + NumberText(min), v);
  ctx.Expected(kind + " from " + NumberText(min) + " to " + NumberText(max), v);
}

void CheckListLimits(const Json& v, double min, double max, ReadContext& ctx) {
  if (!v.is_array()) return;  // the list's own reader says what it expected
  const double n = double(v.size());
  if (n >= min && n <= max) return;
  ctx.Fail("expected a list of " + (min == max ? NumberText(min) : NumberText(min) + " to " + NumberText(max)) +
           " entries, got " + std::to_string(v.size()));
}

std::string AxisKeysError(int axes) {
  static const char* names[] = {"x", "y", "z", "w"};
  std::string list;
  // For 3 axes the separators are none, ", " and " and ", giving "x, y and z". The table allows at
  // most 4 axes.
  for (int i = 0; i < axes; ++i) list += std::string(i == 0 ? "" : i + 1 == axes ? " and " : ", ") + names[i];
  return "a vector has only the keys " + list;
}

void Codec<Color>::Read(const Json& v, Color& out, ReadContext& ctx) {
  if (v.is_string()) {
    const std::string s = v.get<std::string>();
    // The digits are checked first, so the conversion below cannot throw.
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
        s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
      // In "#ff8000", byte(1) takes "80" from position 3, which is 128 / 255, about 0.5.
      auto byte = [&](int i) { return float(std::stoi(s.substr(1 + 2 * i, 2), nullptr, 16)) / 255.0f; };
      out = Color(byte(0), byte(1), byte(2), s.size() == 9 ? byte(3) : 1.0f);
      return;
    }
    ctx.Expected("a colour \"#rrggbb\" or \"#rrggbbaa\"", v);
  }
  if (!v.is_array() || (v.size() != 3 && v.size() != 4)) ctx.Expected("a colour [r, g, b, a]", v);
  // Alpha stays 1 when only three numbers are given.
  float c[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < v.size(); ++i) {
    auto s = ctx.Push(i);
    c[i] = ReadNumber(v[i], ctx);
  }
  out = Color(c[0], c[1], c[2], c[3]);
}

// Fields missing from the JSON keep the values the record already has, while an unknown key is an
// error, so a misspelt name does not pass unnoticed.
void ReadRecord(const TypeInfo& type, void* record, const Json& v, ReadContext& ctx) {
  if (!v.is_object()) ctx.Expected("an object of " + type.name, v);
  for (auto& [key, value] : v.items()) {
    if (key == "type") continue;
    const FieldInfo* f = type.FindField(key);
    auto s = ctx.Push(key);
    if (!f) ctx.Fail(type.name + " has no field \"" + key + "\"");
    try {
      f->read(record, value, ctx);
    } catch (const SceneError&) {
      // A SceneError already names the file and path, so it goes on unchanged.
      throw;
    } catch (const Json::exception& e) {
      // The file and the path of the value, which the library's message lacks.
      ctx.Fail(JsonLibraryMessage(e));
    }
  }
}

Json WriteRecord(const TypeInfo& type, const void* record) {
  Json o = Json::object();
  type.ForEachField([&](const FieldInfo& f) { o[f.name] = f.write(record); });
  return o;
}

void CopyRecord(const TypeInfo& type, void* dst, const void* src, CloneContext& ctx) {
  // Run for every field of every clone: the chain of bases directly, no callback.
  for (const TypeInfo* t : type.Chain())
    for (const FieldInfo& f : t->fields) f.copy(dst, src, ctx);
}

// Accepts a name or a number, but a number must be one of the registered values. An unknown name
// falls through to the error that lists the valid ones.
int ReadEnum(const EnumInfo* info, const std::string& typeName, const Json& v, ReadContext& ctx) {
  if (!info) ctx.Fail("the enumeration " + typeName + " is not registered");
  if (v.is_number_integer()) {
    const int n = ReadInt(v, ctx);
    if (!info->NameOf(n)) ctx.Fail(std::to_string(n) + " is not a value of " + info->name);
    return n;
  }
  if (v.is_string()) {
    if (const int* n = info->ValueOf(v.get<std::string>())) return *n;
  }
  std::string names;
  for (auto& [n, val] : info->values) names += (names.empty() ? "" : ", ") + n;
  ctx.Expected("one of " + info->name + " (" + names + ")", v);
}

// Writes the name where there is one and the plain number otherwise.
Json WriteEnum(const EnumInfo* info, int value) {
  if (info)
    if (const std::string* n = info->NameOf(value)) return *n;
  return value;
}

namespace {
// byPath holds the assets alive, which keeps the addresses used as keys in paths from being
// reused. The type is part of the first key, so one file can be loaded as two types.
struct AssetCache {
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> byPath;
  std::map<const void*, std::string> paths;
};
// Loaded assets are immutable and shared by every engine of the process.
AssetCache& Cache() {
  static AssetCache cache;
  return cache;
}
}  // namespace

std::shared_ptr<void> LoadAssetCached(std::type_index type, const std::string& fullPath,
                                      const std::function<std::shared_ptr<void>(const std::string&)>& load) {
  auto& c = Cache();
  auto key = std::make_pair(type, fullPath);
  auto it = c.byPath.find(key);
  if (it != c.byPath.end()) return it->second;
  // If loading throws, nothing has been stored and the next request tries again.
  auto asset = load(fullPath);
  c.byPath[key] = asset;
  c.paths[asset.get()] = fullPath;
  return asset;
}

// Both maps go together. Assets still held elsewhere live on, but AssetPathOf no longer knows
// them.
void ForgetCachedAssets() {
  Cache().byPath.clear();
  Cache().paths.clear();
}

std::string RunningAssetsDir() {
  const Engine* e = Engine::Current();
  return e ? e->config().assetsDir : std::string("assets");
}

// Gives the path relative to the running engine's asset folder, the full path if it lies elsewhere
// or no folder is known, and an empty string for an asset not in the cache.
std::string AssetPathOf(const void* asset) {
  auto& c = Cache();
  auto it = c.paths.find(asset);
  if (it == c.paths.end()) return {};
  std::string p = it->second;
  if (AssetPathCache* cache = Engine::CurrentSystem<AssetPathCache>())
    if (const fs::path* canonicalRoot = cache->CanonicalRoot()) {
      // The closing slash keeps a sibling such as "/g/assets2" from matching "/g/assets";
      // "/g/assets/ui/a.png" becomes "ui/a.png".
      const std::string root = canonicalRoot->string() + "/";
      if (p.rfind(root, 0) == 0) p = p.substr(root.size());
    }
  return p;
}

}  // namespace cr
