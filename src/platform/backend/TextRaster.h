// TextRaster: strings drawn through SDL2_ttf with DejaVu Sans (regular and bold) into
// textures, cached by what they show, and dropped when unused for a while.
#pragma once

#include <map>
#include <string>
#include <tuple>

#include "platform/backend/Textures.h"
#include "platform/ui/TextAnchor.h"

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

class TextRaster {
 public:
  // Throws BackendError when SDL2_ttf cannot start or a font file is missing, naming the
  // path and the package that provides it.
  explicit TextRaster(const std::string& fontDir = DefaultFontDir);
  ~TextRaster();
  TextRaster(const TextRaster&) = delete;
  TextRaster& operator=(const TextRaster&) = delete;

  // White text with alpha coverage, to be tinted; an empty texture for an empty string.
  const GlTexture& Get(const TextRequest& request);
  // The size in pixels the text takes when drawn.
  glm::ivec2 Measure(const TextRequest& request);
  // The largest size from `maxSize` down to `minSize` at which the text fits `box`.
  int FitSize(TextRequest request, int minSize, int maxSize, Vec2 box);
  // Forgets textures not asked for in the last kKeepFrames frames, so a text that
  // changes every frame (a timer) never piles up.
  static constexpr int kKeepFrames = 60;
  void EndFrame();
  size_t cachedCount() const { return cache_.size(); }

 private:
  TTF_Font* Font(bool bold, int pixelSize);

  std::string paths_[2];
  std::map<std::pair<bool, int>, TTF_Font*> fonts_;
  struct Entry {
    GlTexture texture;
    int lastUsed = 0;
  };
  std::map<TextRequest, Entry> cache_;
  int frame_ = 0;
};

}  // namespace cr
