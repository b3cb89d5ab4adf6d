// Pooled storage: blocks go back to the class of the size they were made with, and a
// pooled thing deleted through its base is returned at its own size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "platform/core/Pool.h"

namespace cr {
namespace {

struct Base {
  CR_POOLED
  virtual ~Base() = default;
  int tag = 0;
};
struct Big : Base {
  char payload[200] = {};
};

class PoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!pool::Pooling()) GTEST_SKIP() << "sanitizer builds use plain new and delete";
  }
};

TEST_F(PoolTest, BlocksAreAlignedAndDistinctWhileHeld) {
  std::set<uintptr_t> seen;
  std::vector<std::pair<void*, size_t>> held;
  for (size_t size : {1, 16, 17, 100, 1024, 1025, 5000})
    for (int i = 0; i < 3000; ++i) {  // past one slab of each class
      void* p = pool::Allocate(size);
      EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignof(std::max_align_t), 0u);
      EXPECT_TRUE(seen.insert(reinterpret_cast<uintptr_t>(p)).second) << "size " << size;
      std::fill_n(static_cast<char*>(p), size, char(i));
      held.push_back({p, size});
    }
  // Had two blocks overlapped, the later fill would show in the earlier block.
  for (auto [p, size] : held)
    for (size_t b = 0; b < size; b += 7) ASSERT_EQ(static_cast<char*>(p)[b], static_cast<char*>(p)[0]);
  for (auto [p, size] : held) pool::Free(p, size);
}

TEST_F(PoolTest, AFreedBlockServesTheNextOfItsSizeOnly) {
  void* a = pool::Allocate(40);
  pool::Free(a, 40);
  void* other = pool::Allocate(100);
  EXPECT_NE(other, a);
  void* again = pool::Allocate(33);  // the same class of 48 bytes
  EXPECT_EQ(again, a);
  pool::Free(other, 100);
  pool::Free(again, 33);
}

TEST_F(PoolTest, ADerivedThingDeletedThroughItsBaseGoesBackAtItsOwnSize) {
  std::unique_ptr<Base> big = std::make_unique<Big>();
  void* where = big.get();
  big.reset();
  auto small = std::make_unique<Base>();
  EXPECT_NE(static_cast<void*>(small.get()), where);
  auto bigAgain = std::make_unique<Big>();
  EXPECT_EQ(static_cast<void*>(bigAgain.get()), where);
}

}  // namespace
}  // namespace cr
