/*
 * Holds K-line bars oldest first, takes in history pages and single newest bars, and composes bars
 * of another period from them on request. Pages are reduced to one bar per time before they touch
 * the store. The composing methods only read the stored bars and return new ones, so later pages
 * can still be merged into the originals.
 */
#include "charts/kline/KLineBarStore.h"

#include "marketday/HistoryBars.h"
#include "platform/AppendArray.h"

#include <algorithm>

namespace nuvela {

namespace {

std::vector<_tKLine> oneBarPerTime(std::span<const _tKLine> page) {
    return HistoryBars::oneBarPerTime(std::vector<_tKLine>(page.begin(), page.end()));
}

}  // namespace

void KLineBarStore::replace(std::span<const _tKLine> page) {
    bars_ = oneBarPerTime(page);
    keepRoomAhead(bars_);
}

std::size_t KLineBarStore::prepend(std::span<const _tKLine> received) {
    const std::vector<_tKLine> page = oneBarPerTime(received);
    if (bars_.empty()) {
        bars_.assign(page.begin(), page.end());
        keepRoomAhead(bars_);
        return page.size();
    }
    // Bars already held win over the page's: with 300 as the oldest held time, a page of 100, 200,
    // 300 adds two bars and returns 2.
    const int64_t oldest = bars_.front().time;
    std::vector<_tKLine> older;
    older.reserve(page.size());
    for (const _tKLine& bar : page) {
        if (bar.time < oldest) older.push_back(bar);
    }
    // In place while the room lasts: a long paging moves the bars, it does not keep
    // allocating a new store for every page.
    bars_.insert(bars_.begin(), older.begin(), older.end());
    keepRoomAhead(bars_);
    return older.size();
}

// From its first time on, the page replaces everything held; older bars stay.
std::size_t KLineBarStore::mergeNewest(std::span<const _tKLine> received) {
    const std::vector<_tKLine> page = oneBarPerTime(received);
    if (page.empty()) return 0;
    const int64_t from = page.front().time;
    auto kept = bars_.begin();
    while (kept != bars_.end() && kept->time < from) ++kept;
    std::size_t changed = 0;
    auto held = kept;
    // Compared by position: held B, C against a page of changed B, same C and new D counts 2.
    for (const _tKLine& bar : page) {
        if (held == bars_.end() || !(*held == bar)) ++changed;
        if (held != bars_.end()) ++held;
    }
    // Equal bars with held ones left over still mean a change, as the erase drops those; hence the
    // minimum of 1 returned below.
    if (changed == 0 && held == bars_.end()) return 0;
    bars_.erase(kept, bars_.end());
    bars_.insert(bars_.end(), page.begin(), page.end());
    keepRoomAhead(bars_);
    return std::max<std::size_t>(changed, 1);
}

// Overwrites by position without comparing times; an empty store stays empty.
void KLineBarStore::replaceNewest(const _tKLine& bar) {
    if (!bars_.empty()) bars_.back() = bar;
}

void KLineBarStore::appendNewest(const _tKLine& bar) {
    if (!bars_.empty() && bars_.back().time == bar.time)
        bars_.back() = bar;  // a bar of the newest one's time is that bar
    else
        bars_.push_back(bar);
}

// While older history is still to come, the first bucket may lack its beginning, so its bars are
// skipped. Keys 5, 5, 6 give 2; if all bars share one key, the result is the store's size and
// compose gets an empty span.
std::size_t KLineBarStore::firstShown(bool olderHistoryLeft) const {
    const BarBucketRule& rule = composer_.rule();
    if (!olderHistoryLeft || !rule.composes() || bars_.empty()) return 0;
    const int64_t key = rule.keyOf(bars_.front().time);
    std::size_t first = 1;
    while (first < bars_.size() && rule.keyOf(bars_[first].time) == key) ++first;
    return first;
}

std::vector<_tKLine> KLineBarStore::compose(bool olderHistoryLeft) const {
    return composer_.compose(std::span(bars_).subspan(firstShown(olderHistoryLeft)));
}

_tKLine KLineBarStore::composeNewest() const {
    const std::span<const _tKLine> all(bars_);
    // Merges only the last run, so the newest bar can be refreshed without composing the whole
    // history again.
    return composer_.merge(all.subspan(composer_.lastRunStart(all)));
}

}  // namespace nuvela
