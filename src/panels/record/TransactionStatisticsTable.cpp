/*
 * Splits each deal's volume increase into an open-interest change and a long share, and sums them
 * per price. catchUp feeds the deals past mTaken to add in list order, and add measures each
 * against the volume and open interest left by the one before. mRowOfPrice holds positions in
 * mRows, so the two must be filled and cleared together.
 */
#include "panels/record/TransactionStatisticsTable.h"

#include <algorithm>

namespace nuvela {

void TransactionStatisticsTable::clear() {
    mRows.clear();
    mRowOfPrice.clear();
    mTaken = 0;
    mVolume = 0;
    mHold = 0;
}

template <class Deals>
void TransactionStatisticsTable::catchUpWith(const Deals& day) {
    if (day.size() < mTaken) clear();
    for (std::size_t n = mTaken; n < day.size(); ++n) add(day[n]);
    mTaken = day.size();
}

void TransactionStatisticsTable::catchUp(const std::vector<_tAcceptDailyHQ>& day) { catchUpWith(day); }

void TransactionStatisticsTable::catchUp(const CompactDeals& day) { catchUpWith(day); }

int64_t TransactionStatisticsTable::longShare(const _tAcceptDailyHQ& deal, int64_t volume) {
    // A deal nearer the ask was taken by a buyer.
    if (deal.buyPriceDif > deal.sellPriceDif) return volume;
    if (deal.buyPriceDif < deal.sellPriceDif) return 0;
    return volume / 2;
}

void TransactionStatisticsTable::add(const _tAcceptDailyHQ& deal) {
    const int64_t volume = mVolume;
    const int64_t hold = mHold;
    mVolume = deal.acceptVol;
    mHold = deal.HoldVol;
    // The references above have already moved on, so a skipped deal still becomes the base of the
    // next: volumes 0, 50, 80 add only 30.
    if (volume <= 0 || deal.acceptVol <= volume) return;
    const int64_t delta = deal.acceptVol - volume;
    // With a delta of 10, an open-interest change of 14 counts as 10 and one of -14 as -10.
    const int64_t opened = std::clamp(deal.HoldVol - hold, -delta, delta);
    const int64_t longs = longShare(deal, delta);
    // The size before the push_back is the new row's index; rows are only appended, so stored
    // indexes stay valid until clear().
    const auto [found, added] = mRowOfPrice.try_emplace(deal.newPrice, mRows.size());
    if (added) {
        mRows.push_back({deal.newPrice, delta, opened, longs});
        return;
    }
    TransactionStatisticsStruct& row = mRows[found->second];
    row.transactionNumber += delta;
    row.holdNumber += opened;
    row.multiHead += longs;
}

TransactionStatisticsTable::Totals TransactionStatisticsTable::totals() const {
    Totals totals;
    for (const TransactionStatisticsStruct& row : mRows) {
        if (row.newPrice <= 0) continue;
        if (row.transactionNumber > 0) totals.vol += row.transactionNumber;
        totals.hold += row.holdNumber;
        totals.multi += row.multiHead;
        totals.maxVol = std::max(totals.maxVol, row.transactionNumber);
        totals.maxP = std::max(totals.maxP, row.newPrice);
        // With no priced row, minP stays kNoLowPrice and maxP stays 1, a highest price below the
        // lowest.
        totals.minP = std::min(totals.minP, row.newPrice);
    }
    return totals;
}

}  // namespace nuvela
