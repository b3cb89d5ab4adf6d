#include "platform/core/Pool.h"

#include <array>
#include <cstddef>

namespace cr::pool {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kStep = 16;           // every block is aligned as new would align it
constexpr std::size_t kLargest = 1024;      // bigger blocks go to the system
constexpr std::size_t kSlabBytes = 64 * 1024;
constexpr std::size_t kClasses = kLargest / kStep;
static_assert(kStep % alignof(std::max_align_t) == 0);

struct FreeBlock {
  FreeBlock* next;
};

struct SizeClass {
  FreeBlock* free = nullptr;
  char* next = nullptr;  // the unused rest of the newest slab
  char* end = nullptr;
};

struct Pools {
  std::array<SizeClass, kClasses> classes{};
};

// Never freed: objects of other files' statics may be deleted while the program exits.
Pools& ThePools() {
  static auto* pools = new Pools();
  return *pools;
}

std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kStep; }

void* Refill(SizeClass& c, std::size_t blockBytes) {
  if (!c.next || c.end - c.next < std::ptrdiff_t(blockBytes)) {
    c.next = static_cast<char*>(::operator new(kSlabBytes));
    c.end = c.next + kSlabBytes / blockBytes * blockBytes;
  }
  void* block = c.next;
  c.next += blockBytes;
  return block;
}

}  // namespace

bool Pooling() { return kPooled; }

void* Allocate(std::size_t size) {
  if (!kPooled || size > kLargest) return ::operator new(size);
  const std::size_t index = ClassOf(size);
  SizeClass& c = ThePools().classes[index];
  if (FreeBlock* block = c.free) {
    c.free = block->next;
    return block;
  }
  return Refill(c, (index + 1) * kStep);
}

void Free(void* block, std::size_t size) noexcept {
  if (!block) return;
  if (!kPooled || size > kLargest) {
    ::operator delete(block, size);
    return;
  }
  SizeClass& c = ThePools().classes[ClassOf(size)];
  auto* b = static_cast<FreeBlock*>(block);
  b->next = c.free;
  c.free = b;
}

}  // namespace cr::pool
