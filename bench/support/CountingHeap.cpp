/*
 * Replaces the global operator new and delete so that each block passes through counted() and
 * release(), which keep two atomic totals. The byte total rises and falls with the blocks held,
 * while the allocation count only grows.
 */
#include "CountingHeap.h"

#include "platform/AppendArray.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<int64_t> heapBytes{0};
std::atomic<int64_t> allocations{0};

void* counted(std::size_t size) {
    // A request for 0 bytes still has to yield a non-null pointer, so it asks malloc for 1.
    void* block = std::malloc(size == 0 ? 1 : size);
    if (!block) throw std::bad_alloc();
    heapBytes.fetch_add(static_cast<int64_t>(malloc_usable_size(block)), std::memory_order_relaxed);
    allocations.fetch_add(1, std::memory_order_relaxed);
    return block;
}

void release(void* block) noexcept {
    if (!block) return;
    // The size must be read before free(); it is the same measure counted() added, so the total
    // balances.
    heapBytes.fetch_sub(static_cast<int64_t>(malloc_usable_size(block)), std::memory_order_relaxed);
    std::free(block);
}

}  // namespace

void* operator new(std::size_t size) { return counted(size); }
void* operator new[](std::size_t size) { return counted(size); }
void operator delete(void* block) noexcept { release(block); }
void operator delete[](void* block) noexcept { release(block); }
void operator delete(void* block, std::size_t) noexcept { release(block); }
void operator delete[](void* block, std::size_t) noexcept { release(block); }

namespace nuvela::bench {

int64_t heapBytesInUse() { return heapBytes.load(std::memory_order_relaxed) + AppendStorage::bytesHeld(); }

int64_t heapAllocations() { return allocations.load(std::memory_order_relaxed); }

}  // namespace nuvela::bench
