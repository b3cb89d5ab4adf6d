// Material: a shader name and its named properties (colours such as "_BaseColor" and
// "_Color", floats, textures such as "_BaseMap"). Loaded from a .material.json file
// and cloned, so every object that names a material gets an instance of its own:
//
//   {"shader": "lit", "renderQueue": 2000, "transparent": false,
//    "colors": {"_BaseColor": [0.93, 0.26, 0.26, 1]}, "floats": {"_Smoothness": 0.5},
//    "textures": {"_BaseMap": "sprites/cell.png"}}
//
// Every key is optional; a texture path is relative to the asset folder and must exist.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Codec.h"

namespace cr {

enum class ShaderKind { Lit, Unlit, Transparent };

// Named values in the order they were set; a material holds only a handful.
template <class V>
struct PropertyTable {
  std::vector<std::pair<std::string, V>> entries;

  const V* Find(const std::string& name) const {
    for (auto& [n, v] : entries)
      if (n == name) return &v;
    return nullptr;
  }
  void Set(const std::string& name, V value) {
    for (auto& [n, v] : entries)
      if (n == name) {
        v = std::move(value);
        return;
      }
    entries.emplace_back(name, std::move(value));
  }
};

// A path of a texture file under the asset folder.
struct TexturePath {
  std::string path;
};

class Material {
 public:
  static constexpr int OpaqueQueue = 2000;
  static constexpr int TransparentQueue = 3000;

  ShaderKind shader = ShaderKind::Lit;
  int renderQueue = -1;  // -1: from the transparency
  bool transparent = false;
  PropertyTable<Color> colors;
  PropertyTable<float> floats;
  PropertyTable<TexturePath> textures;

  // Throws SceneError naming the file and what is wrong in it.
  static std::shared_ptr<Material> LoadFromFile(const std::string& fullPath);
  // An instance of a material file under the asset folder, through the asset cache.
  static std::shared_ptr<Material> Load(const std::string& relativePath);
  std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

  bool IsTransparent() const { return transparent || shader == ShaderKind::Transparent; }
  int RenderQueue() const { return renderQueue >= 0 ? renderQueue : (IsTransparent() ? TransparentQueue : OpaqueQueue); }
  const char* ShaderName() const;

  bool HasProperty(const std::string& name) const;
  void SetColor(const std::string& name, const Color& c) { colors.Set(name, c); }
  // White when the material has no such colour.
  Color GetColor(const std::string& name) const;
  // The main colour: "_BaseColor", else "_Color".
  Color color() const;
  void SetColor(const Color& c);
  void SetFloat(const std::string& name, float v) { floats.Set(name, v); }
  float GetFloat(const std::string& name, float fallback = 0) const;
  void SetTexture(const std::string& name, const std::string& path) { textures.Set(name, TexturePath{path}); }
  // Empty when the material has no such texture.
  std::string GetTexture(const std::string& name) const;
};

template <class V>
struct Codec<PropertyTable<V>> {
  static void Read(const Json& v, PropertyTable<V>& out, ReadContext& ctx) {
    if (!v.is_object()) ctx.Expected("an object of named properties {\"_Name\": value}", v);
    out.entries.clear();
    for (auto& [name, value] : v.items()) {
      auto s = ctx.Push(name);
      V parsed{};
      Codec<V>::Read(value, parsed, ctx);
      out.entries.emplace_back(name, std::move(parsed));
    }
  }
  static Json Write(const PropertyTable<V>& t) {
    Json o = Json::object();
    for (auto& [name, value] : t.entries) o[name] = Codec<V>::Write(value);
    return o;
  }
  static void Copy(PropertyTable<V>& dst, const PropertyTable<V>& src, CloneContext&) { dst = src; }
};

template <>
struct Codec<TexturePath> {
  static void Read(const Json& v, TexturePath& out, ReadContext& ctx);
  static Json Write(const TexturePath& t) { return t.path; }
  static void Copy(TexturePath& dst, const TexturePath& src, CloneContext&) { dst = src; }
};

}  // namespace cr
