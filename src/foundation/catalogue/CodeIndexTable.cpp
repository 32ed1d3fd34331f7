#include "foundation/catalogue/CodeIndexTable.h"

#include <algorithm>
#include <bit>

namespace nuvela {

void CodeIndexTable::clear() {
    slots_.clear();
    mask_ = 0;
    shift_ = 64;
    size_ = 0;
}

void CodeIndexTable::reserve(std::size_t count) {
    const std::size_t capacity = std::bit_ceil(std::max<std::size_t>(16, count * 2));
    slots_.assign(capacity, Slot{});
    mask_ = capacity - 1;
    shift_ = 64 - std::countr_zero(capacity);
    size_ = 0;
}

void CodeIndexTable::grow() {
    std::vector<Slot> old = std::move(slots_);
    reserve(old.size());  // twice the old entries' room
    for (auto& slot : old) {
        if (slot.product) addIfAbsent(slot.key, slot.product);
    }
}

void CodeIndexTable::addIfAbsent(uint64_t key, const ProductPtr& product) {
    if (!product) return;
    if (slots_.empty() || (size_ + 1) * 2 > slots_.size()) grow();
    for (std::size_t i = slotOf(key);; i = (i + 1) & mask_) {
        Slot& slot = slots_[i];
        if (!slot.product) {
            slot.key = key;
            slot.product = product;
            ++size_;
            return;
        }
        if (slot.key == key) return;
    }
}

}  // namespace nuvela
