#pragma once
// Hash index from a 64-bit key (a code index, optionally combined with a product type or
// market group) to the first product added under it: the catalogue adds products in list
// order, so a lookup gives the first in list order. Open addressing with linear probing
// over a power-of-two table kept at most half full.
#include "foundation/catalogue/ProductCodeV3.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace nuvela {

class CodeIndexTable {
public:
    void clear();
    void reserve(std::size_t count);  // drops the entries
    // Adds the product unless the key already has one (the earlier one stays).
    void addIfAbsent(uint64_t key, const ProductPtr& product);
    // The product of the key, or nullptr.
    const ProductPtr* find(uint64_t key) const {
        if (slots_.empty()) return nullptr;
        for (std::size_t i = slotOf(key);; i = (i + 1) & mask_) {
            const Slot& slot = slots_[i];
            if (!slot.product) return nullptr;
            if (slot.key == key) return &slot.product;
        }
    }
    std::size_t size() const { return size_; }

private:
    struct Slot {
        uint64_t key = 0;
        ProductPtr product;
    };
    std::size_t slotOf(uint64_t key) const {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_) & mask_;
    }
    void grow();

    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    int shift_ = 64;
    std::size_t size_ = 0;
};

}  // namespace nuvela
