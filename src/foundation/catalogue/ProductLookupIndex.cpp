/*
 * Flattens the market lists into one array and records, per code index, where the first match of
 * each lookup lies in it. Lookups turn that position back into a product, so the array and the
 * tables belong together and are refilled in the same pass. The answers reflect the lists as they
 * stood at the last rebuild, which must be repeated after products are added, removed or
 * reordered.
 */
#include "foundation/catalogue/ProductLookupIndex.h"

#include "foundation/catalogue/ProductCodeV3.h"

namespace nuvela {

namespace {

// Positions are held plus one, so that a fresh entry (all zero) holds none.
void keepFirst(uint32_t& slot, uint32_t position) {
    // The first product at position 0 is stored as 1; a later one at position 7 finds the slot
    // taken and changes nothing.
    if (slot == 0) slot = position + 1;
}

}  // namespace

void ProductLookupIndex::rebuild(const std::vector<MarketPtr>& markets) {
    std::size_t total = 0;
    for (const auto& market : markets) total += market->productCodeArray().size();
    listed_.clear();
    listed_.reserve(total);
    entries_.reserve(total);
    otherTypes_.clear();
    for (const auto& market : markets) {
        // The kind comes from the market, not from the product: a product of futures type listed
        // in market 5 fills the stockMarkets slot and the futuresType slot.
        const bool stock = isStockMarket(market->MarketID());
        for (const auto& product : market->productCodeArray()) {
            const auto position = static_cast<uint32_t>(listed_.size());
            listed_.push_back(product);
            const uint32_t codeIndex = product->CodeIndex();
            const auto first = entries_.at(codeIndex);
            keepFirst(first.hot->any, position);
            keepFirst(stock ? first.cold->stockMarkets : first.cold->futuresMarkets, position);
            switch (product->productCodeType()) {
                case ProductCodeV3::kFutures: keepFirst(first.hot->futuresType, position); break;
                case ProductCodeV3::kStocks: keepFirst(first.hot->stocksType, position); break;
                // try_emplace leaves an existing entry alone, so the first product wins here too.
                // This map holds the plain position, without the plus one of the slots, and ofType
                // uses it as it is.
                default: otherTypes_.try_emplace(typeKey(product->productCodeType(), codeIndex), position);
            }
        }
    }
}

ProductPtr ProductLookupIndex::ofType(int32_t productCodeType, uint32_t codeIndex) const {
    switch (productCodeType) {
        case ProductCodeV3::kFutures: return frequent(codeIndex, &Frequent::futuresType);
        case ProductCodeV3::kStocks: return frequent(codeIndex, &Frequent::stocksType);
        default: {
            if (otherTypes_.empty()) return nullptr;
            const auto found = otherTypes_.find(typeKey(productCodeType, codeIndex));
            return found == otherTypes_.end() ? nullptr : listed_[found->second];
        }
    }
}

}  // namespace nuvela
