// The fixture scene drawn offscreen against the committed picture of it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "OffscreenRender.h"

namespace cr::testing {
namespace {

const std::string kReference = std::string(CELLRALLY_TEST_DATA_DIR) + "/render_fixture.png";

struct Difference {
  double meanPerChannel = 0;  // 0..255
  double largeFraction = 0;   // pixels with a channel off by more than 40
};

Difference Compare(const RgbaImage& a, const RgbaImage& b) {
  Difference d;
  size_t large = 0;
  double sum = 0;
  const size_t pixels = size_t(a.width) * size_t(a.height);
  for (size_t p = 0; p < pixels; ++p) {
    int worst = 0;
    for (int c = 0; c < 3; ++c) {
      const int diff = std::abs(int(a.pixels[p * 4 + c]) - int(b.pixels[p * 4 + c]));
      sum += diff;
      worst = std::max(worst, diff);
    }
    if (worst > 40) ++large;
  }
  d.meanPerChannel = sum / double(pixels * 3);
  d.largeFraction = double(large) / double(pixels);
  return d;
}

TEST(RenderFixture, MatchesTheCommittedPicture) {
  OffscreenRender render;
  CR_SKIP_WITHOUT_GL(render);
  ASSERT_TRUE(render.harness().LoadScene("scenes/fixtures/render.scene.json"));
  render.harness().RunSeconds(1.0 - 1.0 / 60);
  const RgbaImage frame = render.Frame();
  ASSERT_EQ(frame.width, 540);
  ASSERT_EQ(frame.height, 960);

  // CELLRALLY_UPDATE_REFERENCE=1 writes a new reference; look at it before committing.
  if (const char* update = std::getenv("CELLRALLY_UPDATE_REFERENCE"); update && std::string(update) == "1") {
    WritePng(kReference, frame);
    GTEST_SKIP() << "wrote " << kReference;
  }
  const RgbaImage reference = ReadPng(kReference);
  ASSERT_EQ(reference.width, frame.width);
  ASSERT_EQ(reference.height, frame.height);
  const Difference d = Compare(frame, reference);
  // Software GL builds differ a little in rounding and edge coverage, never in content.
  const bool matches = d.meanPerChannel < 1.5 && d.largeFraction < 0.005;
  if (!matches) {
    const std::string actual = (std::filesystem::temp_directory_path() / "render_fixture.actual.png").string();
    WritePng(actual, frame);
    ADD_FAILURE() << "the frame differs from " << kReference << ": mean " << d.meanPerChannel << " per channel, "
                  << d.largeFraction * 100 << "% of pixels far off; this frame is in " << actual;
  }
}

}  // namespace
}  // namespace cr::testing
