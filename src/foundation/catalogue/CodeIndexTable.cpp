/*
 * Keeps numbers by key in a power-of-two array with linear probing; adding a key that is present
 * returns the number it already has.
 */
#include "foundation/catalogue/CodeIndexTable.h"

#include <algorithm>
#include <bit>

namespace nuvela {

void CodeIndexTable::reserve(std::size_t count) {
    const std::size_t capacity = std::bit_ceil(std::max<std::size_t>(16, count * 10 / 7 + 1));
    if (slots_.size() == capacity)
        std::fill(slots_.begin(), slots_.end(), Slot{});
    else
        slots_.assign(capacity, Slot{});
    mask_ = capacity - 1;
    shift_ = 64 - std::countr_zero(capacity);
    size_ = 0;
}

void CodeIndexTable::grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.clear();
    // Passing the old slot count as the key count doubles the table: 16 gives 23, rounded up to
    // 32. The re-adding below therefore never grows it again.
    reserve(std::max<std::size_t>(16, old.size()));
    for (const auto& slot : old) {
        if (slot.number != kNone) findOrAdd(slot.key, slot.number);
    }
}

uint32_t CodeIndexTable::findOrAdd(uint32_t key, uint32_t number) {
    if (slots_.empty() || (size_ + 1) * 10 > slots_.size() * 7) grow();
    for (std::size_t i = slotOf(key);; i = (i + 1) & mask_) {
        Slot& slot = slots_[i];
        // kNone marks a free slot, so it must not be passed in as a number.
        if (slot.number == kNone) {
            slot = Slot{key, number};
            ++size_;
            return number;
        }
        if (slot.key == key) return slot.number;
    }
}

}  // namespace nuvela
