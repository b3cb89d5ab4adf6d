// DepthLayers: how the window shares its depth buffer between the scene and the
// overlay UI. The scene (and world-space UI) draws into window depths from
// kOverlayDepths to 1; overlay UI elements take the depths below, later elements
// nearer, so an opaque panel written into the depth buffer first hides the scene and
// the UI beneath it from the software rasterizer's shading.
#pragma once

namespace cr {

constexpr float kOverlayDepths = 1.0f / 256;

// The clip depth (-1..1) of the k-th of n overlay elements in drawing order.
inline float OverlayClipDepth(int k, int n) {
  return 2 * kOverlayDepths * (1 - float(k + 1) / float(n + 1)) - 1;
}

}  // namespace cr
