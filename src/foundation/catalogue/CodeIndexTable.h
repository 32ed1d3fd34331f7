#pragma once
// Hash index from a 64-bit key (a code index, optionally combined with a product type or
// market group) to a position in a list of products. Only the first position added under
// a key is kept: filled in list order, a lookup gives the first in list order. Open
// addressing with linear probing over a power-of-two table at most 70 % full; a slot is
// 16 bytes, so the index of a large catalogue stays small.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace nuvela {

class CodeIndexTable {
public:
    static constexpr uint32_t kNone = UINT32_MAX;

    void reserve(std::size_t count);  // drops the entries
    // Keeps the position unless the key already has one.
    void addIfAbsent(uint64_t key, uint32_t position);
    // The position of the key, or kNone.
    uint32_t find(uint64_t key) const {
        if (slots_.empty()) return kNone;
        for (std::size_t i = slotOf(key);; i = (i + 1) & mask_) {
            const Slot& slot = slots_[i];
            if (slot.position == kNone || slot.key == key) return slot.position;
        }
    }
    std::size_t size() const { return size_; }

private:
    struct Slot {
        uint64_t key = 0;
        uint32_t position = kNone;
    };
    std::size_t slotOf(uint64_t key) const {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_) & mask_;
    }
    void grow();

    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    int shift_ = 63;
    std::size_t size_ = 0;
};

}  // namespace nuvela
