// UiRenderer: draws the UI over the scene, canvas by sorting order, from the UI
// system's draw list: images (sprites, tint, fill, rounded and round shapes, slices),
// text, group alpha, scroll clipping, turned elements and world-space canvases (depth
// tested against the scene); then UI particle effects on top.
#pragma once

#include <vector>

#include "platform/backend/GlProgram.h"
#include "platform/backend/GpuMeshes.h"
#include "platform/backend/TextRaster.h"
#include "platform/backend/Textures.h"
#include "platform/ui/UiPlacement.h"
#include "platform/ui/UiRect.h"

namespace cr {

class Engine;
class Image;
class Text;
struct UiDrawItem;

class UiRenderer {
 public:
  UiRenderer(Textures& textures, TextRaster& text, StreamBuffer& stream);

  void Draw(Engine& engine, glm::ivec2 screen);
  int drawCalls() const { return drawCalls_; }

 private:
  void DrawImage(const Image& image, const UiDrawItem& item);
  void DrawText(const Text& text, const UiDrawItem& item);
  void DrawParticles(Engine& engine);
  // Appends a quad over `r` with texture coordinates `uv` (min, max); `centre` is the
  // point the shape's local coordinates are measured from, in pixels x `localScale`.
  void Quad(UiRect r, UiRect uv, Vec4 color, Vec2 centre, float localScale = 1);
  void Flush(GLuint texture);

  Textures& textures_;
  TextRaster& text_;
  StreamBuffer& stream_;
  GlProgram program_;
  struct Uniforms {
    GLint shape, halfSize, radius, radial, fill, fillStart, fillSign;
  } u_{};
  std::vector<StreamVertex> vertices_;
  UiPlacement placement_;  // of the item being drawn
  int drawCalls_ = 0;
};

}  // namespace cr
