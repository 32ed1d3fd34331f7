#pragma once
// The bars of a history answer as every page takes them (the K-line chart and the
// data-detail page's bar tabs): oldest first, one bar per time, and only the bars of the
// range asked.
//
// A server may send a bar twice (of the bars of one time the later in the answer is the
// bar's newer state and stays), out of order (the bars are put in time order), or mix
// bars of another range into a page. The range a page covers is told by its request and
// the answer's offset (the index of its first record): a negative begin asks the newest
// `end` items, so the page holds at most `end` bars; begin..end holds the items from the
// later of begin and the offset up to end; 0 and 0 ask the whole series. A page put in
// front of bars already held holds only bars before the oldest of them. Bars of an older
// range mixed into a page are more than the range holds, and older than the range's own:
// of the bars left, the newest as many as the range holds stay.
//
// Paging back goes on from the first item the page covers, whatever the page held: the
// page before it ends at the item before that one (firstItem - 1), so bars a server
// repeated, left out or mixed in never skip a range nor stop the paging.
#include "quote/messages/TKLine.h"
#include "quote/messages/TQuoteHisV3.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace nuvela {

class HistoryBars {
public:
    // The answer's bars (see above); `before`, the time of the oldest bar held when the
    // answer is a page to go in front of them.
    static std::vector<_tKLine> of(const TQuoteHisV3& answer, std::optional<int64_t> before = std::nullopt);
    // The first item of the series the answer covers.
    static int64_t firstItem(const TQuoteHisV3& answer);

    // The bars oldest first, one per time: of the bars of one time, the later given.
    static std::vector<_tKLine> oneBarPerTime(std::vector<_tKLine> bars);
};

}  // namespace nuvela
