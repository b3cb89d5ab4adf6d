/*
 * Makes sprites from three sources: the built-in shape table, a PNG, or a JSON description that
 * may point to a PNG. The codec joins them to stored data: Read() tries a built-in name first,
 * then loads a path through the asset cache, and Write() turns a sprite back into a name or path.
 * Only the start of a PNG is read here, for its size. Loading errors are thrown with the file's
 * name, and Read() hands them to its context.
 */
#include "platform/ui/Sprite.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <stdexcept>

#include "platform/core/Files.h"
#include "platform/core/JsonText.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/TypeRegistry.h"

namespace cr {
namespace {

namespace fs = std::filesystem;

struct BuiltInShape {
  const char* name;
  SpriteShape shape;
  float cornerRadius;
};
// Rounded corners are a quarter of the 64 px sprite, kept at that size when sliced.
constexpr BuiltInShape kBuiltIns[] = {
    {"white", SpriteShape::White, 0},
    {"rounded", SpriteShape::Rounded, 16},
    {"circle", SpriteShape::Circle, 32},
    {"pill", SpriteShape::Pill, 32},
};

// Used both ways: text to shape in sprite files, and shape to text in SpriteShapeName().
constexpr std::pair<const char*, SpriteShape> kShapeNames[] = {
    {"image", SpriteShape::Image},   {"white", SpriteShape::White}, {"rounded", SpriteShape::Rounded},
    {"circle", SpriteShape::Circle}, {"pill", SpriteShape::Pill},
};

[[noreturn]] void Fail(const std::string& file, const std::string& what) {
  throw std::runtime_error(file + ": " + what);
}

// PNG stores its integers high byte first; bytes 0, 0, 1, 0 give 256 whatever the machine's own
// byte order.
uint32_t BigEndian32(const unsigned char* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// Far above any sprite or texture the game draws; also the largest texture GL promises.
constexpr uint32_t MaxImageSide = 16384;

// The pixel size from a PNG's header; the pixels are the renderer's business.
Vec2 ReadPngSize(const std::string& path) {
  // 24 bytes reach just past the size: 8 of signature, 4 of chunk length, 4 of chunk type, then
  // the width at 16 and the height at 20.
  const FileText file = ReadRegularFileStart(path, 24);
  if (!file.ok()) Fail(path, "cannot open the image: " + file.error);
  static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  const auto* head = reinterpret_cast<const unsigned char*>(file.text.data());
  // The length is tested first, so the comparisons and the reads below stay inside the buffer.
  if (file.text.size() < 24 || !std::equal(signature, signature + 8, head) || file.text.compare(12, 4, "IHDR") != 0)
    Fail(path, "not a PNG image");
  const uint32_t w = BigEndian32(head + 16), h = BigEndian32(head + 20);
  if (w == 0 || h == 0) Fail(path, "the PNG image is empty");
  if (w > MaxImageSide || h > MaxImageSide)
    Fail(path, "the PNG image is " + std::to_string(w) + "x" + std::to_string(h) + " pixels; a side has at most " +
                   std::to_string(MaxImageSide));
  return {float(w), float(h)};
}

float Number(const Json& v, const std::string& file, const std::string& what) {
  // Negated so that NaN fails too; a value beyond float's range, such as 1e39, is refused before
  // the cast.
  if (!v.is_number() || !(std::abs(v.get<double>()) <= double(std::numeric_limits<float>::max())))
    Fail(file, what + " must be a number, got " + ShortJson(v));
  return float(v.get<double>());
}

// A missing key gives the fallback, but a present one must hold exactly N numbers: a "size" of
// [64] fails rather than setting one axis.
template <int N, class V>
V ReadVec(const Json& j, const char* key, const std::string& file, V fallback) {
  if (!j.contains(key)) return fallback;
  const Json& v = j[key];
  if (!v.is_array() || v.size() != size_t(N))
    Fail(file, std::string("\"") + key + "\" must be a list of " + std::to_string(N) + " numbers");
  V out{};
  for (int i = 0; i < N; ++i) out[i] = Number(v[i], file, std::string("\"") + key + "\" " + std::to_string(i));
  return out;
}

std::shared_ptr<Sprite> ReadSpriteJson(const std::string& path) {
  const Json j = LoadJsonFile(path);
  if (!j.is_object()) Fail(path, "a sprite file is a JSON object");
  auto sprite = std::make_shared<Sprite>();
  if (!j.contains("shape") || !j["shape"].is_string()) Fail(path, "\"shape\" must name a shape");
  const std::string shape = j["shape"].get<std::string>();
  bool known = false;
  std::string names;
  for (auto& [n, s] : kShapeNames) {
    names += (names.empty() ? "" : ", ") + std::string(n);
    if (shape == n) sprite->shape = s, known = true;
  }
  if (!known) Fail(path, "unknown shape \"" + ShortText(shape, 60) + "\" (known: " + names + ")");
  if (sprite->shape == SpriteShape::Image) {
    if (!j.contains("image") || !j["image"].is_string())
      Fail(path, "an image sprite needs \"image\": a PNG path");
    // Beside the sprite file, and like every asset inside the asset folder.
    const std::string image = j["image"].get<std::string>();
    // Fills imagePath, and returns the reason when the path is refused or an empty string when it
    // is accepted.
    const std::string problem =
        AssetPathInside(RunningAssetsDir(), fs::path(path).parent_path().string(), image, sprite->imagePath);
    if (!problem.empty()) Fail(path, "the image \"" + ShortText(image, 200) + "\" " + problem);
    try {
      sprite->size = ReadPngSize(sprite->imagePath);
    } catch (const std::runtime_error& e) {
      Fail(path, std::string("its image: ") + e.what());  // names the sprite file too
    }
  }
  // Comes after the image is read, as the PNG's pixel size is the fallback here: a 128x128 PNG
  // with "size" [64, 64] ends up 64x64.
  sprite->size = ReadVec<2>(j, "size", path, sprite->size);
  sprite->border = ReadVec<4>(j, "border", path, sprite->border);
  if (j.contains("cornerRadius")) sprite->cornerRadius = Number(j["cornerRadius"], path, "\"cornerRadius\"");
  if (sprite->size.x <= 0 || sprite->size.y <= 0) Fail(path, "\"size\" must be positive");
  return sprite;
}

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

std::string_view SpriteShapeName(SpriteShape shape) {
  for (auto& [n, s] : kShapeNames)
    if (s == shape) return n;
  return "white";
}

std::shared_ptr<Sprite> Sprite::LoadFromFile(const std::string& fullPath) {
  if (EndsWith(fullPath, ".sprite.json")) return ReadSpriteJson(fullPath);
  if (EndsWith(fullPath, ".png")) {
    auto sprite = std::make_shared<Sprite>();
    sprite->shape = SpriteShape::Image;
    sprite->imagePath = fullPath;
    sprite->size = ReadPngSize(fullPath);
    return sprite;
  }
  Fail(fullPath, "a sprite is a .png or a .sprite.json file");
}

// Each call makes a new sprite, so a change to one does not reach others of the same name.
std::shared_ptr<Sprite> Sprite::BuiltIn(const std::string& name) {
  for (const BuiltInShape& b : kBuiltIns) {
    if (name != b.name) continue;
    auto sprite = std::make_shared<Sprite>();
    sprite->shape = b.shape;
    sprite->builtInName = b.name;
    sprite->cornerRadius = b.cornerRadius;
    // The same inset on all four sides, so slicing keeps the corners whole: 16 for "rounded".
    sprite->border = Vec4(b.cornerRadius);
    return sprite;
  }
  return nullptr;
}

std::vector<std::string> Sprite::BuiltInNames() {
  std::vector<std::string> names;
  for (const BuiltInShape& b : kBuiltIns) names.emplace_back(b.name);
  return names;
}

void Codec<std::shared_ptr<Sprite>>::Read(const Json& v, std::shared_ptr<Sprite>& out, ReadContext& ctx) {
  // Cleared first, so null in the data means no sprite rather than the old one.
  out.reset();
  if (v.is_null()) return;
  if (!v.is_string() || v.get<std::string>().empty())
    ctx.Expected("a built-in sprite name or a sprite asset path", v);
  const std::string name = v.get<std::string>();
  if ((out = Sprite::BuiltIn(name))) return;
  // With no slash or dot it is not taken for a path, so a misspelt "roundd" gets the list of names
  // instead of a file error.
  if (name.find('/') == std::string::npos && name.find('.') == std::string::npos) {
    std::string names;
    for (auto& n : Sprite::BuiltInNames()) names += (names.empty() ? "" : ", ") + n;
    ctx.Fail("unknown built-in sprite \"" + name + "\" (known: " + names + "; or a path under assets/)");
  }
  const std::string full = ctx.ResolveAssetPath(name);
  try {
    // The loader hands over a void pointer; the cast back is right because the type given to the
    // cache and the object loaded are both Sprite.
    out = std::static_pointer_cast<Sprite>(LoadAssetCached(typeid(Sprite), full, [](const std::string& p) {
      return std::static_pointer_cast<void>(Sprite::LoadFromFile(p));
    }));
  } catch (const std::exception& e) {
    ctx.Fail(e.what());
  }
}

Json Codec<std::shared_ptr<Sprite>>::Write(const std::shared_ptr<Sprite>& s) {
  if (!s) return nullptr;
  // A built-in name goes out as Read() will look it up; a sprite with neither that nor an asset
  // path falls back to its shape's name.
  if (!s->builtInName.empty()) return s->builtInName;
  const std::string path = AssetPathOf(s.get());
  return path.empty() ? Json(std::string(SpriteShapeName(s->shape))) : Json(path);
}

}  // namespace cr
