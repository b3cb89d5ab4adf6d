// UiRenderer: draws the UI over the scene, canvas by sorting order, from the UI
// system's draw list: images (sprites, tint, fill, rounded and round shapes, slices),
// text, group alpha, scroll clipping, turned elements and world-space canvases (depth
// tested against the scene); then UI particle effects on top.
//
// Every quad of a frame carries its own shape and fill, so the whole UI goes to the
// driver in one upload, drawn in runs of quads of one kind (plain, rounded, round,
// radially filled, text, picture: each kind has a program with only its own work, as
// a software rasterizer pays for every branch on every pixel) that share the picture's
// texture, the clip and the depth test; texts share one atlas. Elements that overlap
// nothing drawn between them are free to join one run: each element is drawn at a
// layer above every earlier element it overlaps (at the same layer as those of its own
// kind), layer by layer, which keeps what shows on top as the UI's order says while a
// list of rows takes a handful of draws instead of one a row.
//
// Large opaque panels (plain or rounded, fully opaque, upright) are also occluders:
// written into the depth buffer before the scene (see DepthLayers.h), they spare the
// shading of everything drawn under them, and the scene leaves out the meshes wholly
// under one.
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

  // Lists this frame's UI: call it before the scene is drawn.
  void Prepare(Engine& engine);
  // Writes the occluders into the depth buffer (colours untouched), after the clear.
  void DrawOccluders(glm::ivec2 screen);
  // The occluders' window rects: opaque overlay UI paints over each one entirely.
  const std::vector<UiRect>& covered() const { return covered_; }
  // Draws the UI listed, over the scene.
  void Draw(glm::ivec2 screen);
  int drawCalls() const { return drawCalls_; }

 private:
  // What a run of quads needs drawn with.
  struct State {
    unsigned features = 0;
    GLuint texture = 0;  // the picture's
    bool clipped = false;
    UiRect clip;
    bool inWorld = false;
    bool opaque = false;  // drawn without blending
    bool operator==(const State& o) const {
      return features == o.features && texture == o.texture && clipped == o.clipped &&
             (!clipped || clip == o.clip) && inWorld == o.inWorld && opaque == o.opaque;
    }
  };
  struct Batch {
    State state;
    size_t firstQuad = 0, quads = 0;
  };
  // The quads one element added, in order.
  struct Group {
    State state;
    size_t firstQuad = 0, quads = 0;  // in pending_
    UiRect bounds;                    // on the screen
    int layer = 0;
    bool onTop = false;  // particles: above the whole UI
  };
  void Build(Engine& engine);
  void AddImage(const Image& image, const UiDrawItem& item);
  void AddText(const Text& text, const UiDrawItem& item);
  void AddParticles(Engine& engine);
  // Starts the element's group of quads, drawn with this state.
  void Begin(unsigned features, GLuint texture, bool clipped, const UiRect& clip, bool opaque);
  // Appends a quad over `r` with texture coordinates `uv` (min, max); `centre` is the
  // point the shape's local coordinates are measured from, in pixels x `localScale`.
  void Quad(UiRect r, UiRect uv, Vec4 color, Vec2 centre, Vec4 shape = Vec4(0), Vec4 fill = Vec4(0),
            float localScale = 1);
  // Notes `r`, all solid colour, as an occluder of the group just begun.
  void AddOccluder(UiRect r, const UiDrawItem& item);
  // Layers the groups, orders them into runs and lays out the upload (see above).
  void Arrange();
  void Emit(const Group& g, float depth);
  void EnsureIndices(size_t quads);
  void BindForDrawing(glm::ivec2 screen);

  Textures& textures_;
  TextRaster& text_;
  ProgramVariants programs_;
  GLuint indices_ = 0;
  size_t indexedQuads_ = 0;
  StreamRing stream_;
  std::vector<UiVertex> pending_;  // quads as elements add them
  std::vector<Group> groups_;
  // The occluders: each one's opaque rect and the group it stands in, side by side.
  std::vector<UiRect> covered_;
  std::vector<size_t> occluderGroups_;
  std::vector<UiVertex> vertices_;  // the upload: quads in drawing order, then occluders
  std::vector<Batch> batches_;
  size_t firstOccluder_ = 0;
  UiPlacement placement_;  // of the item being added
  int drawCalls_ = 0;
};

}  // namespace cr
