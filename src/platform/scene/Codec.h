// Codec<T>: how one kind of field value is read from a scene file, written to a dump,
// and copied when a template is cloned. Kinds: bool, int, float, double, string,
// enumerations (by name), Vec2/3/4, Color ([r,g,b,a] or "#rrggbb[aa]"), Quat (Euler
// degrees), std::vector<T>, registered records, Ref<T> ("#id" or "#id/Child/Path" of an
// object of the same file), and assets by path (std::shared_ptr<T> where T has
// `static std::shared_ptr<T> LoadFromFile(const std::string&)`; an asset with a
// `Clone()` is instanced per object, as materials are).
#pragma once

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/scene/ComponentCast.h"
#include "platform/scene/Object.h"

namespace cr {

using Json = nlohmann::json;
struct TypeInfo;
const TypeInfo* FindTypeInfo(std::type_index type);
const struct EnumInfo* FindEnumInfo(std::type_index type);
std::string TypeNameOf(std::type_index type);

// A scene, template or asset file that could not be read. The message names the file,
// the JSON path of the bad value and what was expected.
class SceneError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ReadContext {
 public:
  ReadContext(std::string file, std::string assetsDir) : file_(std::move(file)), assetsDir_(std::move(assetsDir)) {}

  const std::string& file() const { return file_; }
  const std::string& assetsDir() const { return assetsDir_; }
  std::string JsonPath() const;
  [[noreturn]] void Fail(const std::string& what) const;
  // Fails with "expected <expected>, got <a short rendering of got>".
  [[noreturn]] void Expected(const std::string& expected, const Json& got) const;

  class Scope {
   public:
    explicit Scope(ReadContext& c) : c_(c) {}
    ~Scope() { c_.path_.pop_back(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    ReadContext& c_;
  };
  [[nodiscard]] Scope Push(const std::string& key) {
    path_.push_back(key);
    return Scope(*this);
  }
  [[nodiscard]] Scope Push(size_t index) { return Push(std::to_string(index)); }

  // Objects of this file by their "id".
  void AddId(int id, Object* o);
  Object* ResolveObjectRef(const std::string& text) const;
  // Runs after every object of the file exists (references are resolved then).
  void Defer(std::function<void()> fixup);
  void RunFixups();

  // The full path of an asset named relative to the asset folder. Absolute paths and
  // paths that leave the folder are an error.
  std::string ResolveAssetPath(const std::string& relative) const;

 private:
  std::string file_;
  std::string assetsDir_;
  std::vector<std::string> path_;
  std::unordered_map<int, Object*> ids_;
  std::vector<std::pair<std::vector<std::string>, std::function<void()>>> fixups_;
};

// Sets `full` to the full path of `relative`, taken from the folder `base`, when it stays
// inside the asset folder, and returns "". Otherwise returns why not, to follow the path
// in a message: "must be relative to the asset folder", "leaves the asset folder" (by
// "..", or by a symbolic link that points out), "cannot be resolved: ...". `canonicalRoot`,
// when given, is the asset folder with its links already followed.
std::string AssetPathInside(const std::string& assetsDir, const std::string& base, const std::string& relative,
                            std::string& full, const std::filesystem::path* canonicalRoot = nullptr);

// The running engine's asset folder; "assets" when no engine runs.
std::string RunningAssetsDir();

// Maps the handles of a template's objects and components to those of its clone. A
// clone maps all of them before it remaps any, so they are kept in a list sorted once,
// at the first look-up after a change; a handle mapped twice maps as it was mapped last.
class CloneContext {
 public:
  void Reserve(size_t n) { map_.reserve(n); }
  void Map(Handle from, Handle to) {
    map_.push_back({Key(from), uint32_t(map_.size()), to});
    sorted_ = false;
  }
  Handle Remap(Handle h) const;

