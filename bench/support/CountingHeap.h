#pragma once
// The heap bytes this program holds, counted by its own operator new and delete (a memory
// benchmark lists CountingHeap.cpp among its sources), and the bytes its AppendArrays hold
// (allocated or mapped past operator new). Each block counts its usable size, so the figure
// is what the allocator really gives, not what was asked.
#include <cstdint>

namespace nuvela::bench {

int64_t heapBytesInUse();
// The blocks operator new has given so far (a path that must not allocate is checked by
// the difference across it).
int64_t heapAllocations();

}  // namespace nuvela::bench
