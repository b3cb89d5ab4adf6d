/*
 * Draws strings with SDL2_ttf and keeps their coverage both in memory and in a shared GL texture.
 * Get answers from the cache or renders, copies the alpha into a padded cell and has Place find
 * room for it on a shelf. When the atlas is full, Repack drops old texts and uploads the rest
 * again from their kept pixels, without rendering them. The frame counter stamps each use and
 * decides what is dropped, so EndFrame has to run once a frame.
 */
#include "platform/backend/TextRaster.h"

#if !__has_include(<SDL2/SDL_ttf.h>)
#error "SDL2_ttf is missing: the window backend draws text with it. Run scripts/setup (it installs libsdl2-ttf-dev)."
#endif
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "platform/backend/Window.h"
#include "platform/core/Log.h"

namespace cr {
namespace {

constexpr int kFirstAtlasSize = 512, kLargestAtlasSize = 4096;
constexpr int kPadding = 1;  // empty texels around each text, so scaled text never bleeds

// The caller frees the surface, which is null on failure. Alignment is a setting of the font
// object, which texts share, so it is set before each render.
SDL_Surface* Render(TTF_Font* font, const TextRequest& r) {
  TTF_SetFontWrappedAlign(font, r.align == 1   ? TTF_WRAPPED_ALIGN_CENTER
                                : r.align == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                               : TTF_WRAPPED_ALIGN_LEFT);
  return TTF_RenderUTF8_Blended_Wrapped(font, r.text.c_str(), SDL_Color{255, 255, 255, 255},
                                        Uint32(r.wrapWidth));
}

GlTexture MakeAtlas(int size) {
  GlTexture t{0, size, size};
  gl::GenTextures(1, &t.id);
  gl::BindTexture(GL_TEXTURE_2D, t.id);
  // The new texture's texels are undefined until uploaded, so each cell is uploaded with its zero
  // padding.
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
  // GL's default minifying filter needs mipmaps, and without them the texture would be incomplete.
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

}  // namespace

TextRaster::TextRaster(const std::string& fontDir) {
  paths_[0] = fontDir + "/DejaVuSans.ttf";
  paths_[1] = fontDir + "/DejaVuSans-Bold.ttf";
  // Checked before TTF_Init: a throwing constructor runs no destructor, so nothing may need
  // undoing yet.
  for (const std::string& p : paths_)
    if (!std::filesystem::exists(p))
      throw BackendError("the font " + p + " is missing: install DejaVu Sans (Debian package fonts-dejavu-core)");
  if (TTF_Init() != 0) throw BackendError(std::string("cannot start SDL2_ttf: ") + TTF_GetError());
}

TextRaster::~TextRaster() {
  DeleteTexture(atlas_);
  for (TTF_Font* f : fonts_)
    if (f) TTF_CloseFont(f);
  // Comes last, as the fonts must be closed while SDL2_ttf is still running.
  TTF_Quit();
}

TTF_Font* TextRaster::Font(bool bold, int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, 1024);
  const int style = bold ? 1 : 0;
  TTF_Font*& f = fonts_[style];
  if (!f) {
    f = TTF_OpenFont(paths_[style].c_str(), pixelSize);
    if (!f) throw BackendError("cannot open the font " + paths_[style] + ": " + TTF_GetError());
    // Recorded only after success, so a size that failed is tried again at the next call.
    fontSizes_[style] = pixelSize;
  } else if (fontSizes_[style] != pixelSize) {
    if (TTF_SetFontSize(f, pixelSize) != 0)
      throw BackendError("cannot size the font " + paths_[style] + ": " + TTF_GetError());
    fontSizes_[style] = pixelSize;
  }
  return f;
}

// Renders the text and throws the picture away, so the size agrees with what Get draws, at the
// cost of a full render.
glm::ivec2 TextRaster::Measure(const TextRequest& request) {
  if (request.text.empty()) return {0, 0};
  SDL_Surface* s = Render(Font(request.bold, request.pixelSize), request);
  if (!s) return {0, 0};
  const glm::ivec2 size(s->w, s->h);
  SDL_FreeSurface(s);
  return size;
}

int TextRaster::FitSize(TextRequest request, int minSize, int maxSize, Vec2 box) {
  // Each try draws the text once, so a fitted label is worked out once, not each frame.
  FitKey key{request, minSize, maxSize, int(std::lround(box.x * 2)), int(std::lround(box.y * 2))};
  if (auto it = fits_.find(key); it != fits_.end()) {
    it->second.second = frame_;
    return it->second.first;
  }
  // A maxSize below minSize is raised to it, so the search range is never empty.
  int lo = std::max(1, minSize), hi = std::max(lo, maxSize);
  request.pixelSize = hi;
  auto fits = [&](int size) {
    request.pixelSize = size;
    const glm::ivec2 m = Measure(request);
    // Half a pixel of slack: a text 100 wide still fits a box of 99.6.
    return float(m.x) <= box.x + 0.5f && float(m.y) <= box.y + 0.5f;
  };
  if (!fits(hi)) {
    while (lo < hi) {  // the largest size that fits, by bisection
      // Rounded up, or lo = 13 and hi = 14 would try 13 forever. From 10..20 with 13 the largest
      // that fits, it tries 15, 12, 13 and 14.
      const int mid = (lo + hi + 1) / 2;
      if (fits(mid))
        lo = mid;
      else
        hi = mid - 1;
    }
    // When no size tried fits, this is the smallest one, returned without being tested.
    hi = lo;
  }
  fits_.emplace(std::move(key), std::pair{hi, frame_});
  return hi;
}

// The reference points into a map node: adding other texts leaves it valid, but EndFrame or a
// Repack may erase it.
const TextImage& TextRaster::Get(const TextRequest& request) {
  auto it = cache_.find(request);
  if (it != cache_.end()) {
    it->second.lastUsed = frame_;
    return it->second.image;
  }
  Entry e;
  e.lastUsed = frame_;
  SDL_Surface* s = request.text.empty() ? nullptr : Render(Font(request.bold, request.pixelSize), request);
  // RGBA32 fixes the byte order on any machine, so alpha is byte 3 of each pixel.
  SDL_Surface* rgba = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
  if (s) SDL_FreeSurface(s);
  if (rgba) {
    // The coverage, padded, with GL's row 0 (the bottom) first; the surface's is the top.
    const glm::ivec2 cell(rgba->w + 2 * kPadding, rgba->h + 2 * kPadding);
    e.pixels.assign(size_t(cell.x) * size_t(cell.y), 0);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
      // Stepped by pitch, as a surface's rows may be longer than their pixels.
      const auto* row = static_cast<const unsigned char*>(rgba->pixels) + y * rgba->pitch;
      // For a text 3 rows high the cell has 5: surface row 0 goes to cell row 3 and row 2 to row
      // 1, leaving 0 and 4 empty.
      std::uint8_t* out = &e.pixels[size_t(cell.y - 1 - kPadding - y) * size_t(cell.x) + kPadding];
      for (int x = 0; x < rgba->w; ++x) out[x] = row[x * 4 + 3];
    }
    SDL_UnlockSurface(rgba);
    // Set before Place, since Upload works out the cell and the uv from them.
    e.image.width = rgba->w;
    e.image.height = rgba->h;
    SDL_FreeSurface(rgba);
    if (!Place(e, cell)) {
      Log::Error("a text of " + std::to_string(e.image.width) + " x " + std::to_string(e.image.height) +
                 " pixels does not fit the text atlas; it is not drawn");
      // Cached as an empty image, so the failed placement is not repeated at each request.
      e.image = {};
      e.pixels.clear();
    }
  }
  // Added only after Place, so a Repack within it does not lay out this entry as well.
  return cache_.emplace(request, std::move(e)).first->second.image;
}