 private:
  struct Entry {
    uint64_t from;
    uint32_t order;  // when it was mapped: the last mapping of a handle wins
    Handle to;
  };
  static uint64_t Key(Handle h) { return (uint64_t(h.index) << 32) | h.generation; }
  mutable std::vector<Entry> map_;
  mutable bool sorted_ = true;
};

// Reading and writing of records, through the registry.
void ReadRecord(const TypeInfo& type, void* record, const Json& v, ReadContext& ctx);
Json WriteRecord(const TypeInfo& type, const void* record);
void CopyRecord(const TypeInfo& type, void* dst, const void* src, CloneContext& ctx);
int ReadEnum(const EnumInfo* info, const std::string& typeName, const Json& v, ReadContext& ctx);
Json WriteEnum(const EnumInfo* info, int value);
std::shared_ptr<void> LoadAssetCached(std::type_index type, const std::string& fullPath,
                                      const std::function<std::shared_ptr<void>(const std::string&)>& load);
std::string AssetPathOf(const void* asset);
// Drops every cached asset, so that the next load of each reads its file again, as the
// first load after a boot does (measuring that load is what it is for). Assets in use
// stay alive with their holders, no longer known by path.
void ForgetCachedAssets();
// A number that fits a float (an integer that fits an int): anything else is an error,
// never a value wrapped or cut to fit.
float ReadNumber(const Json& v, ReadContext& ctx);
int ReadInt(const Json& v, ReadContext& ctx);
// The bounds of an authored value (a number's value, a list's number of entries); an
// error names the field when the value is outside them.
void CheckNumberLimits(double value, double min, double max, bool integer, const Json& v, ReadContext& ctx);
void CheckListLimits(const Json& v, double min, double max, ReadContext& ctx);

template <class T, class Enable = void>
struct Codec {
  // Enumerations and registered records.
  static void Read(const Json& v, T& out, ReadContext& ctx) {
    if constexpr (std::is_enum_v<T>) {
      out = static_cast<T>(ReadEnum(FindEnumInfo(typeid(T)), TypeNameOf(typeid(T)), v, ctx));
    } else {
      const TypeInfo* t = RegisteredType<T>();
      if (!t) ctx.Fail("the record type " + TypeNameOf(typeid(T)) + " is not registered");
      ReadRecord(*t, &out, v, ctx);
    }
  }
  static Json Write(const T& v) {
    if constexpr (std::is_enum_v<T>) {
      return WriteEnum(FindEnumInfo(typeid(T)), int(v));
    } else {
      const TypeInfo* t = RegisteredType<T>();
      return t ? WriteRecord(*t, &v) : Json();
    }
  }
  static void Copy(T& dst, const T& src, CloneContext& ctx) {
    if constexpr (std::is_enum_v<T>) {
      dst = src;
    } else {
      const TypeInfo* t = RegisteredType<T>();
      if (t)
        CopyRecord(*t, &dst, &src, ctx);
      else
        dst = src;
    }
  }
};

template <class T>
struct PlainCodec {
  static void Copy(T& dst, const T& src, CloneContext&) { dst = src; }
  static Json Write(const T& v) { return Json(v); }
};

template <>
struct Codec<bool> : PlainCodec<bool> {
  static void Read(const Json& v, bool& out, ReadContext& ctx) {
    if (!v.is_boolean()) ctx.Expected("true or false", v);
    out = v.get<bool>();
  }
};
template <>
struct Codec<int> : PlainCodec<int> {
  static void Read(const Json& v, int& out, ReadContext& ctx) { out = ReadInt(v, ctx); }
};
template <>
struct Codec<float> : PlainCodec<float> {
  static void Read(const Json& v, float& out, ReadContext& ctx) { out = ReadNumber(v, ctx); }
};
template <>
struct Codec<double> : PlainCodec<double> {
  static void Read(const Json& v, double& out, ReadContext& ctx) {
    if (!v.is_number()) ctx.Expected("a number", v);
    out = v.get<double>();
  }
};
template <>
struct Codec<std::string> : PlainCodec<std::string> {
  static void Read(const Json& v, std::string& out, ReadContext& ctx) {
    if (!v.is_string()) ctx.Expected("a string", v);
    out = v.get<std::string>();
  }
};

// "a vector has only the keys x, y and z" for a vector of `axes` numbers.
std::string AxisKeysError(int axes);

template <int N, class V>
struct VecCodec {
  static void Read(const Json& v, V& out, ReadContext& ctx) {
    static const std::string keys[] = {"x", "y", "z", "w"};
    if (v.is_array() && v.size() == size_t(N)) {
      for (int i = 0; i < N; ++i) {
        auto s = ctx.Push(size_t(i));
        out[i] = ReadNumber(v[i], ctx);
      }
    } else if (v.is_object()) {
      for (auto& [key, value] : v.items()) {
        const int i = int(std::find(keys, keys + N, key) - keys);
        auto s = ctx.Push(key);
        if (i == N) ctx.Fail(AxisKeysError(N));
        out[i] = ReadNumber(value, ctx);
      }
    } else {
      ctx.Expected("an array of " + std::to_string(N) + " numbers", v);
    }
  }
  static Json Write(const V& v) {
    Json a = Json::array();
    for (int i = 0; i < N; ++i) a.push_back(v[i]);
    return a;
  }
  static void Copy(V& dst, const V& src, CloneContext&) { dst = src; }
};
template <>
struct Codec<Vec2> : VecCodec<2, Vec2> {};
template <>
struct Codec<Vec3> : VecCodec<3, Vec3> {};
template <>
struct Codec<Vec4> : VecCodec<4, Vec4> {};

template <>
struct Codec<Color> {
  static void Read(const Json& v, Color& out, ReadContext& ctx);
  static Json Write(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }
  static void Copy(Color& dst, const Color& src, CloneContext&) { dst = src; }
};

template <>
struct Codec<Quat> {
  static void Read(const Json& v, Quat& out, ReadContext& ctx) {
    Vec3 e{};
    Codec<Vec3>::Read(v, e, ctx);
    out = EulerToQuat(e);
  }
  static Json Write(const Quat& q) { return Codec<Vec3>::Write(QuatToEuler(q)); }
  static void Copy(Quat& dst, const Quat& src, CloneContext&) { dst = src; }
};

template <class T, class A>
struct Codec<std::vector<T, A>> {
  static void Read(const Json& v, std::vector<T, A>& out, ReadContext& ctx) {
    if (!v.is_array()) ctx.Expected("a list", v);
    // Sized first: deferred reference fix-ups hold the addresses of the elements.
    out.clear();
    out.resize(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
      auto s = ctx.Push(i);
      Codec<T>::Read(v[i], out[i], ctx);
    }
  }
  static Json Write(const std::vector<T, A>& v) {
    Json a = Json::array();
    for (const T& e : v) a.push_back(Codec<T>::Write(e));
    return a;
  }
  static void Copy(std::vector<T, A>& dst, const std::vector<T, A>& src, CloneContext& ctx) {
    dst.clear();
    dst.resize(src.size());
    for (size_t i = 0; i < src.size(); ++i) Codec<T>::Copy(dst[i], src[i], ctx);
  }
};

template <class T>
struct Codec<Ref<T>> {
  static void Read(const Json& v, Ref<T>& out, ReadContext& ctx) {
    out.Reset();
    if (v.is_null()) return;
    if (!v.is_string() || v.get<std::string>().empty() || v.get<std::string>()[0] != '#')
      ctx.Expected("a reference \"#id\" or \"#id/Child/Path\", or null", v);
    const std::string text = v.get<std::string>();
    Ref<T>* target = &out;
    ReadContext* c = &ctx;
    ctx.Defer([target, text, c] {
      Object* o = c->ResolveObjectRef(text);
      if constexpr (std::is_same_v<T, Object>) {
        *target = o;
      } else if constexpr (std::is_same_v<T, Transform>) {
        *target = &o->transform();
      } else {
        T* comp = o->GetComponent<T>();
        if (!comp) c->Fail("expected an object with a " + TypeNameOf(typeid(T)) + " component at " + text);
        *target = comp;
      }
    });
  }
  static Json Write(const Ref<T>& r) {
    T* t = r.Get();
    if (!t) return nullptr;
    if constexpr (std::is_same_v<T, Object>)
      return t->Path();
    else
      return t->object()->Path();
  }
  static void Copy(Ref<T>& dst, const Ref<T>& src, CloneContext& ctx) {
    dst = Ref<T>::FromHandle(ctx.Remap(src.handle()));
  }
};

template <class T>
concept FileAsset = requires(const std::string& p) {
  { T::LoadFromFile(p) } -> std::same_as<std::shared_ptr<T>>;
};
template <class T>
concept InstancedAsset = requires(const T& t) {
  { t.Clone() } -> std::same_as<std::shared_ptr<T>>;
};

template <class T>
struct Codec<std::shared_ptr<T>> {
  static void Read(const Json& v, std::shared_ptr<T>& out, ReadContext& ctx) {
    out.reset();
    if (v.is_null()) return;
    if constexpr (std::is_default_constructible_v<T> && !std::is_const_v<T>) {
      if (v.is_object() && RegisteredType<T>()) {  // an inline record
        auto made = std::make_shared<T>();
        Codec<T>::Read(v, *made, ctx);
        out = made;
        return;
      }
    }
    if constexpr (FileAsset<T>) {
      if (!v.is_string()) ctx.Expected("an asset path", v);
      const std::string full = ctx.ResolveAssetPath(v.get<std::string>());
      std::shared_ptr<T> shared;
      try {
        using Mutable = std::remove_const_t<T>;
        shared = std::static_pointer_cast<Mutable>(LoadAssetCached(typeid(Mutable), full, [](const std::string& p) {
          return std::shared_ptr<void>(std::const_pointer_cast<Mutable>(T::LoadFromFile(p)));
        }));
      } catch (const std::exception& e) {
        ctx.Fail(e.what());
      }
      if constexpr (InstancedAsset<T>)
        out = shared->Clone();
      else
        out = shared;
    } else {
      ctx.Expected("an inline " + TypeNameOf(typeid(T)), v);
    }
  }
  static Json Write(const std::shared_ptr<T>& p) {
    if (!p) return nullptr;
    const std::string path = AssetPathOf(p.get());
    if (!path.empty()) return path;
    if constexpr (!std::is_const_v<T>)
      if (RegisteredType<T>()) return Codec<T>::Write(*p);
    return true;
  }
  static void Copy(std::shared_ptr<T>& dst, const std::shared_ptr<T>& src, CloneContext&) {
    if constexpr (InstancedAsset<T>)
      dst = src ? src->Clone() : nullptr;
    else
      dst = src;
  }
};

}  // namespace cr
