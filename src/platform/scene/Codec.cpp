#include "platform/scene/Codec.h"

#include <filesystem>
#include <map>
#include <mutex>

#include "platform/loop/Engine.h"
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
  std::string shown = got.dump();
  if (shown.size() > 60) shown = shown.substr(0, 57) + "...";
  Fail("expected " + expected + ", got " + shown);
}

void ReadContext::AddId(int id, Object* o) {
  if (ids_.count(id)) Fail("the id " + std::to_string(id) + " is used twice");
  ids_[id] = o;
}

Object* ReadContext::ResolveObjectRef(const std::string& text) const {
  // "#12" or "#12/Child/Path"
  const size_t slash = text.find('/');
  const std::string idText = text.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
  int id = 0;
  try {
    size_t used = 0;
    id = std::stoi(idText, &used);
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

void ReadContext::Defer(std::function<void()> fixup) { fixups_.emplace_back(path_, std::move(fixup)); }

void ReadContext::RunFixups() {
  auto saved = path_;
  // Fix-ups may defer more (a template instance's overrides); run until none are left.
  for (size_t i = 0; i < fixups_.size(); ++i) {
    path_ = fixups_[i].first;
    auto fn = fixups_[i].second;
    fn();
  }
  fixups_.clear();
  path_ = saved;
}

std::string ReadContext::ResolveAssetPath(const std::string& relative) const {
  fs::path rel(relative);
  if (relative.empty() || rel.is_absolute()) Fail("the asset path \"" + relative + "\" must be relative to the asset folder");
  const fs::path root = fs::weakly_canonical(fs::path(assetsDir_));
  const fs::path full = fs::weakly_canonical(root / rel);
  auto [rootEnd, fullIt] = std::mismatch(root.begin(), root.end(), full.begin(), full.end());
  if (rootEnd != root.end()) Fail("the asset path \"" + relative + "\" leaves the asset folder");
  return full.string();
}

float ReadNumber(const Json& v, ReadContext& ctx) {
  if (!v.is_number()) ctx.Expected("a number", v);
  return v.get<float>();
}

void Codec<Color>::Read(const Json& v, Color& out, ReadContext& ctx) {
  if (v.is_string()) {
    const std::string s = v.get<std::string>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
        s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
      auto byte = [&](int i) { return float(std::stoi(s.substr(1 + 2 * i, 2), nullptr, 16)) / 255.0f; };
      out = Color(byte(0), byte(1), byte(2), s.size() == 9 ? byte(3) : 1.0f);
      return;
    }
    ctx.Expected("a colour \"#rrggbb\" or \"#rrggbbaa\"", v);
  }
  if (!v.is_array() || (v.size() != 3 && v.size() != 4)) ctx.Expected("a colour [r, g, b, a]", v);
  float c[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < v.size(); ++i) {
    auto s = ctx.Push(i);
    c[i] = ReadNumber(v[i], ctx);
  }
  out = Color(c[0], c[1], c[2], c[3]);
}

void ReadRecord(const TypeInfo& type, void* record, const Json& v, ReadContext& ctx) {
  if (!v.is_object()) ctx.Expected("an object of " + type.name, v);
  for (auto& [key, value] : v.items()) {
    if (key == "type") continue;
    const FieldInfo* f = type.FindField(key);
    auto s = ctx.Push(key);
    if (!f) ctx.Fail(type.name + " has no field \"" + key + "\"");
    f->read(record, value, ctx);
  }
}

Json WriteRecord(const TypeInfo& type, const void* record) {
  Json o = Json::object();
  type.ForEachField([&](const FieldInfo& f) { o[f.name] = f.write(record); });
  return o;
}

void CopyRecord(const TypeInfo& type, void* dst, const void* src, CloneContext& ctx) {
  type.ForEachField([&](const FieldInfo& f) { f.copy(dst, src, ctx); });
}

int ReadEnum(const EnumInfo* info, const std::string& typeName, const Json& v, ReadContext& ctx) {
  if (!info) ctx.Fail("the enumeration " + typeName + " is not registered");
  if (v.is_number_integer()) {
    const int n = v.get<int>();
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

Json WriteEnum(const EnumInfo* info, int value) {
  if (info)
    if (const std::string* n = info->NameOf(value)) return *n;
  return value;
}

namespace {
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
  auto asset = load(fullPath);
  c.byPath[key] = asset;
  c.paths[asset.get()] = fullPath;
  return asset;
}

std::string AssetPathOf(const void* asset) {
  auto& c = Cache();
  auto it = c.paths.find(asset);
  if (it == c.paths.end()) return {};
  std::string p = it->second;
  if (Engine* e = Engine::Current()) {
    const std::string root = fs::weakly_canonical(e->config().assetsDir).string() + "/";
    if (p.rfind(root, 0) == 0) p = p.substr(root.size());
  }
  return p;
}

}  // namespace cr
