/*
 * Supplies fresh blocks to the size classes, which live here, by carving slabs.
 */
#include "platform/core/Pool.h"

namespace cr::pool::detail {
namespace {
constexpr std::size_t kSlabBytes = 64 * 1024;
}  // namespace

constinit SizeClass classes[kClasses] = {};

void* Refill(SizeClass& c, std::size_t blockBytes) {
  if (!c.next || c.end - c.next < std::ptrdiff_t(blockBytes)) {
    c.next = static_cast<char*>(::operator new(kSlabBytes));
    // For 48-byte blocks 65536 / 48 = 1365, so end stops at 65520, after the last whole block.
    c.end = c.next + kSlabBytes / blockBytes * blockBytes;
  }
  void* block = c.next;
  c.next += blockBytes;
  return block;
}

}  // namespace cr::pool::detail
