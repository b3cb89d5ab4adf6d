// TextRaster: strings drawn through SDL2_ttf with DejaVu Sans (regular and bold) into one
// shared atlas texture of coverage (the red channel), cached by what they show and
// dropped when unused for a while, so the UI draws every text of a frame with one
// texture bound. One font object a style, set to each size as needed.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/backend/Textures.h"
#include "platform/ui/TextAnchor.h"
#include "platform/ui/UiRect.h"

typedef struct _TTF_Font TTF_Font;

namespace cr {

// Where the game's fonts are, by default Debian's fonts-dejavu-core.
constexpr const char* DefaultFontDir = "/usr/share/fonts/truetype/dejavu";

struct TextRequest {
  std::string text;
  bool bold = false;
  int pixelSize = 16;
  int wrapWidth = 0;  // pixels; 0: break only at newlines
  int align = 0;      // 0 left, 1 centre, 2 right, for the lines of wrapped text
  auto Key() const { return std::tie(text, bold, pixelSize, wrapWidth, align); }
  bool operator<(const TextRequest& o) const { return Key() < o.Key(); }
};

// A text in the atlas: its size in pixels and where it lies in the atlas (0..1, v = 0
// at the bottom of the text). Empty (width 0) for an empty string.
struct TextImage {
  int width = 0, height = 0;
  UiRect uv;
};

class TextRaster {
 public:
  // Throws BackendError when SDL2_ttf cannot start or a font file is missing, naming the
  // path and the package that provides it.
  explicit TextRaster(const std::string& fontDir = DefaultFontDir);
  ~TextRaster();
  TextRaster(const TextRaster&) = delete;
  TextRaster& operator=(const TextRaster&) = delete;

  // White text with alpha coverage, to be tinted. Needs the GL context (the atlas is
  // made on first use); measuring does not.
  const TextImage& Get(const TextRequest& request);
  GLuint atlas() const { return atlas_.id; }
  // Counts the times the atlas was packed afresh: images got earlier are then stale.
  int packings() const { return packings_; }
  // The size in pixels the text takes when drawn.
  glm::ivec2 Measure(const TextRequest& request);
  // The largest size from `maxSize` down to `minSize` at which the text fits `box`.
  int FitSize(TextRequest request, int minSize, int maxSize, Vec2 box);
  // Forgets texts not asked for in the last kKeepFrames frames, so a text that changes
  // every frame (a timer) never piles up.
  static constexpr int kKeepFrames = 60;
  void EndFrame();
  size_t cachedCount() const { return cache_.size(); }

 private:
  struct Entry {
    TextImage image;
    glm::ivec2 at{0, 0};               // bottom left of its padded cell in the atlas
    std::vector<std::uint8_t> pixels;  // its padded cell, bottom row first
    int lastUsed = 0;
  };
  TTF_Font* Font(bool bold, int pixelSize);
  // Finds room for a cell of `size`, packing the atlas afresh (and growing it) when full.
  bool Place(Entry& entry, glm::ivec2 size);
  bool Allocate(glm::ivec2 size, glm::ivec2& at);
  void Upload(Entry& entry);
  void Repack(int atlasSize);

  std::string paths_[2];
  TTF_Font* fonts_[2] = {nullptr, nullptr};
  int fontSizes_[2] = {0, 0};
  std::map<TextRequest, Entry> cache_;
  struct FitKey {
    TextRequest request;
    int minSize, maxSize, boxW, boxH;
    bool operator<(const FitKey& o) const {
      return std::tie(request, minSize, maxSize, boxW, boxH) <
             std::tie(o.request, o.minSize, o.maxSize, o.boxW, o.boxH);
    }
  };
  std::map<FitKey, std::pair<int, int>> fits_;  // size, frame last asked
  GlTexture atlas_;
  struct Shelf {
    int y, height, used;
  };
  std::vector<Shelf> shelves_;
  int packings_ = 0;
  int frame_ = 0;
};

}  // namespace cr
