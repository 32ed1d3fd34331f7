#include "platform/HeapPolicy.h"

#include <cstdlib>  // defines __GLIBC__ where glibc is the C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace nuvela {

bool keepLargeBlocksApart() {
#if defined(__GLIBC__)
    // Setting either limit turns off glibc's adjustment of both (the mmap limit rising to
    // each mapped block freed, the trim limit following at twice it); what the terminal
    // relies on is the mmap limit staying at kLargeBlockBytes. glibc starts the trim limit
    // at 128 KiB too; it is set here to 256 KiB, twice the mmap limit, the ratio glibc's own
    // adjustment keeps, so that a heap is not shrunk and grown again around each block just
    // under the limit freed from its top.
    return mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes) == 1 && mallopt(M_TRIM_THRESHOLD, 2 * kLargeBlockBytes) == 1;
#else
    return false;
#endif
}

}  // namespace nuvela
