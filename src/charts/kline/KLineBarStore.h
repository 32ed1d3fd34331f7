#pragma once
// The K-line chart's store of base bars (the one-minute, five-minute or daily bars the
// server sends), oldest first, and their composition to the chart's period.
//
// No two bars share a time. A page is taken oldest first (put in time order when a server
// sent it otherwise) with one bar per time: of bars a page holds for one time, the later in
// the page stays (HistoryBars, the rule every page shares). Across pages the bars held win
// (see prepend), so a bar sent on two pages is shown once.
//
// History pages only ever land in front of the bars held (they are older); pushes change
// the newest base bar or append one. Each page taken leaves room for the bars pushes open
// (keepRoomAhead), so the first bar after a long history does not copy the store. So bars
// that pushes opened or changed stay when an older page arrives, and the composed bars are
// always those of the whole store.
//
// While older history is still to come, the oldest bucket may be incomplete (the bars
// before it are on the next page), so it is held back from the composed bars: a composed
// bar once shown never changes when an older page lands in front of it.
#include "charts/record/BarComposer.h"
#include "quote/messages/TKLine.h"

#include <cstddef>
#include <span>
#include <vector>

namespace nuvela {

class KLineBarStore {
public:
    KLineBarStore() : composer_(BarBucketRule::none(), BarComposer::BarTime::FirstMember) {}

    // The bucket rule of the chart's period; the bars stay.
    void setRule(const BarBucketRule& rule) { composer_ = BarComposer(rule, BarComposer::BarTime::FirstMember); }
    const BarComposer& composer() const { return composer_; }

    void clear() { bars_.clear(); }
    // The first page of a history: the bars held are replaced.
    void replace(std::span<const _tKLine> page);
    // An older page: its bars older than the oldest held go in front, in their order; bars
    // at or after that time (a page sent twice, an overlap) are dropped. Returns how many
    // bars were added.
    std::size_t prepend(std::span<const _tKLine> page);

    // The newest page asked again: its bars replace those held from its first bar's time
    // on, and older bars stay. Returns how many bars were added or changed.
    std::size_t mergeNewest(std::span<const _tKLine> page);

    // A push changed the newest bar, or opened a new one after it (a bar of the newest
    // one's time replaces it). Without bars, replaceNewest does nothing.
    void replaceNewest(const _tKLine& bar);
    void appendNewest(const _tKLine& bar);

    bool empty() const { return bars_.empty(); }
    std::size_t size() const { return bars_.size(); }
    const std::vector<_tKLine>& bars() const { return bars_; }
    const _tKLine& newest() const { return bars_.back(); }

    // The composed bars, oldest first; with `olderHistoryLeft` the oldest bucket is held back
    // (see above) unless the period shows the base bars as they are.
    std::vector<_tKLine> compose(bool olderHistoryLeft) const;
    // The newest composed bar, from the members of the last bucket alone.
    _tKLine composeNewest() const;
    // Index of the first base bar shown by compose(olderHistoryLeft).
    std::size_t firstShown(bool olderHistoryLeft) const;

private:
    std::vector<_tKLine> bars_;
    BarComposer composer_;
};

}  // namespace nuvela
