// Texts share one atlas that is packed afresh when full: a label that stays must look
// the same however many other texts came and went around it.
#include <gtest/gtest.h>

#include <string>

#include "OffscreenRender.h"
#include "platform/render/Camera.h"
#include "platform/scene/Object.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace cr::testing {
namespace {

constexpr int kSize = 240;

Text* AddLabel(Object* canvas, Vec2 centre, const std::string& s, float size) {
  Object* o = canvas->world()->NewObject(s, &canvas->transform());
  o->AddComponent<RectTransform>()->Set({0, 0}, {0, 0}, {0.5f, 0.5f}, centre, {kSize, 80});
  auto* text = o->AddComponent<Text>();
  text->text = s;
  text->fontSize = size;
  text->bold = true;
  text->wrap = false;
  text->color = {0, 0, 0, 1};
  return text;
}

// The rows [y0, y1) of a frame, as bytes.
std::vector<unsigned char> Rows(const RgbaImage& image, int y0, int y1) {
  const size_t row = size_t(image.width) * 4;
  return {image.pixels.begin() + long(size_t(image.height - y1) * row),
          image.pixels.begin() + long(size_t(image.height - y0) * row)};
}

bool HasInk(const std::vector<unsigned char>& pixels) {
  for (size_t i = 0; i < pixels.size(); i += 4)
    if (pixels[i] < 128) return true;
  return false;
}

TEST(TextAtlas, AStayingLabelLooksTheSameWhileOtherTextsFillTheAtlasAgainAndAgain) {
  OffscreenRender render(kSize, kSize);
  CR_SKIP_WITHOUT_GL(render);
  World& w = render.harness().world();
  w.NewObject("Camera")->AddComponent<Camera>()->clearColor = {1, 1, 1, 1};
  Object* canvas = w.NewObject("Canvas");
  canvas->AddComponent<Canvas>()->scaleMode = CanvasScaleMode::ConstantPixelSize;
  AddLabel(canvas, {120, 190}, "Stay 42", 40);
  Text* churn = AddLabel(canvas, {120, 60}, "", 56);

  const std::vector<unsigned char> first = Rows(render.Frame(), 150, 230);
  ASSERT_TRUE(HasInk(first)) << "the label is drawn";
  // A new large text every frame, each kept for a while: the atlas fills many times.
  for (int i = 0; i < 150; ++i) {
    churn->text = "Go " + std::to_string(1000 + i * 7);
    const RgbaImage frame = render.Frame();
    ASSERT_EQ(Rows(frame, 150, 230), first) << "frame " << i << ": the staying label changed";
    ASSERT_TRUE(HasInk(Rows(frame, 20, 100))) << "frame " << i << ": the new text is drawn";
  }
}

}  // namespace
}  // namespace cr::testing
