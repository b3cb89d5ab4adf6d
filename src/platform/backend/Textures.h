// Textures: PNG files uploaded as GL textures, by full path, loaded once; a file that
// cannot be read is reported once by name and drawn as plain white.
#pragma once

#include <string>
#include <unordered_map>

#include "platform/backend/Gl.h"

namespace cr {

struct GlTexture {
  GLuint id = 0;
  int width = 0, height = 0;
};

// Uploads tightly packed RGBA8 rows (row 0 is v = 0, the bottom) with linear filtering.
GlTexture UploadRgba(const unsigned char* pixels, int width, int height, bool mipmaps);
void DeleteTexture(GlTexture& t);

class Textures {
 public:
  Textures();
  ~Textures();
  Textures(const Textures&) = delete;
  Textures& operator=(const Textures&) = delete;

  const GlTexture& white() const { return white_; }
  const GlTexture& Get(const std::string& fullPath);

 private:
  GlTexture white_;
  std::unordered_map<std::string, GlTexture> files_;
};

}  // namespace cr
