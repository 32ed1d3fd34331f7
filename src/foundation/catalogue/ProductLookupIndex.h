#pragma once
// The code-index lookups of the catalogue, answered from one hash index built from the
// assembled market lists: each gives the first product, markets in catalogue order and
// products in list order, whose code index matches. Products of no market are not found.
//
// The index maps a code index to the first product of each lookup (any market, the futures
// or the stock markets, the futures or the stock type), so a rebuild writes one small table
// and every lookup is one probe. A product of another type (a damaged archive may name one)
// is found through a map of its own, empty otherwise.
#include "foundation/catalogue/CodeIndexTable.h"
#include "foundation/catalogue/MarketV3.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace nuvela {

class ProductLookupIndex {
public:
    // The markets whose MarketID is 5 or 6 (Shanghai and Shenzhen) list stocks.
    static bool isStockMarket(int32_t marketID) { return marketID == 5 || marketID == 6; }

    void rebuild(const std::vector<MarketPtr>& markets);

    ProductPtr anyMarket(uint32_t codeIndex) const { return frequent(codeIndex, &Frequent::any); }
    ProductPtr futuresMarkets(uint32_t codeIndex) const { return rare(codeIndex, &Rare::futuresMarkets); }
    ProductPtr stockMarkets(uint32_t codeIndex) const { return rare(codeIndex, &Rare::stockMarkets); }
    // By the product's own type (ProductCodeV3::kFutures or kStocks) and code index.
    ProductPtr ofType(int32_t productCodeType, uint32_t codeIndex) const;

private:
    // Positions in listed_ of the first product of each lookup, plus one (0: none). The
    // lookups of quote records (by type) and by any market are held next to the key; the
    // lookups by kind of market, rarely made, apart.
    struct Frequent {
        uint32_t any = 0;
        uint32_t futuresType = 0;
        uint32_t stocksType = 0;
    };
    struct Rare {
        uint32_t futuresMarkets = 0;
        uint32_t stockMarkets = 0;
    };
    static uint64_t typeKey(int32_t type, uint32_t codeIndex) {
        return (uint64_t{static_cast<uint32_t>(type)} << 32) | codeIndex;
    }
    template <class Lookups>
    ProductPtr first(const Lookups* lookups, uint32_t Lookups::*lookup) const {
        if (!lookups || lookups->*lookup == 0) return nullptr;
        return listed_[lookups->*lookup - 1];
    }
    ProductPtr frequent(uint32_t codeIndex, uint32_t Frequent::*lookup) const {
        return first(entries_.findHot(codeIndex), lookup);
    }
    ProductPtr rare(uint32_t codeIndex, uint32_t Rare::*lookup) const {
        return first(entries_.findCold(codeIndex), lookup);
    }

    std::vector<ProductPtr> listed_;  // every listed product, markets in order
    CodeIndexTable<Frequent, Rare> entries_;  // by code index
    std::unordered_map<uint64_t, uint32_t> otherTypes_;  // (type, code index) -> position
};

}  // namespace nuvela
