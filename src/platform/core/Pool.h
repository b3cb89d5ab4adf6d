// Pool: storage for the many small things a scene makes and drops in bulk (objects,
// components, routine frames). Sizes are rounded up to classes of 16 bytes; each class
// hands out blocks from 64 KB slabs and takes them back on a list of its own, so making
// and tearing down a scene costs a few instructions a block, nothing is merged on free,
// and blocks of one size lie side by side. Slabs are kept for reuse, never returned, so
// the pool holds what a scene needed at its largest. Main thread only, like the scene.
// Sanitizer builds use plain new and delete, so freed memory is still checked.
#pragma once

#include <cstddef>
#include <new>

namespace cr::pool {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kPooled = false;
#else
inline constexpr bool kPooled = true;
#endif
#else
inline constexpr bool kPooled = true;
#endif

inline bool Pooling() { return kPooled; }  // false in sanitizer builds

namespace detail {
inline constexpr std::size_t kStep = 16;       // every block is aligned as new would align it
inline constexpr std::size_t kLargest = 1024;  // bigger blocks go to the system
inline constexpr std::size_t kClasses = kLargest / kStep;
static_assert(kStep % alignof(std::max_align_t) == 0);

struct FreeBlock {
  FreeBlock* next;
};
struct SizeClass {
  FreeBlock* free = nullptr;
  char* next = nullptr;  // the unused rest of the newest slab
  char* end = nullptr;
};
// Set up before any code runs and never torn down, so things may be made and deleted
// from other files' statics, at start and at exit.
extern constinit SizeClass classes[kClasses];

inline std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kStep; }
void* Refill(SizeClass& c, std::size_t blockBytes);  // from a new slab, once the list is empty
}  // namespace detail

inline void* Allocate(std::size_t size) {
  if (!kPooled || size > detail::kLargest) return ::operator new(size);
  const std::size_t index = detail::ClassOf(size);
  detail::SizeClass& c = detail::classes[index];
  if (detail::FreeBlock* block = c.free) {
    c.free = block->next;
    return block;
  }
  return detail::Refill(c, (index + 1) * detail::kStep);
}

inline void Free(void* block, std::size_t size) noexcept {
  if (!block) return;
  if (!kPooled || size > detail::kLargest) {
    ::operator delete(block, size);
    return;
  }
  detail::SizeClass& c = detail::classes[detail::ClassOf(size)];
  auto* b = static_cast<detail::FreeBlock*>(block);
  b->next = c.free;
  c.free = b;
}

// For containers made and dropped with scene things: an object's component list, a
// Transform's child list, the scheduler's look-ups by owner.
template <class T>
struct Allocator {
  static_assert(alignof(T) <= alignof(std::max_align_t));
  using value_type = T;
  Allocator() = default;
  template <class U>
  Allocator(const Allocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(Allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { Free(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const Allocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace cr::pool

// The member operators a pooled class declares (`CR_POOLED`): sized, so the pool is
// told each block's size, the one of the most derived type when it has a virtual
// destructor. Over-aligned types go to the system.
#define CR_POOLED                                                                                      \
  static void* operator new(std::size_t size) { return ::cr::pool::Allocate(size); }                  \
  static void operator delete(void* p, std::size_t size) noexcept { ::cr::pool::Free(p, size); }      \
  static void* operator new(std::size_t size, std::align_val_t a) { return ::operator new(size, a); } \
  static void operator delete(void* p, std::size_t size, std::align_val_t a) noexcept {              \
    ::operator delete(p, size, a);                                                                     \
  }
