#pragma once
// The per-price volume table: for every price the day traded at, the volume dealt there
// and its split into outer volume (deals nearer the ask, driven by buyers) and inner
// volume (deals nearer the bid, driven by sellers); a deal right in the middle gives half
// to each side (an odd lot loses its last unit to the halving). Rows stand from the
// highest price down.
//
// The table follows a day's deal list that only grows: each catch-up takes the deals
// added since the last one, finds its row by binary search, and never walks the day again.
#include "marketday/CompactDeals.h"
#include "quote/messages/TAcceptDailyHQ.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace nuvela {

struct SellBuyPriceStruct {
    int64_t newPrice = 0;
    int64_t transactionNumber = 0;  // volume at this price
    int64_t sellNumber = 0;         // inner volume
    int64_t buyNumber = 0;          // outer volume
    bool operator==(const SellBuyPriceStruct&) const = default;
};

class SellBuyPriceTable {
public:
    // Over the rows with a price above 0.
    struct Totals {
        int64_t total = 0;
        int64_t maxVol = 0;
        int64_t maxBuy = 0;
        int64_t maxSell = 0;
    };

    void clear();
    // Takes the deals of `day` after those already taken. A list shorter than what was
    // taken is a new day: the table starts over.
    void catchUp(const std::vector<_tAcceptDailyHQ>& day);
    void catchUp(const CompactDeals& day);

    const std::vector<SellBuyPriceStruct>& rows() const { return mRows; }
    Totals totals() const;

private:
    template <class Deals>
    void catchUpWith(const Deals& day);
    void add(const _tAcceptDailyHQ& deal);

    std::vector<SellBuyPriceStruct> mRows;  // price descending
    std::size_t mTaken = 0;
    int64_t mPrevious = 0;  // cumulative volume of the last deal taken
};

}  // namespace nuvela
