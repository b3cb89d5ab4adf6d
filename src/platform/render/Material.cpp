/*
 * Loads materials from JSON and gives access to their named properties. Reading goes through the
 * type registry: the field names registered at the end are the keys of the file, and the codecs
 * parse their values. Lookups of missing names fall back to a default and do not add an entry, so
 * HasProperty is the way to tell a missing property from a default one.
 */
#include "platform/render/Material.h"

#include <filesystem>

#include "platform/scene/SceneFile.h"
#include "platform/scene/TypeRegistry.h"

namespace cr {

void Codec<TexturePath>::Read(const Json& v, TexturePath& out, ReadContext& ctx) {
  if (!v.is_string()) ctx.Expected("a texture path under the asset folder", v);
  const std::string relative = v.get<std::string>();
  if (!std::filesystem::is_regular_file(ctx.ResolveAssetPath(relative)))
    ctx.Fail("the texture \"" + relative + "\" does not exist");
  // Keeps the path as written, relative to the asset folder; the resolved one serves only for the
  // existence check.
  out.path = relative;
}

std::shared_ptr<Material> Material::LoadFromFile(const std::string& fullPath) {
  const Json doc = LoadJsonFile(fullPath);
  ReadContext ctx(fullPath, RunningAssetsDir());
  // Starts from the member defaults, which remain for keys the file leaves out.
  auto m = std::make_shared<Material>();
  ReadRecord(*TypeOf<Material>(), m.get(), doc, ctx);
  return m;
}

std::shared_ptr<Material> Material::Load(const std::string& relativePath) {
  std::shared_ptr<Material> m;
  ReadContext ctx("Material::Load", RunningAssetsDir());
  // The path is passed as a JSON string to the codec for material pointers. LoadFromFile, by
  // contrast, parses the file on each call.
  Codec<std::shared_ptr<Material>>::Read(Json(relativePath), m, ctx);
  return m;
}

const char* Material::ShaderName() const {
  switch (shader) {
    case ShaderKind::Lit: return "lit";
    case ShaderKind::Unlit: return "unlit";
    case ShaderKind::Transparent: return "transparent";
  }
  // Reached only by a value outside the enum.
  return "lit";
}

bool Material::HasProperty(const std::string& name) const {
  return colors.Find(name) || floats.Find(name) || textures.Find(name);
}

Color Material::GetColor(const std::string& name) const {
  const Color* c = colors.Find(name);
  return c ? *c : Color();
}

Color Material::color() const {
  if (const Color* c = colors.Find("_BaseColor")) return *c;
  return GetColor("_Color");
}

void Material::SetColor(const Color& c) {
  // "_Color" is written only when it exists and "_BaseColor" does not. A material with neither
  // gains "_BaseColor", so color() returns what was set here.
  SetColor(colors.Find("_BaseColor") || !colors.Find("_Color") ? "_BaseColor" : "_Color", c);
}

float Material::GetFloat(const std::string& name, float fallback) const {
  const float* f = floats.Find(name);
  return f ? *f : fallback;
}

std::string Material::GetTexture(const std::string& name) const {
  const TexturePath* t = textures.Find(name);
  return t ? t->path : std::string();
}

CR_REGISTER_TYPES(Material) {
  // These strings are the shader names used in material files; ShaderName returns the same ones,
  // so keep both in step.
  RegisterEnum<ShaderKind>("Shader", {{"lit", ShaderKind::Lit},
                                      {"unlit", ShaderKind::Unlit},
                                      {"transparent", ShaderKind::Transparent}});
  RegisterRecord<Material>("Material")
      .Field("shader", &Material::shader)
      .Field("renderQueue", &Material::renderQueue)
      .Field("transparent", &Material::transparent)
      .Field("colors", &Material::colors)
      .Field("floats", &Material::floats)
      .Field("textures", &Material::textures);
}

}  // namespace cr
