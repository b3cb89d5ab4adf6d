// Screenshot: the pixels of the frame just drawn, read back from GL, and PNG files of them.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace cr {

struct RgbaImage {
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;  // RGBA8, top row first
};

// Reads the drawable (the back buffer, before it is presented) of `size` pixels.
RgbaImage ReadFramebuffer(glm::ivec2 size);
// Throws std::runtime_error naming the file when it cannot be written or read.
void WritePng(const std::string& path, const RgbaImage& image);
RgbaImage ReadPng(const std::string& path);

}  // namespace cr
