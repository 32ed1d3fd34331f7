#include "marketday/HistoryPaging.h"

#include "quote/messages/TQuoteHisV3.h"

#include <algorithm>

namespace nuvela {

void HistoryPaging::start(const HistoryPage& newest, int32_t askedNewest) {
    heldFrom_ = newest.firstItem;
    ended_ = newest.bars.empty() || heldFrom_ <= 0;
    pageOpen_ = false;
    waiting_.reset();
    gapAnswers_ = 0;
    lastShortByEnd_ = false;
    capacity_.reset();
    dropsEnd_ = false;
    // Fewer of the newest items than asked although older ones exist: the server's cap.
    const auto held = static_cast<int64_t>(newest.bars.size());
    if (!newest.bars.empty() && held < askedNewest && newest.firstItem > 0) capacity_ = held;
}

// The most items one request asks: a page's, and no more than the server sends.
int64_t HistoryPaging::mostAsked() const { return std::min<int64_t>(pageItems_, capacity_.value_or(pageItems_)); }

// A page underway keeps its first item; a new one spans the items one request brings (the
// item held it ends on, for a server that leaves out a range's end, brings nothing), or
// all its items whatever the server's cap.
int64_t HistoryPaging::pageFrom() const {
    if (pageOpen_) return pageFrom_;
    const int64_t items = span_ == PageSpan::Whole ? pageItems_ : mostAsked() - (dropsEnd_ ? 1 : 0);
    return std::max<int64_t>(heldFrom_ - std::max<int64_t>(items, 1), 0);
}

std::optional<HistoryPaging::Ask> HistoryPaging::next() const {
    if (ended_) return std::nullopt;
    const int64_t h = heldFrom_;
    const int64_t from = waiting_ ? waiting_->to + 1 : pageFrom();
    // A gap's first request, and any after an answer that lacked only its end item, end on
    // the oldest item held: whether it comes tells a cap from an end left out.
    const bool overlap = dropsEnd_ || lastShortByEnd_ || (waiting_ && gapAnswers_ == 0);
    int64_t end = overlap ? h : h - 1;
    const int64_t begin = std::max(from, end - mostAsked() + 1);
    if (begin == 0 && end == 0) end = 1;  // "0, 0" would ask the whole series
    return Ask{static_cast<int32_t>(begin), static_cast<int32_t>(end)};
}

HistoryPaging::Taken HistoryPaging::take(const TQuoteHisV3& answer, int64_t oldestHeld) {
    if (ended_) return {};
    if (!pageOpen_) {
        pageFrom_ = pageFrom();
        pageOpen_ = true;
    }
    const Ask asked{answer._beginIndex(), answer._endIndex()};
    HistoryPage page = HistoryBars::of(answer, oldestHeld);
    if (waiting_) {
        // The gap lies after the bars waiting: bars of their time or older are not of it.
        const int64_t newestWaiting = waiting_->bars.back().time;
        std::erase_if(page.bars, [newestWaiting](const _tKLine& bar) { return bar.time <= newestWaiting; });
    }
    if (!page.bars.empty() && page.firstItem >= heldFrom_) {
        // Bars older than those held named as items held: an answer of no use.
        ended_ = true;
        waiting_.reset();
        return {};
    }
    if (!page.bars.empty() && page.lastItem() >= heldFrom_ - 1) return join(page, asked);
    return wait(page, asked);
}

// The answer reaches the bars held: its bars join them, and the bars waiting for it too
// when it reaches down to them.
HistoryPaging::Taken HistoryPaging::join(const HistoryPage& page, const Ask& asked) {
    if (asked.end >= heldFrom_ && !page.reachesHeld) dropsEnd_ = true;
    lastShortByEnd_ = false;
    Taken taken{page.bars, false};
    if (waiting_) ++gapAnswers_;
    heldFrom_ = page.firstItem;
    if (waiting_ && waiting_->to + 1 >= heldFrom_) {
        const int64_t joinedFrom = taken.joined.front().time;
        std::vector<_tKLine> older;
        for (const _tKLine& bar : waiting_->bars) {
            if (bar.time < joinedFrom) older.push_back(bar);
        }
        taken.joined.insert(taken.joined.begin(), older.begin(), older.end());
        heldFrom_ = std::min(heldFrom_, waiting_->from);
        waiting_.reset();
    }
    if (!waiting_) gapAnswers_ = 0;
    ended_ = heldFrom_ <= 0;
    if (!waiting_ && heldFrom_ <= pageFrom_) {
        pageOpen_ = false;
        taken.pageComplete = true;
    }
    return taken;
}

// The answer falls short of the bars held: what it shows of the server is kept, and its
// bars wait for the gap after them.
HistoryPaging::Taken HistoryPaging::wait(const HistoryPage& page, const Ask& asked) {
    if (page.bars.empty()) {
        // Nothing older, only bars held already, or a gap the server does not fill.
        ended_ = true;
        waiting_.reset();
        return {};
    }
    bool progress = false;
    const int64_t missing = asked.end - page.lastItem();
    const auto served = static_cast<int64_t>(page.bars.size());
    if (missing > 1 && (!capacity_ || served < *capacity_)) {
        capacity_ = served;
        progress = true;
    }
    if (missing == 1 && !lastShortByEnd_) progress = true;
    lastShortByEnd_ = missing == 1;

    if (!waiting_) {
        waiting_ = Waiting{page.firstItem, page.lastItem(), page.bars};
        gapAnswers_ = 0;
        return {};
    }
    ++gapAnswers_;
    if (page.firstItem <= waiting_->to + 1 && page.lastItem() > waiting_->to) {
        const int64_t newestWaiting = waiting_->bars.back().time;
        for (const _tKLine& bar : page.bars) {
            if (bar.time > newestWaiting) waiting_->bars.push_back(bar);
        }
        waiting_->to = page.lastItem();
        progress = true;
    }
    if (!progress) {
        ended_ = true;
        waiting_.reset();
    }
    return {};
}

}  // namespace nuvela
