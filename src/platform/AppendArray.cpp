#include "platform/AppendArray.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>
#include <stdexcept>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23  // Linux 5.14
#endif
#endif

namespace nuvela {

namespace {

std::atomic<int64_t> held{0};  // bytes of every block

// A small block (every block, off Linux) grows by realloc, which leaves it as it was when
// it fails; the bytes after `used` are touched now, not by the appends.
void reallocate(AppendStorage::Block& block, std::size_t used, std::size_t bytes) {
    void* data = std::realloc(block.data, bytes);
    if (!data) throw std::bad_alloc();
    block.data = static_cast<std::byte*>(data);
    std::memset(block.data + used, 0, bytes - used);
    block.bytes = block.reserved = bytes;
}

#if defined(__linux__)

constexpr int kUsable = PROT_READ | PROT_WRITE;

std::size_t pageBytes() {
    static const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return page;
}

// Whole pages holding `bytes`. No process maps a quarter of the address range, so asking
// for more is memory that cannot be had, and twice a reserve plus a page still counts.
std::size_t wholePages(std::size_t bytes) {
    if (bytes > static_cast<std::size_t>(std::numeric_limits<std::ptrdiff_t>::max() / 4)) throw std::bad_alloc();
    const std::size_t page = pageBytes();
    return (bytes + page - 1) / page * page;
}

bool isMapped(const AppendStorage::Block& block) { return block.bytes >= AppendStorage::kMapBytes; }

// Address space that holds no memory: inaccessible, so that neither strict commit
// accounting nor a data limit counts it until pages of it are made usable. None where the
// process may not have that much address space.
std::byte* reserveSpace(std::size_t bytes) {
    void* data = mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    return data == MAP_FAILED ? nullptr : static_cast<std::byte*>(data);
}

// Puts the pages of [from, from + bytes) of a mapping in place now: the kernel fills them
// in one call where it can (no fault per page), then each is written once from here, which
// also sets up whatever the processor, or a hypervisor under it, still needs on a page's
// first use. The mapping is zero there and stays so.
void populate(std::byte* from, std::size_t bytes) {
    if (bytes == 0) return;
    madvise(from, bytes, MADV_POPULATE_WRITE);  // where it fails, the writes fault the pages in
    for (std::size_t at = 0; at < bytes; at += pageBytes()) *static_cast<volatile std::byte*>(from + at) = std::byte{0};
}

// Makes the reserved pages up to `size` usable and puts them in place. Made usable next to
// the block, they join its mapping. Throws where the memory cannot be had (the commit limit
// of strict accounting, a data limit).
void useUpTo(AppendStorage::Block& block, std::size_t size) {
    if (size == block.bytes) return;
    if (mprotect(block.data + block.bytes, size - block.bytes, kUsable) != 0) throw std::bad_alloc();
    populate(block.data + block.bytes, size - block.bytes);
    block.bytes = size;
}

// A mapped block keeps the last page of its reserve inaccessible: an element past the end
// faults there, and the reserve is never all used.
bool fitsReserve(const AppendStorage::Block& block, std::size_t size) { return size <= block.reserved - pageBytes(); }

// A block mapped with as much address space again reserved after it, so that it grows in
// place until it has doubled (see remap).
AppendStorage::Block mapNew(std::size_t bytes) {
    const std::size_t size = wholePages(bytes);
    AppendStorage::Block block{nullptr, 0, 2 * size};
    block.data = reserveSpace(block.reserved);
    if (!block.data) {  // address space limited: what is needed, without the reserve
        block.reserved = size + pageBytes();
        block.data = reserveSpace(block.reserved);
    }
    if (!block.data) throw std::bad_alloc();
    try {
        useUpTo(block, size);
    } catch (const std::bad_alloc&) {
        munmap(block.data, block.reserved);
        throw;
    }
    return block;
}

// Lengthens the block's mapping to `reserve` bytes, in place where the address space after
// it is free, else moved by its page tables, and makes all of it from `size` on
// inaccessible again. The reserve so made is the block's own mapping split, which the
// block joins again as it grows into it, so the block stays one mapping that can be moved
// again. (Under strict commit accounting the kernel counts such a reserve as committed.)
// False, the block as it was, where that much address space or memory cannot be had.
bool lengthenTo(AppendStorage::Block& block, std::size_t reserve, std::size_t size) {
    void* data = mremap(block.data, block.reserved, reserve, MREMAP_MAYMOVE);
    if (data == MAP_FAILED) return false;
    block.data = static_cast<std::byte*>(data);
    block.reserved = reserve;
    mprotect(block.data + size, reserve - size, PROT_NONE);  // where it fails, the reserve stays usable
    return true;
}

// A mapped block made longer. Its pages are never copied: the block grows into address
// space it reserved before (the new pages are made usable and put in place, nothing else
// happens), or, when that is used up, it gives back what is left of it and is lengthened,
// moved by its page tables where it cannot grow in place, to reserve twice as much. Moving
// the page tables costs in proportion to the block, so it happens once per doubling, not
// at every growth: a history told in parts, or a live chart growing by its room, grows in
// place nearly always. Reserved address space that no element reached is inaccessible.
// Where twice the reserve cannot be had (a memory limit on the process, strict
// accounting), the block still grows by what it needs.
void remap(AppendStorage::Block& block, std::size_t bytes) {
    const std::size_t size = wholePages(bytes);
    if (!fitsReserve(block, size)) {
        const std::size_t doubled = std::max(size + pageBytes(), 2 * block.reserved);
        if (block.reserved > block.bytes) munmap(block.data + block.bytes, block.reserved - block.bytes);
        block.reserved = block.bytes;
        // Neither goes where the block is no longer one mapping (grown in a child process
        // after a fork).
        if (!lengthenTo(block, doubled, size) && !lengthenTo(block, size + pageBytes(), size)) throw std::bad_alloc();
    }
    useUpTo(block, size);
}

#endif  // __linux__

}  // namespace

void AppendStorage::grow(Block& block, std::size_t used, std::size_t bytes) {
    if (bytes <= block.bytes) return;
    const std::size_t before = block.bytes;
    larger(block, used, bytes);
    held.fetch_add(static_cast<int64_t>(block.bytes - before), std::memory_order_relaxed);
}

void AppendStorage::larger(Block& block, std::size_t used, std::size_t bytes) {
#if defined(__linux__)
    if (isMapped(block)) {
        remap(block, bytes);
        return;
    }
    if (bytes >= kMapBytes) {
        const Block grown = mapNew(bytes);
        if (used > 0) std::memcpy(grown.data, block.data, used);
        std::free(block.data);
        block = grown;
        return;
    }
#endif
    reallocate(block, used, bytes);
}

void AppendStorage::release(Block block) noexcept {
    if (!block.data) return;
    held.fetch_sub(static_cast<int64_t>(block.bytes), std::memory_order_relaxed);
#if defined(__linux__)
    if (isMapped(block)) {
        munmap(block.data, block.reserved);
        return;
    }
#endif
    std::free(block.data);
}

int64_t AppendStorage::bytesHeld() { return held.load(std::memory_order_relaxed); }

void AppendStorage::throwTooLong() { throw std::length_error("AppendArray: more elements than an array can hold"); }

}  // namespace nuvela
