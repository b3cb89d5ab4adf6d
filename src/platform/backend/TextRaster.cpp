#include "platform/backend/TextRaster.h"

#if !__has_include(<SDL2/SDL_ttf.h>)
#error "SDL2_ttf is missing: the window backend draws text with it. Run scripts/setup (it installs libsdl2-ttf-dev)."
#endif
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/backend/Window.h"

namespace cr {

TextRaster::TextRaster(const std::string& fontDir) {
  paths_[0] = fontDir + "/DejaVuSans.ttf";
  paths_[1] = fontDir + "/DejaVuSans-Bold.ttf";
  for (const std::string& p : paths_)
    if (!std::filesystem::exists(p))
      throw BackendError("the font " + p + " is missing: install DejaVu Sans (Debian package fonts-dejavu-core)");
  if (TTF_Init() != 0) throw BackendError(std::string("cannot start SDL2_ttf: ") + TTF_GetError());
}

TextRaster::~TextRaster() {
  for (auto& [key, e] : cache_) DeleteTexture(e.texture);
  for (auto& [key, f] : fonts_) TTF_CloseFont(f);
  TTF_Quit();
}

TTF_Font* TextRaster::Font(bool bold, int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, 1024);
  auto it = fonts_.find({bold, pixelSize});
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(paths_[bold ? 1 : 0].c_str(), pixelSize);
  if (!f) throw BackendError("cannot open the font " + paths_[bold ? 1 : 0] + ": " + TTF_GetError());
  return fonts_.emplace(std::make_pair(bold, pixelSize), f).first->second;
}

namespace {

SDL_Surface* Render(TTF_Font* font, const TextRequest& r) {
  TTF_SetFontWrappedAlign(font, r.align == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                : r.align == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                               : TTF_WRAPPED_ALIGN_LEFT);
  return TTF_RenderUTF8_Blended_Wrapped(font, r.text.c_str(), SDL_Color{255, 255, 255, 255}, Uint32(r.wrapWidth));
}

}  // namespace

glm::ivec2 TextRaster::Measure(const TextRequest& request) {
  if (request.text.empty()) return {0, 0};
  SDL_Surface* s = Render(Font(request.bold, request.pixelSize), request);
  if (!s) return {0, 0};
  const glm::ivec2 size(s->w, s->h);
  SDL_FreeSurface(s);
  return size;
}

int TextRaster::FitSize(TextRequest request, int minSize, int maxSize, Vec2 box) {
  int lo = std::max(1, minSize), hi = std::max(lo, maxSize);
  request.pixelSize = hi;
  if (const glm::ivec2 m = Measure(request); float(m.x) <= box.x + 0.5f && float(m.y) <= box.y + 0.5f) return hi;
  while (lo < hi) {  // the largest size that fits, by bisection
    const int mid = (lo + hi + 1) / 2;
    request.pixelSize = mid;
    const glm::ivec2 m = Measure(request);
    if (float(m.x) <= box.x + 0.5f && float(m.y) <= box.y + 0.5f)
      lo = mid;
    else
      hi = mid - 1;
  }
  return lo;
}

const GlTexture& TextRaster::Get(const TextRequest& request) {
  auto it = cache_.find(request);
  if (it != cache_.end()) {
    it->second.lastUsed = frame_;
    return it->second.texture;
  }
  Entry e;
  e.lastUsed = frame_;
  if (!request.text.empty()) {
    if (SDL_Surface* s = Render(Font(request.bold, request.pixelSize), request)) {
      SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(s);
      if (rgba) {
        // GL's row 0 is the bottom; the surface's is the top.
        const size_t row = size_t(rgba->w) * 4;
        std::vector<unsigned char> pixels(row * size_t(rgba->h));
        SDL_LockSurface(rgba);
        for (int y = 0; y < rgba->h; ++y)
          std::memcpy(&pixels[size_t(rgba->h - 1 - y) * row], static_cast<unsigned char*>(rgba->pixels) + y * rgba->pitch,
                      row);
        SDL_UnlockSurface(rgba);
        e.texture = UploadRgba(pixels.data(), rgba->w, rgba->h, false);
        SDL_FreeSurface(rgba);
      }
    }
  }
  return cache_.emplace(request, e).first->second.texture;
}

void TextRaster::EndFrame() {
  for (auto it = cache_.begin(); it != cache_.end();) {
    if (it->second.lastUsed < frame_ - kKeepFrames) {
      DeleteTexture(it->second.texture);
      it = cache_.erase(it);
    } else {
      ++it;
    }
  }
  ++frame_;
}

}  // namespace cr
