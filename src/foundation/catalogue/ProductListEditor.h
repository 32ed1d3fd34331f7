#pragma once
// Insertions and moves inside one product list (a market's or a sub-market's), with every
// index checked: an operation whose position is outside the list does nothing.
#include "foundation/catalogue/ProductCodeV3.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace nuvela {

class ProductListEditor {
public:
    enum class Move {
        Up,       // i with i - 1
        Down,     // i with i + 1
        ToFirst,  // i with 0 (the first product takes position i)
        ToLast,   // i with count - 1 (the last product takes position i)
    };

    // A product's identity in a list: its type and CodeIndex together, since a stock and
    // a future may share a code index and are still two products.
    static uint64_t identity(const ProductCodeV3& product);
    // Whether the list holds a product of the same identity.
    static bool holds(const std::vector<ProductPtr>& list, const ProductCodeV3& product);
    // Inserts, as one block at `position` (0..count) and in the given order, the products
    // whose identity the list did not hold before the call. The number inserted; none
    // when the position is outside the list.
    static std::optional<int32_t> insertNew(std::vector<ProductPtr>& list, int32_t position,
                                            const std::vector<ProductPtr>& products);
    // Exchanges the product at i with its partner; false when either is outside the list.
    static bool move(std::vector<ProductPtr>& list, int32_t i, Move move);
};

}  // namespace nuvela
