#pragma once
// How the process's heap treats large blocks, set once at start.
//
// The terminal makes large short-lived blocks all day: every day's answer of deals or bars
// is decoded on a connection's thread and copied into the pages. By default glibc's malloc
// maps a large block apart and returns it to the system on free, but after the first such
// free it raises that size limit to the freed block's size, so every later answer of that
// size comes out of the heap of the thread that decoded it and stays there once freed. A
// trader paging through products then sees the resident memory climb with the largest
// answers seen on each thread while the memory in use stays flat.
namespace nuvela {

// The size from which a block is mapped apart and handed back on free (glibc's default).
inline constexpr int kLargeBlockBytes = 128 * 1024;

// Keeps blocks of kLargeBlockBytes and more mapped apart for the life of the process (the
// limit no longer follows the blocks freed). False where the C library has no such setting.
bool keepLargeBlocksApart();

}  // namespace nuvela
