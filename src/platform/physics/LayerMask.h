// LayerMask: sets of object layers (0..31) as bit masks, for choosing what a ray cast hits.
#pragma once

#include <initializer_list>

namespace cr {

struct LayerMask {
  static constexpr int Everything = ~0;
  static constexpr int Nothing = 0;
  static constexpr int LayerCount = 32;

  // A layer outside 0..31 is in no mask.
  static constexpr int Of(int layer) { return layer >= 0 && layer < LayerCount ? int(1u << layer) : 0; }
  static constexpr int Of(std::initializer_list<int> layers) {
    int mask = 0;
    for (int l : layers) mask |= Of(l);
    return mask;
  }
  static constexpr bool Contains(int mask, int layer) { return (mask & Of(layer)) != 0; }
  static constexpr int Without(int mask, int layer) { return mask & ~Of(layer); }
};

}  // namespace cr
