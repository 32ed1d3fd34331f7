/*
 * Turns the cumulative volumes of a deal list into differences and adds each to the row of its
 * price. Both catchUp overloads share one template, which hands add the deals past mTaken in list
 * order, because add measures each against the mPrevious its predecessor left. totals walks the
 * rows afresh at each call.
 */
#include "panels/record/SellBuyPriceTable.h"

#include <algorithm>
#include <functional>

namespace nuvela {

namespace {

// Negates in unsigned arithmetic, as negating the smallest int64_t would overflow.
uint64_t distance(int64_t difference) {
    return difference < 0 ? uint64_t{0} - static_cast<uint64_t>(difference) : static_cast<uint64_t>(difference);
}

}  // namespace

void SellBuyPriceTable::clear() {
    mRows.clear();
    mTaken = 0;
    mPrevious = 0;
}

template <class Deals>
void SellBuyPriceTable::catchUpWith(const Deals& day) {
    // Only the length is compared, so a different list that is as long or longer needs a clear()
    // first.
    if (day.size() < mTaken) clear();
    for (std::size_t n = mTaken; n < day.size(); ++n) add(day[n]);
    mTaken = day.size();
}

void SellBuyPriceTable::catchUp(const std::vector<_tAcceptDailyHQ>& day) { catchUpWith(day); }

void SellBuyPriceTable::catchUp(const CompactDeals& day) { catchUpWith(day); }

void SellBuyPriceTable::add(const _tAcceptDailyHQ& deal) {
    const int64_t previous = mPrevious;
    // Moves even when the deal is then dropped: cumulative volumes 100, 90, 95 add 100, nothing,
    // then 5.
    mPrevious = deal.acceptVol;
    if (deal.acceptVol <= previous) return;
    const int64_t delta = deal.acceptVol - previous;
    // The deal's distance to the bid is newPrice - bid, to the ask ask - newPrice.
    const uint64_t toBid = distance(deal.buyPriceDif);
    const uint64_t toAsk = distance(deal.sellPriceDif);
    auto row = std::lower_bound(mRows.begin(), mRows.end(), deal.newPrice,
                                [](const SellBuyPriceStruct& r, int64_t price) { return r.newPrice > price; });
    // With rows 105 and 103, a price of 104 stops at 103 and is inserted before it, which keeps
    // the descending order the search relies on.
    if (row == mRows.end() || row->newPrice != deal.newPrice) row = mRows.insert(row, SellBuyPriceStruct{deal.newPrice});
    row->transactionNumber += delta;
    if (toAsk < toBid) {
        row->buyNumber += delta;
    } else if (toBid < toAsk) {
        row->sellNumber += delta;
    } else {
        row->sellNumber += delta / 2;
        row->buyNumber += delta / 2;
    }
}

SellBuyPriceTable::Totals SellBuyPriceTable::totals() const {
    Totals totals;
    for (const SellBuyPriceStruct& row : mRows) {
        if (row.newPrice <= 0) continue;
        totals.total += row.transactionNumber;
        totals.maxVol = std::max(totals.maxVol, row.transactionNumber);
        totals.maxBuy = std::max(totals.maxBuy, row.buyNumber);
        totals.maxSell = std::max(totals.maxSell, row.sellNumber);
    }
    return totals;
}

}  // namespace nuvela
