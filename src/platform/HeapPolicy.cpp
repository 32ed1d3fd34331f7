#include "platform/HeapPolicy.h"

#include <cstdlib>  // defines __GLIBC__ where glibc is the C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace nuvela {

bool keepLargeBlocksApart() {
#if defined(__GLIBC__)
    // Setting the limits at all turns off their rise after each free of a mapped block; the
    // free top of a heap is handed back from twice the size (what glibc starts with).
    return mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes) == 1 && mallopt(M_TRIM_THRESHOLD, 2 * kLargeBlockBytes) == 1;
#else
    return false;
#endif
}

}  // namespace nuvela
