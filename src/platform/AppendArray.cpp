#include "platform/AppendArray.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23  // Linux 5.14
#endif

namespace nuvela {

namespace {

std::atomic<int64_t> held{0};  // bytes of every block

std::size_t pageBytes() {
    static const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return page;
}

std::size_t wholePages(std::size_t bytes) {
    const std::size_t page = pageBytes();
    return (bytes + page - 1) / page * page;
}

bool isMapped(const AppendStorage::Block& block) { return block.bytes >= AppendStorage::kMapBytes; }

// Puts the pages of [from, from + bytes) of a mapping in place now: the kernel fills them
// in one call where it can (no fault per page), then each is written once from here, which
// also sets up whatever the processor, or a hypervisor under it, still needs on a page's
// first use. The mapping is zero there and stays so.
void populate(std::byte* from, std::size_t bytes) {
    if (bytes == 0) return;
    madvise(from, bytes, MADV_POPULATE_WRITE);  // where it fails, the writes fault the pages in
    for (std::size_t at = 0; at < bytes; at += pageBytes()) *static_cast<volatile std::byte*>(from + at) = std::byte{0};
}

// A block mapped with as much address space again reserved after it, so that it grows in
// place until it has doubled (see remap).
AppendStorage::Block mapNew(std::size_t bytes) {
    const std::size_t size = wholePages(bytes);
    std::size_t reserve = 2 * size;
    void* data = mmap(nullptr, reserve, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (data == MAP_FAILED) {  // address space limited: what is needed, without the reserve
        reserve = size;
        data = mmap(nullptr, reserve, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    }
    if (data == MAP_FAILED) throw std::bad_alloc();
    auto* bytesAt = static_cast<std::byte*>(data);
    populate(bytesAt, size);
    return {bytesAt, size, reserve};
}

// A mapped block made longer. Its pages are never copied: the block grows into address
// space it reserved before (the new pages are put in place, nothing else happens), or,
// when that is used up, the kernel moves the block by its page tables to where it can
// reserve twice what it holds. Moving the page tables costs in proportion to the block, so
// it happens once per doubling, not at every growth: a history told in parts, or a live
// chart growing by its room, grows in place nearly always. Reserved address space that no
// element reached is neither touched nor resident.
AppendStorage::Block remap(AppendStorage::Block block, std::size_t bytes) {
    const std::size_t size = wholePages(bytes);
    if (size > block.reserved) {
        std::size_t reserve = std::max(size, 2 * block.reserved);
        void* data = mremap(block.data, block.reserved, reserve, MREMAP_MAYMOVE);
        if (data == MAP_FAILED && reserve > size) {
            // Where address space is limited (a memory limit on the process, strict
            // accounting), what the array needs may still be had without the reserve.
            reserve = size;
            data = mremap(block.data, block.reserved, reserve, MREMAP_MAYMOVE);
        }
        if (data == MAP_FAILED) throw std::bad_alloc();
        block.data = static_cast<std::byte*>(data);
        block.reserved = reserve;
    }
    populate(block.data + block.bytes, size - block.bytes);
    return {block.data, size, block.reserved};
}

}  // namespace

AppendStorage::Block AppendStorage::grow(Block block, std::size_t used, std::size_t bytes) {
    if (bytes <= block.bytes) return block;
    const Block grown = larger(block, used, bytes);
    held.fetch_add(static_cast<int64_t>(grown.bytes - block.bytes), std::memory_order_relaxed);
    return grown;
}

AppendStorage::Block AppendStorage::larger(Block block, std::size_t used, std::size_t bytes) {
    if (isMapped(block)) return remap(block, bytes);
    if (bytes >= kMapBytes) {
        const Block grown = mapNew(bytes);
        if (used > 0) std::memcpy(grown.data, block.data, used);
        std::free(block.data);
        return grown;
    }
    void* data = std::realloc(block.data, bytes);
    if (!data) throw std::bad_alloc();
    auto* bytesAt = static_cast<std::byte*>(data);
    std::memset(bytesAt + used, 0, bytes - used);  // touched now, not by the appends
    return {bytesAt, bytes, bytes};
}

void AppendStorage::release(Block block) noexcept {
    if (!block.data) return;
    held.fetch_sub(static_cast<int64_t>(block.bytes), std::memory_order_relaxed);
    if (isMapped(block))
        munmap(block.data, block.reserved);
    else
        std::free(block.data);
}

int64_t AppendStorage::bytesHeld() { return held.load(std::memory_order_relaxed); }

}  // namespace nuvela
