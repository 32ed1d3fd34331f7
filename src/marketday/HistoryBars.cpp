#include "marketday/HistoryBars.h"

#include "marketday/LastPerKey.h"

#include <algorithm>

namespace nuvela {

namespace {

enum class Asked { Newest, Range, Whole };

Asked askedOf(const TQuoteHisV3& answer) {
    if (answer._beginIndex() == 0 && answer._endIndex() == 0) return Asked::Whole;
    return answer._beginIndex() < 0 ? Asked::Newest : Asked::Range;
}

// Leaves the newest `count` bars; returns how many older ones went.
std::size_t keepNewest(std::vector<_tKLine>& bars, std::size_t count) {
    if (bars.size() <= count) return 0;
    const std::size_t dropped = bars.size() - count;
    bars.erase(bars.begin(), bars.begin() + static_cast<std::ptrdiff_t>(dropped));
    return dropped;
}

// How many times the bars given in time order from the first one on hold (a bar repeated in
// its place does not end the run).
std::size_t timesOfLeadingRun(const std::vector<_tKLine>& given) {
    std::size_t times = 0;
    for (std::size_t i = 0; i < given.size(); ++i) {
        if (i > 0 && given[i].time < given[i - 1].time) break;
        if (i == 0 || given[i].time != given[i - 1].time) ++times;
    }
    return times;
}

// How many items the answer holds: one per time its records name.
std::size_t itemsOf(const TQuoteHisV3& answer) {
    std::vector<int64_t> times;
    times.reserve(answer._resp_klines().size());
    for (const TKLine& record : answer._resp_klines()) times.push_back(record._data().time);
    std::sort(times.begin(), times.end());
    return static_cast<std::size_t>(std::unique(times.begin(), times.end()) - times.begin());
}

// begin..end: the items from the offset on; those before the begin asked are left out, and
// an answer with none of the items asked is of another range.
void takeRange(HistoryPage& page, const TQuoteHisV3& answer) {
    const int64_t offset = answer._resp_offset();
    const int64_t begin = answer._beginIndex();
    const int64_t end = answer._endIndex();
    const auto items = static_cast<int64_t>(itemsOf(answer));
    if (items > 0 && (offset > end || offset + items - 1 < begin)) {
        page = HistoryPage{{}, begin, false, true};
        return;
    }
    if (offset < begin) {
        const auto before = static_cast<std::size_t>(std::min<int64_t>(begin - offset, std::ssize(page.bars)));
        page.bars.erase(page.bars.begin(), page.bars.begin() + static_cast<std::ptrdiff_t>(before));
    }
    page.firstItem = std::max(offset, begin);
    const int64_t asked = end - page.firstItem + 1;
    keepNewest(page.bars, static_cast<std::size_t>(std::max<int64_t>(asked, 0)));
}

// A negative begin: the bars of the run the answer gives in time order from its first
// record, and never fewer of the newest than asked.
void takeNewest(HistoryPage& page, const std::vector<_tKLine>& given, int32_t end) {
    const auto asked = static_cast<std::size_t>(std::max(end, 0));
    const std::size_t run = timesOfLeadingRun(given);
    const std::size_t dropped = keepNewest(page.bars, std::max(asked, run));
    if (dropped == 0) return;
    // When the run holds the page and was kept, the bars left out are older than its first
    // bar, item `offset`: of an older range. Otherwise that item, and as many after it as
    // bars were left out, may be among them: the page before reaches back over them.
    const bool runKept = run >= asked && given.front().time >= page.bars.front().time;
    if (!runKept) page.firstItem += static_cast<int64_t>(dropped);
}

}  // namespace

std::vector<_tKLine> HistoryBars::oneBarPerTime(std::vector<_tKLine> bars) {
    keepLastPerKey(bars, [](const _tKLine& bar) { return bar.time; });
    return bars;
}

HistoryPage HistoryBars::of(const TQuoteHisV3& answer, std::optional<int64_t> before) {
    std::vector<_tKLine> given;
    given.reserve(answer._resp_klines().size());
    bool reachesHeld = false;
    for (const TKLine& record : answer._resp_klines()) {
        if (!before || record._data().time < *before) given.push_back(record._data());
        if (before && record._data().time == *before) reachesHeld = true;
    }
    HistoryPage page{oneBarPerTime(given), answer._resp_offset(), reachesHeld, false};
    switch (askedOf(answer)) {
        case Asked::Whole: break;
        case Asked::Range: takeRange(page, answer); break;
        case Asked::Newest: takeNewest(page, given, answer._endIndex()); break;
    }
    return page;
}

}  // namespace nuvela
