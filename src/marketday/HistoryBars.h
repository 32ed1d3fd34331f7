#pragma once
// The bars of a history answer as every page takes them (the K-line chart and the
// data-detail page's bar tabs): oldest first, one bar per time, and no bar of the answer
// left out that can belong where the page goes.
//
// A server may send a bar twice (of the bars of one time the later in the answer is the
// bar's newer state and stays), out of order (the bars are put in time order), or mix
// bars of another range into a page. The records of an answer are the series' items from
// its offset on, oldest first; how many a page holds is the server's choice:
//  - A negative begin asks the newest `end` items. A server may count them as asked, or
//    take `end` as the index counted back from the newest item and send one more, or send
//    fewer. Every bar of the run the answer gives in time order from its first record on is
//    the page's own, however many there are; bars older than that run, put after it, are
//    of an older range. So the page holds the bars of that run, and never fewer of the
//    newest bars than asked (an answer in no order at all is counted as asked).
//  - begin..end holds the items from its offset on, one per time (a range answer holds items
//    offset to offset + count - 1): those of the range asked stay, from the later of begin
//    and the offset up to end; of the bars left, the newest as many as the range holds stay
//    (older bars mixed in are more than the range holds). An answer that holds none of the
//    items asked (its last item before the begin asked, or its first after the end) is of
//    another range: no page of them, and none of its bars is kept.
//  - 0 and 0 ask the whole series.
// A page put in front of bars already held holds only bars before the oldest of them: what
// it repeats of the bars held is dropped by time.
//
// Paging back goes on from the first item the kept bars start from, whatever the page
// held (HistoryPaging). An item the page sent but did not keep is asked again, bars a
// server repeated or mixed in never skip a range nor stop the paging, and a bar a server
// counts beyond the count asked is kept, never asked past. Where a page put in front of
// the bars held holds the oldest of them is said too (reachesHeld, heldItem): a series
// that moved between two requests numbers that bar anew.
#include "quote/messages/TKLine.h"
#include "quote/messages/TQuoteHisV3.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace nuvela {

struct HistoryPage {
    std::vector<_tKLine> bars;  // oldest first, one per time
    int64_t firstItem = 0;      // the item of the series the bars start from
    bool reachesHeld = false;   // the answer held a bar of the time of the oldest bar held
    bool ofAnotherRange = false;  // a range answer holding none of the items asked

    // The item the bars of a range answer reach: a range answer holds the items from its
    // first one on, one per bar (firstItem - 1 when it held none).
    int64_t lastItem() const { return firstItem + static_cast<int64_t>(bars.size()) - 1; }
    // Where the answer holds the oldest bar held (reachesHeld): the item after the bars kept,
    // which are all older. A series that moved between two requests numbers it anew.
    int64_t heldItem() const { return lastItem() + 1; }
};

class HistoryBars {
public:
    // The answer's bars (see above); `before`, the time of the oldest bar held when the
    // answer is a page to go in front of them.
    static HistoryPage of(const TQuoteHisV3& answer, std::optional<int64_t> before = std::nullopt);

    // The bars oldest first, one per time: of the bars of one time, the later given.
    static std::vector<_tKLine> oneBarPerTime(std::vector<_tKLine> bars);
};

}  // namespace nuvela
