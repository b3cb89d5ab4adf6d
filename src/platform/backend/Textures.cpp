#include "platform/backend/Textures.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_FAILURE_USERMSG
#include <stb/stb_image.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/core/Log.h"

namespace cr {

namespace {

// The next smaller mipmap level: each texel the mean of the 2 x 2 above it (one texel
// on an odd edge is used twice), as glGenerateMipmap's box filter makes it.
std::vector<unsigned char> HalfSize(const unsigned char* pixels, int width, int height, int& outWidth,
                                    int& outHeight) {
  outWidth = std::max(1, width / 2);
  outHeight = std::max(1, height / 2);
  std::vector<unsigned char> out(size_t(outWidth) * size_t(outHeight) * 4);
  for (int y = 0; y < outHeight; ++y)
    for (int x = 0; x < outWidth; ++x)
      for (int c = 0; c < 4; ++c) {
        auto at = [&](int px, int py) {
          return int(
              pixels[(size_t(std::min(py, height - 1)) * size_t(width) + size_t(std::min(px, width - 1))) *
                         4 +
                     size_t(c)]);
        };
        const int sum =
            at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1);
        out[(size_t(y) * size_t(outWidth) + size_t(x)) * 4 + size_t(c)] =
            static_cast<unsigned char>((sum + 2) / 4);
      }
  return out;
}

}  // namespace

GlTexture UploadRgba(const unsigned char* pixels, int width, int height, bool mipmaps) {
  GlTexture t{0, width, height};
  gl::GenTextures(1, &t.id);
  gl::BindTexture(GL_TEXTURE_2D, t.id);
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  if (!mipmaps) return t;
  // Made here, not by the driver: a software driver draws each level with a blit
  // program of its own, compiled for the purpose at start-up.
  std::vector<unsigned char> above(pixels, pixels + size_t(width) * size_t(height) * 4);
  int w = width, h = height;
  for (int level = 1; w > 1 || h > 1; ++level) {
    int nw = 0, nh = 0;
    above = HalfSize(above.data(), w, h, nw, nh);
    gl::TexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, nw, nh, 0, GL_RGBA, GL_UNSIGNED_BYTE, above.data());
    w = nw;
    h = nh;
  }
  return t;
}

void DeleteTexture(GlTexture& t) {
  if (t.id) gl::DeleteTextures(1, &t.id);
  t = {};
}

Textures::Textures() {
  const unsigned char white[4] = {255, 255, 255, 255};
  white_ = UploadRgba(white, 1, 1, false);
}

Textures::~Textures() {
  DeleteTexture(white_);
  for (auto& [path, t] : files_) DeleteTexture(t);
}

const GlTexture& Textures::Get(const std::string& fullPath) {
  auto it = files_.find(fullPath);
  if (it != files_.end()) return it->second.id ? it->second : white_;
  int w = 0, h = 0, channels = 0;
  unsigned char* pixels = stbi_load(fullPath.c_str(), &w, &h, &channels, 4);
  GlTexture t;
  if (!pixels) {
    Log::Error(fullPath + ": cannot read the image (" + stbi_failure_reason() + "); drawn white");
  } else {
    // The meshes' and the UI's texture coordinates put v = 0 at the bottom, GL's row 0.
    const size_t row = size_t(w) * 4;
    std::vector<unsigned char> flipped(row * size_t(h));
    for (int y = 0; y < h; ++y) std::memcpy(&flipped[size_t(h - 1 - y) * row], pixels + size_t(y) * row, row);
    t = UploadRgba(flipped.data(), w, h, true);
    stbi_image_free(pixels);
  }
  const GlTexture& stored = files_.emplace(fullPath, t).first->second;
  return stored.id ? stored : white_;
}

}  // namespace cr