// Cells are never freed singly; only Repack clears the shelves. A shelf 20 high takes cells of 15
// to 20, so short texts do not waste tall shelves. `at` is set only on success.
bool TextRaster::Allocate(glm::ivec2 size, glm::ivec2& at) {
  if (!atlas_.id) atlas_ = MakeAtlas(kFirstAtlasSize);
  const int atlas = atlas_.width;
  if (size.x > atlas || size.y > atlas) return false;
  // The first shelf tall enough (but not far too tall) with room left; else a new one.
  for (Shelf& s : shelves_)
    if (size.y <= s.height && size.y * 4 >= s.height * 3 && s.used + size.x <= atlas) {
      at = {s.used, s.y};
      s.used += size.x;
      return true;
    }
  const int top = shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().height;
  if (top + size.y > atlas) return false;
  shelves_.push_back({top, size.y, size.x});
  at = {0, top};
  return true;
}

void TextRaster::Upload(Entry& e) {
  const glm::ivec2 cell(e.image.width + 2 * kPadding, e.image.height + 2 * kPadding);
  gl::BindTexture(GL_TEXTURE_2D, atlas_.id);
  // Rows are packed single bytes; GL's default alignment of 4 would skew cells whose width is not
  // a multiple of 4.
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl::TexSubImage2D(GL_TEXTURE_2D, 0, e.at.x, e.at.y, cell.x, cell.y, GL_RED, GL_UNSIGNED_BYTE,
                    e.pixels.data());
  const float n = float(atlas_.width);
  // The padding is left out: a text 30 wide in a cell at x = 0 of a 512 atlas spans u from 1/512
  // to 31/512.
  e.image.uv = {Vec2(e.at + kPadding) / n,
                Vec2(e.at + kPadding + glm::ivec2(e.image.width, e.image.height)) / n};
}

