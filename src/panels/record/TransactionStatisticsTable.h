#pragma once
// The transaction statistics: for every price the day traded at, the volume dealt there,
// how much of it opened positions (the change of open interest, held within the deal's
// volume) and the long share (the whole deal when it was nearer the ask, none when nearer
// the bid, half when in the middle). Rows keep the order in which their prices first
// added volume. The day's first deal only sets the reference volume and open interest.
//
// Like the per-price table it follows a growing deal list: each catch-up takes the new
// deals only and finds their rows through an index by price.
#include "marketday/CompactDeals.h"
#include "quote/messages/TAcceptDailyHQ.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace nuvela {

struct TransactionStatisticsStruct {
    int64_t newPrice = 0;
    int64_t transactionNumber = 0;  // volume at this price
    int64_t holdNumber = 0;         // open interest added at this price
    int64_t multiHead = 0;          // the long share
    bool operator==(const TransactionStatisticsStruct&) const = default;
};

class TransactionStatisticsTable {
public:
    static constexpr int64_t kNoLowPrice = 999999999;

    // Over the rows with a price above 0.
    struct Totals {
        int64_t vol = 0;    // volume (rows with a positive volume)
        int64_t hold = 0;   // open interest added
        int64_t multi = 0;  // long share
        int64_t maxVol = 1;
        int64_t maxP = 1;
        int64_t minP = kNoLowPrice;
    };

    void clear();
    void catchUp(const std::vector<_tAcceptDailyHQ>& day);
    void catchUp(const CompactDeals& day);

    const std::vector<TransactionStatisticsStruct>& rows() const { return mRows; }
    Totals totals() const;

    // The long share of a deal of `volume`.
    static int64_t longShare(const _tAcceptDailyHQ& deal, int64_t volume);

private:
    template <class Deals>
    void catchUpWith(const Deals& day);
    void add(const _tAcceptDailyHQ& deal);

    std::vector<TransactionStatisticsStruct> mRows;
    std::unordered_map<int64_t, std::size_t> mRowOfPrice;
    std::size_t mTaken = 0;
    int64_t mVolume = 0;  // reference volume and open interest: those of the last deal taken
    int64_t mHold = 0;
};

}  // namespace nuvela
