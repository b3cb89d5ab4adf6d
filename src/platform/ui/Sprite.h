// Sprite: the picture an Image shows. Either a built-in procedural shape, named in a
// scene file by its name ("white", "rounded", "circle", "pill"), or an asset under
// assets/sprites/: a PNG (".png") or a procedural description (".sprite.json":
// {"shape": "rounded", "size": [64, 64], "cornerRadius": 24, "border": [24, 24, 24, 24]},
// or {"shape": "image", "image": "button.png", "border": [...]} with the PNG beside it).
// The model keeps what a renderer needs: the shape, the PNG's path and pixel size, and
// the borders that stay unscaled when the image is sliced.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Codec.h"

namespace cr {

enum class SpriteShape { Image, White, Rounded, Circle, Pill };

class Sprite {
 public:
  SpriteShape shape = SpriteShape::White;
  std::string imagePath;    // the PNG's full path (SpriteShape::Image)
  Vec2 size{64, 64};        // pixels
  float cornerRadius = 0;   // pixels (Rounded)
  Vec4 border{0, 0, 0, 0};  // left, bottom, right, top in pixels, kept unscaled when sliced
  std::string builtInName;  // set for the built-in shapes

  // Throws std::runtime_error naming the file and what is wrong.
  static std::shared_ptr<Sprite> LoadFromFile(const std::string& fullPath);
  // A built-in shape by name, or nullptr.
  static std::shared_ptr<Sprite> BuiltIn(const std::string& name);
  static std::vector<std::string> BuiltInNames();
};

std::string_view SpriteShapeName(SpriteShape shape);

// In scene files a sprite is a built-in name or an asset path.
template <>
struct Codec<std::shared_ptr<Sprite>> {
  static void Read(const Json& v, std::shared_ptr<Sprite>& out, ReadContext& ctx);
  static Json Write(const std::shared_ptr<Sprite>& s);
  static void Copy(std::shared_ptr<Sprite>& dst, const std::shared_ptr<Sprite>& src, CloneContext&) {
    dst = src;
  }
};

}  // namespace cr