bool TextRaster::Place(Entry& entry, glm::ivec2 size) {
  if (Allocate(size, entry.at)) {
    Upload(entry);
    return true;
  }
  // Full: keep what this frame and the last used, packed afresh, in a larger atlas when
  // even that is too much.
  for (int atlas = std::max(atlas_.width, kFirstAtlasSize); atlas <= kLargestAtlasSize; atlas *= 2) {
    // The first pass keeps the current size, as dropping old texts may free enough room.
    Repack(atlas);
    if (Allocate(size, entry.at)) {
      Upload(entry);
      return true;
    }
  }
  return false;
}

void TextRaster::Repack(int atlasSize) {
  ++packings_;
  // Texts of this frame and the last stay, as they are likely still on screen.
  for (auto it = cache_.begin(); it != cache_.end();)
    it = it->second.lastUsed < frame_ - 1 ? cache_.erase(it) : std::next(it);
  if (atlasSize != atlas_.width) {
    DeleteTexture(atlas_);
    // The new texture may have another id, so atlas() has to be read again after a packing.
    atlas_ = MakeAtlas(atlasSize);
  }
  shelves_.clear();
  // Tallest first packs shelves best.
  std::vector<Entry*> kept;
  // The pointers stay good because nothing is added to or erased from the map until all are
  // placed.
  for (auto& [request, e] : cache_)
    if (e.image.width > 0) kept.push_back(&e);
  std::sort(kept.begin(), kept.end(),
            [](const Entry* a, const Entry* b) { return a->image.height > b->image.height; });
  for (Entry* e : kept) {
    if (Allocate({e->image.width + 2 * kPadding, e->image.height + 2 * kPadding}, e->at)) {
      Upload(*e);
    } else {  // cannot happen when the atlas grew; dropped, drawn again when asked
      e->image = {};
    }
  }
  // Images emptied above are forgotten so that Get renders them again; an empty string has width 0
  // by nature and stays.
  for (auto it = cache_.begin(); it != cache_.end();)
    it = it->second.image.width == 0 && !it->first.text.empty() ? cache_.erase(it) : std::next(it);
}

// A text last used in frame 10 survives the call in frame 70 and goes in frame 71. Its atlas cell
// stays taken until the next Repack.
void TextRaster::EndFrame() {
  for (auto it = cache_.begin(); it != cache_.end();)
    it = it->second.lastUsed < frame_ - kKeepFrames ? cache_.erase(it) : std::next(it);
  for (auto it = fits_.begin(); it != fits_.end();)
    it = it->second.second < frame_ - kKeepFrames ? fits_.erase(it) : std::next(it);
  // Advanced last, so later requests are stamped with the new frame.
  ++frame_;
}

}  // namespace cr
