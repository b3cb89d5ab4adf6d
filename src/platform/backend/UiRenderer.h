// UiRenderer: draws the UI over the scene, canvas by sorting order, from the UI
// system's draw list: images (sprites, tint, fill, rounded and round shapes, slices),
// text, group alpha, scroll clipping, turned elements and world-space canvases (depth
// tested against the scene); then UI particle effects on top.
//
// Every quad of a frame carries its own shape and fill, so the whole UI goes to the
// driver in one upload, drawn in order in runs of quads of one kind (plain, rounded,
// round, radially filled, text, picture: each kind has a program with only its own
// work). A run also ends where a picture needs another texture, or the clip or the
// depth test changes; texts share one atlas.
#pragma once

#include <cstdint>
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

// A corner of a UI quad, as the UI shader reads it.
struct UiVertex {
  Vec3 position;  // screen pixels, and the clip depth of world-space UI
  Vec2 local;     // from the element's centre, in its own pixels
  Vec2 uv;
  std::uint8_t color[4];
  Vec4 shape;  // (unused), corner radius, half size: for rounded and round quads
  Vec4 fill;   // radial fill amount, its start and its direction
};

// What a quad needs drawn, as bits: the program it is drawn with.
enum UiFeature : unsigned { UiRounded = 1, UiEllipse = 2, UiRadial = 4, UiText = 8, UiPicture = 16 };

class UiRenderer {
 public:
  UiRenderer(Textures& textures, TextRaster& text);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  void Draw(Engine& engine, glm::ivec2 screen);
  int drawCalls() const { return drawCalls_; }

 private:
  struct Batch {
    size_t firstQuad = 0, quads = 0;
    unsigned features = 0;
    GLuint texture = 0;  // the picture's
    bool clipped = false;
    UiRect clip;
    bool inWorld = false;
  };
  void Build(Engine& engine);
  void AddImage(const Image& image, const UiDrawItem& item);
  void AddText(const Text& text, const UiDrawItem& item);
  void AddParticles(Engine& engine);
  // Starts a new batch unless the current one draws quads with this state.
  void Need(unsigned features, GLuint texture, bool clipped, const UiRect& clip, bool inWorld);
  // Appends a quad over `r` with texture coordinates `uv` (min, max); `centre` is the
  // point the shape's local coordinates are measured from, in pixels x `localScale`.
  void Quad(UiRect r, UiRect uv, Vec4 color, Vec2 centre, Vec4 shape = Vec4(0), Vec4 fill = Vec4(0),
            float localScale = 1);
  void EnsureIndices(size_t quads);

  Textures& textures_;
  TextRaster& text_;
  ProgramVariants programs_;
  GLuint indices_ = 0;
  size_t indexedQuads_ = 0;
  StreamRing stream_;
  std::vector<UiVertex> vertices_;
  std::vector<Batch> batches_;
  UiPlacement placement_;  // of the item being added
  int drawCalls_ = 0;
};

}  // namespace cr
