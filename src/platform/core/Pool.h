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

void* Allocate(std::size_t size);
void Free(void* block, std::size_t size) noexcept;
bool Pooling();  // false in sanitizer builds

// For the nodes of containers that hold one thing per scene thing (an owner's routines).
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
#define CR_POOLED                                                                        \
  static void* operator new(std::size_t size) { return ::cr::pool::Allocate(size); }    \
  static void operator delete(void* p, std::size_t size) noexcept { ::cr::pool::Free(p, size); } \
  static void* operator new(std::size_t size, std::align_val_t a) { return ::operator new(size, a); } \
  static void operator delete(void* p, std::size_t size, std::align_val_t a) noexcept {  \
    ::operator delete(p, size, a);                                                       \
  }
