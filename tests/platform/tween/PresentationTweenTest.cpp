// Tweens of a material colour, an image's fill and an anchored x, bound to their
// components.
#include <gtest/gtest.h>

#include "platform/PresentationTweens.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/testing/Harness.h"
#include "platform/tween/Ease.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace cr {
namespace {

// Three tweens on different components of one object run side by side, all linear and 0.5 s long,
// so one mid-run sample and one after the end serve all of them.
TEST(PresentationTweenTest, ColourFillAndAnchorReachTheirEnds) {
  testing::Harness h;
  Object* o = h.world().NewObject("Cell");
  auto* r = o->AddComponent<MeshRenderer>();
  r->materials.push_back(std::make_shared<Material>());
  // Blue starts at 0, so it alone shows the progress towards the target: 0.5 at half time.
  r->materials[0]->SetColor("_BaseColor", Color(1, 0, 0, 1));
  auto* img = o->AddComponent<Image>();
  img->fillAmount = 0;
  auto* rect = o->AddComponent<RectTransform>();

  Tweens::DoColor(*r, "_BaseColor", Color(0, 0, 1, 1), 0.5f).SetEase(Ease::Linear);
  Tweens::DoFillAmount(*img, 1, 0.5f).SetEase(Ease::Linear);
  Tweens::DoAnchorPosX(*rect, 120, 0.5f).SetEase(Ease::Linear);
  h.RunSeconds(0.25);
  // Each tolerance is a twentieth of the range, 0.05 of 1 and 6 of 120, which allows for 0.025 s
  // of timing error.
  EXPECT_NEAR(r->materials[0]->GetColor("_BaseColor").b, 0.5f, 0.05f);
  EXPECT_NEAR(img->fillAmount, 0.5f, 0.05f);
  EXPECT_NEAR(rect->anchoredPosition.x, 60, 6);
  h.RunSeconds(0.3);
  EXPECT_EQ(r->materials[0]->GetColor("_BaseColor"), Color(0, 0, 1, 1));
  EXPECT_FLOAT_EQ(img->fillAmount, 1);
  EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 120);
}

}  // namespace
}  // namespace cr
