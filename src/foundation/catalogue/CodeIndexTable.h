#pragma once
// Hash index from a code index to a number (the catalogue's lookups: an entry of theirs).
// Open addressing with linear probing over a power-of-two table at most 70 % full; a slot
// is 8 bytes, so the index of a large catalogue stays small and is written in one pass.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace nuvela {

class CodeIndexTable {
public:
    static constexpr uint32_t kNone = UINT32_MAX;

    // Room for `count` keys; drops the entries (the table's memory is kept when it fits).
    void reserve(std::size_t count);
    // The number of the key; a key not yet held takes `number`.
    uint32_t findOrAdd(uint32_t key, uint32_t number);
    // The number of the key, or kNone.
    uint32_t find(uint32_t key) const {
        if (slots_.empty()) return kNone;
        for (std::size_t i = slotOf(key);; i = (i + 1) & mask_) {
            const Slot& slot = slots_[i];
            if (slot.number == kNone || slot.key == key) return slot.number;
        }
    }
    std::size_t size() const { return size_; }

private:
    struct Slot {
        uint32_t key = 0;
        uint32_t number = kNone;
    };
    std::size_t slotOf(uint32_t key) const {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_) & mask_;
    }
    void grow();

    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    int shift_ = 63;
    std::size_t size_ = 0;
};

}  // namespace nuvela
