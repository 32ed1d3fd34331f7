/*
 * Edits a product list in place and recognises duplicates by a 64-bit key instead of by object
 * address. The membership test and the insertion share that key, while moves work on positions
 * alone. Range checks come before the first change, so a refused call leaves the list as it was.
 */
#include "foundation/catalogue/ProductListEditor.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace nuvela {

uint64_t ProductListEditor::identity(const ProductCodeV3& product) {
    // Type 2 with CodeIndex 7 gives 0x0000000200000007: the type fills the upper half, the code
    // index the lower.
    return (static_cast<uint64_t>(static_cast<uint32_t>(product.productCodeType())) << 32) | product.CodeIndex();
}

bool ProductListEditor::holds(const std::vector<ProductPtr>& list, const ProductCodeV3& product) {
    const uint64_t wanted = identity(product);
    return std::any_of(list.begin(), list.end(), [&](const ProductPtr& p) { return p && identity(*p) == wanted; });
}

std::optional<int32_t> ProductListEditor::insertNew(std::vector<ProductPtr>& list, int32_t position,
                                                    const std::vector<ProductPtr>& products) {
    // A position equal to the size is valid and appends. An empty result means a refused position,
    // whereas 0 means there was nothing new to insert.
    if (position < 0 || static_cast<std::size_t>(position) > list.size()) return std::nullopt;
    // Filled from the list alone and not extended below, so two entries of one identity within
    // `products` both go in if the list lacked it.
    std::unordered_set<uint64_t> present;
    for (const auto& product : list) present.insert(identity(*product));
    std::vector<ProductPtr> block;
    for (const auto& product : products) {
        if (product && !present.count(identity(*product))) block.push_back(product);
    }
    list.insert(list.begin() + position, block.begin(), block.end());
    return static_cast<int32_t>(block.size());
}

bool ProductListEditor::move(std::vector<ProductPtr>& list, int32_t i, Move move) {
    const auto count = static_cast<int64_t>(list.size());
    if (i < 0 || i >= count) return false;
    int64_t partner = i;
    // A product already at the edge gets a partner outside the list, -1 or count, which the check
    // below turns into false. With five products A B C D E, ToFirst at 2 gives C B A D E.
    switch (move) {
    case Move::Up: partner = i - 1; break;
    case Move::Down: partner = i + 1; break;
    case Move::ToFirst: partner = i >= 1 ? 0 : -1; break;
    case Move::ToLast: partner = i + 1 < count ? count - 1 : count; break;
    }
    if (partner < 0 || partner >= count) return false;
    std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(partner)]);
    return true;
}

}  // namespace nuvela
