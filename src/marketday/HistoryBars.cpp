#include "marketday/HistoryBars.h"

#include <algorithm>
#include <utility>

namespace nuvela {

namespace {

// How many items of the series the range asked holds from the answer's first item on;
// none for the whole series.
std::optional<std::size_t> itemsAsked(const TQuoteHisV3& answer) {
    const int32_t begin = answer._beginIndex();
    const int32_t end = answer._endIndex();
    if (begin == 0 && end == 0) return std::nullopt;
    const int64_t items = begin < 0 ? int64_t{end} : int64_t{end} - HistoryBars::firstItem(answer) + 1;
    return static_cast<std::size_t>(std::max<int64_t>(items, 0));
}

}  // namespace

int64_t HistoryBars::firstItem(const TQuoteHisV3& answer) {
    const int64_t offset = answer._resp_offset();
    return answer._beginIndex() < 0 ? offset : std::max<int64_t>(offset, answer._beginIndex());
}

std::vector<_tKLine> HistoryBars::oneBarPerTime(std::vector<_tKLine> bars) {
    const auto earlier = [](const _tKLine& a, const _tKLine& b) { return a.time < b.time; };
    // Stable, so that bars of one time keep the order they were given in.
    if (!std::is_sorted(bars.begin(), bars.end(), earlier)) std::stable_sort(bars.begin(), bars.end(), earlier);
    // Of a run of one time the last stays: written over the first of the run.
    auto kept = bars.begin();
    for (auto it = bars.begin(); it != bars.end(); ++it) {
        if (kept != bars.begin() && (kept - 1)->time == it->time)
            *(kept - 1) = *it;
        else
            *kept++ = *it;
    }
    bars.erase(kept, bars.end());
    return bars;
}

std::vector<_tKLine> HistoryBars::of(const TQuoteHisV3& answer, std::optional<int64_t> before) {
    std::vector<_tKLine> given;
    given.reserve(answer._resp_klines().size());
    for (const TKLine& record : answer._resp_klines()) {
        if (!before || record._data().time < *before) given.push_back(record._data());
    }
    std::vector<_tKLine> bars = oneBarPerTime(std::move(given));
    if (const auto items = itemsAsked(answer); items && bars.size() > *items)
        bars.erase(bars.begin(), bars.end() - static_cast<std::ptrdiff_t>(*items));
    return bars;
}

}  // namespace nuvela
