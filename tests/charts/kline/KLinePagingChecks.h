#pragma once
// What paging a K-line history back to its oldest item must leave, checked from the requests
// the chart asked of a server counting `counting` a series of `size` items: every item was
// in an answer, none was asked more than twice (a third time at most of a server that both
// caps a range and leaves out its end) and the whole series ("0, 0") never. A server that
// cuts nothing is asked page after page, none leaving an item between it and the one before:
// the first older page ends on the newest page's oldest item.
#include "charts/kline/KLineData.h"
#include "support/protocol/HistoryRange.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace nuvela::kline_test {

inline void expectEveryItemAnsweredAndFewAsked(const std::vector<std::pair<int32_t, int32_t>>& requests,
                                               std::size_t size, const HistoryCounting& counting) {
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests[0], std::make_pair(-1, KLineData::kFirstPageBars));
    std::vector<int> answered(size, 0);
    std::vector<int> asked(size, 0);
    for (const auto& [begin, end] : requests) {
        EXPECT_FALSE(begin == 0 && end == 0) << "the whole series asked";
        const HistoryRange range = HistoryRange::select(size, begin, end, counting);
        for (std::size_t item = range.offset; item < range.offset + range.count; ++item) ++answered[item];
        const HistoryRange named = HistoryRange::asked(size, begin, end);
        for (std::size_t item = named.offset; item < named.offset + named.count; ++item) ++asked[item];
    }
    const int most = counting.firstItemsOnly && counting.endExclusive ? 3 : 2;
    for (std::size_t item = 0; item < size; ++item) {
        EXPECT_GE(answered[item], 1) << "item " << item << " never answered";
        EXPECT_LE(asked[item], most) << "item " << item;
    }
    if (counting.firstItemsOnly || counting.endExclusive) return;
    const HistoryRange first = HistoryRange::select(size, -1, KLineData::kFirstPageBars, counting);
    EXPECT_EQ(requests[1].second, static_cast<int32_t>(first.offset)) << "the first page's oldest item";
    for (std::size_t i = 2; i < requests.size(); ++i)
        EXPECT_GE(requests[i].second, requests[i - 1].first - 1) << "no item skipped, " << i;
    EXPECT_EQ(requests.back().first, 0);
}

}  // namespace nuvela::kline_test
