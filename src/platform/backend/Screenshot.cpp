#include "platform/backend/Screenshot.h"

#include <cstring>
#include <string>
#include <stdexcept>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#include <stb/stb_image.h>

#include "platform/backend/Gl.h"
#include "platform/core/Files.h"

namespace cr {

RgbaImage ReadFramebuffer(glm::ivec2 size) {
  RgbaImage image;
  image.width = size.x;
  image.height = size.y;
  const size_t row = size_t(size.x) * 4;
  std::vector<unsigned char> bottomUp(row * size_t(size.y));
  gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl::ReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  image.pixels.resize(bottomUp.size());
  for (int y = 0; y < size.y; ++y)
    std::memcpy(&image.pixels[size_t(y) * row], &bottomUp[size_t(size.y - 1 - y) * row], row);
  // The window is opaque whatever the blending left in the alpha channel.
  for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
  return image;
}

void WritePng(const std::string& path, const RgbaImage& image) {
  if (image.width <= 0 || image.height <= 0 || image.pixels.size() != size_t(image.width) * size_t(image.height) * 4)
    throw std::runtime_error(path + ": no picture to write");
  // Encoded in memory and written here: stb's own file writing does not report a failed
  // write, so a full disk would pass for a picture written.
  std::string png;
  const auto append = [](void* out, void* data, int size) {
    static_cast<std::string*>(out)->append(static_cast<const char*>(data), size_t(size));
  };
  std::string error = "cannot encode the picture";
  if (!stbi_write_png_to_func(append, &png, image.width, image.height, 4, image.pixels.data(), image.width * 4) ||
      !WriteWholeFile(path, png, error))
    throw std::runtime_error(path + ": cannot write the PNG file: " + error);
}

RgbaImage ReadPng(const std::string& path) {
  RgbaImage image;
  int channels = 0;
  unsigned char* p = stbi_load(path.c_str(), &image.width, &image.height, &channels, 4);
  if (!p) throw std::runtime_error(path + ": cannot read the PNG file (" + stbi_failure_reason() + ")");
  image.pixels.assign(p, p + size_t(image.width) * size_t(image.height) * 4);
  stbi_image_free(p);
  return image;
}

}  // namespace cr
