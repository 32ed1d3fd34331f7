#include "platform/HeapPolicy.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define NUVELA_SANITIZED_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define NUVELA_SANITIZED_HEAP 1
#endif
#endif

namespace nuvela {
namespace {

#if defined(__GLIBC__) && !defined(NUVELA_SANITIZED_HEAP)
// Blocks the optimiser may not drop with their free.
void* volatile gSink = nullptr;

void* touched(std::size_t bytes) {
    void* block = std::malloc(bytes);
    std::memset(block, 1, bytes);
    gSink = block;
    return block;
}

std::size_t mappedApart() { return mallinfo2().hblkhd; }
#endif

// A large answer freed must not move the limit: the next block of that size is mapped
// apart again and goes back to the system on free, instead of staying in the heap of the
// thread that decoded it.
TEST(HeapPolicy, ALargeBlockFreedLeavesTheNextOfItsSizeMappedApart) {
#if !defined(__GLIBC__) || defined(NUVELA_SANITIZED_HEAP)
    GTEST_SKIP() << "the process's heap is not glibc's malloc";
#else
    ASSERT_TRUE(keepLargeBlocksApart());
    // Larger than any block the tests before may have left free in a heap, which malloc
    // would hand out again whatever the limit; below the 32 MB up to which the limit rises.
    constexpr std::size_t kAnswer = 24 * 1024 * 1024;  // a busy day's answer
    constexpr std::size_t kNext = 16 * 1024 * 1024;
    std::free(touched(kAnswer));  // would lift the limit above kNext

    const std::size_t before = mappedApart();
    void* next = touched(kNext);
    const std::size_t held = mappedApart();
    std::free(next);
    EXPECT_GE(held - before, kNext);
    EXPECT_EQ(mappedApart(), before);

    void* small = touched(kLargeBlockBytes / 2);  // below the limit: from the heap as ever
    EXPECT_EQ(mappedApart(), before);
    std::free(small);
#endif
}

}  // namespace
}  // namespace nuvela
