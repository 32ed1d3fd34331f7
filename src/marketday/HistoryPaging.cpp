#include "marketday/HistoryPaging.h"

#include "quote/messages/TQuoteHisV3.h"

#include <algorithm>

namespace nuvela {

void HistoryPaging::start(const HistoryPage& newest, int32_t askedNewest) {
    heldFrom_ = newest.firstItem;
    ended_ = newest.bars.empty() || heldFrom_ <= 0;
    answered_ = false;
    pageOpen_ = false;
    pageWithWaiting_ = false;
    waiting_.reset();
    gapAnswers_ = 0;
    gapAskedHeld_ = false;
    lastShortByEnd_ = false;
    capacity_.reset();
    dropsEnd_ = false;
    moving_ = false;
    largestMove_ = 0;
    fruitless_ = 0;
    // Fewer of the newest items than asked although older ones exist: the server's cap.
    const auto held = static_cast<int64_t>(newest.bars.size());
    if (!newest.bars.empty() && held < askedNewest && newest.firstItem > 0) capacity_ = held;
}

// The most items one request asks: a page's, and no more than the server sends.
int64_t HistoryPaging::mostAsked() const { return std::min<int64_t>(pageItems_, capacity_.value_or(pageItems_)); }

// A request ends on the oldest item held, whose time its answer then holds (or the item
// before it, for a server that leaves out a range's end), while what the server does is
// still to be seen: before the first answer, once the series moved, for a server that
// leaves out a range's end, and for a gap whose first request tells a cap from an end
// left out.
bool HistoryPaging::endsOnHeld() const {
    if (!answered_ || moving_ || dropsEnd_ || lastShortByEnd_) return true;
    return waiting_ && gapAnswers_ == 0 && !gapAskedHeld_;
}

// A page underway keeps its first item; a new one spans the items one request brings (the
// item held it ends on brings nothing), or all its items whatever the server's cap.
int64_t HistoryPaging::pageFrom() const {
    if (pageOpen_) return pageFrom_;
    const int64_t items = (span_ == PageSpan::Whole ? pageItems_ : mostAsked()) - (endsOnHeld() ? 1 : 0);
    return std::max<int64_t>(heldFrom_ - std::max<int64_t>(items, 1), 0);
}

// The gap lies after the bars waiting. A request for it that ends on the oldest item held
// may find the series moved: it reaches back over the newest waiting bar, and the one
// before it for a bar that opens meanwhile, so that its answer links them by time. Once the
// series moved, their numbers may be too high by as far as it moved since they came, and it
// may move again before the answer: the request reaches below the newest of them by that
// much.
int64_t HistoryPaging::gapFrom() const {
    if (!moving_) return endsOnHeld() ? waiting_->to - 1 : waiting_->to + 1;
    const int64_t newestWaiting = std::min(waiting_->to - waiting_->slack, heldFrom_ - 1);
    return newestWaiting - std::max<int64_t>(largestMove_, 1);
}

std::optional<HistoryPaging::Ask> HistoryPaging::next() const {
    if (ended_) return std::nullopt;
    const int64_t h = heldFrom_;
    int64_t end = endsOnHeld() ? h : h - 1;
    const int64_t from = waiting_ ? gapFrom() : pageFrom();
    const int64_t begin = std::max({from, end - mostAsked() + 1, int64_t{0}});
    if (begin == 0 && end == 0) end = 1;  // "0, 0" would ask the whole series
    return Ask{static_cast<int32_t>(begin), static_cast<int32_t>(end)};
}

HistoryPaging::Taken HistoryPaging::take(const TQuoteHisV3& answer, int64_t oldestHeld) {
    if (ended_) return {};
    const bool pageOpenedNow = !pageOpen_;
    if (pageOpenedNow) {
        // Numbered as the server numbered the request: as this answer is.
        pageFrom_ = pageFrom();
        pageOpen_ = true;
        pageWithWaiting_ = false;
    }
    HistoryPage page = HistoryBars::of(answer, oldestHeld);
    if (page.ofAnotherRange) return fruitless();  // no page of the items asked: asked again
    const Ask asked{answer._beginIndex(), answer._endIndex()};
    // A request from the page's first item completes the page once its answer joins down
    // to it, however the series moved the items meanwhile.
    const bool asksPageFirst = asked.begin <= pageFrom_;
    const bool askedHeld = asked.end >= heldFrom_;
    answered_ = true;

    // Where the oldest bar held stands now, told by its time.
    const int64_t heldBefore = heldFrom_;
    if (page.reachesHeld) {
        moveHeld(page.heldItem(), pageOpenedNow);
    } else if (page.bars.empty() && !answer._resp_klines().empty()) {
        // Only bars newer than the oldest held: the series moved it before the first of them,
        // or, when they start at item 0, the server keeps nothing older.
        if (answer._resp_offset() <= 0) {
            end();
            return {};
        }
        moveHeld(std::min<int64_t>(heldFrom_, answer._resp_offset() - 1), pageOpenedNow);
        return fruitless();
    }
    bool moved = heldFrom_ != heldBefore;

    bool linked = false;
    const int64_t firstSent = page.firstItem;
    if (waiting_) {
        // The answer holding the newest waiting bar says where the bars waiting stand now.
        const int64_t newestWaiting = waiting_->bars.back().time;
        const auto at = std::find_if(page.bars.begin(), page.bars.end(),
                                     [newestWaiting](const _tKLine& bar) { return bar.time == newestWaiting; });
        // A series numbers a bar lower as it moves, never higher: an answer that does is of no
        // use for the numbers.
        const int64_t newestItem = page.firstItem + (at - page.bars.begin());
        if (at != page.bars.end() && newestItem <= waiting_->to) {
            moved = moved || newestItem != waiting_->to;
            moveWaiting(newestItem);
            linked = true;
        }
        // The gap lies after the bars waiting: bars of their time or older are not of it.
        const auto ofTheGap = std::find_if(page.bars.begin(), page.bars.end(),
                                           [newestWaiting](const _tKLine& bar) { return bar.time > newestWaiting; });
        page.firstItem += ofTheGap - page.bars.begin();
        page.bars.erase(page.bars.begin(), ofTheGap);
    }
    if (!page.bars.empty() && page.firstItem >= heldFrom_) {
        // Bars older than those held named as items held: an answer of no use.
        end();
        return {};
    }
    const bool reaches = page.reachesHeld || (!page.bars.empty() && page.lastItem() >= heldFrom_ - 1);
    if (reaches && (!page.bars.empty() || linked)) return join(page, asked, linked, askedHeld, asksPageFirst);
    if (reaches) {
        // The oldest bar held and nothing before it.
        if (moved) return fruitless();
        end();
        return {};
    }
    return wait(page, asked, linked, askedHeld, pageOpenedNow, page.lastItem() - firstSent + 1, moved);
}

void HistoryPaging::noteMove(int64_t moved) {
    moving_ = true;
    largestMove_ = std::max(largestMove_, moved);
}

// The oldest bar held stands at `item` now. The page's first item moves with it when it was
// numbered as the bars held are, before this answer.
void HistoryPaging::moveHeld(int64_t item, bool pageOpenedNow) {
    const int64_t moved = heldFrom_ - item;
    if (moved <= 0) return;  // never higher: the bars held join by time all the same
    noteMove(moved);
    heldFrom_ = item;
    if (waiting_) waiting_->slack += std::max<int64_t>(moved, 0);
    if (!pageOpenedNow && !pageWithWaiting_) pageFrom_ -= moved;
}

// The newest waiting bar stands at `item` now: all of them, and the page's first item when
// it was numbered as they are, moved as far.
void HistoryPaging::moveWaiting(int64_t item) {
    const int64_t moved = waiting_->to - item;
    waiting_->slack = 0;
    if (moved == 0) return;
    noteMove(moved);
    waiting_->from -= moved;
    waiting_->to -= moved;
    if (pageWithWaiting_) pageFrom_ -= moved;
}

HistoryPaging::Taken HistoryPaging::fruitless() {
    if (++fruitless_ > kFruitlessAnswers) end();
    return {};
}

void HistoryPaging::end() {
    ended_ = true;
    waiting_.reset();
}

// The answer reaches the bars held: its bars join them, and the bars waiting for it too
// when it reaches down to them, by time once the series moved.
HistoryPaging::Taken HistoryPaging::join(const HistoryPage& page, const Ask& asked, bool linked, bool askedHeld,
                                         bool asksPageFirst) {
    if (askedHeld && !page.reachesHeld) dropsEnd_ = true;
    lastShortByEnd_ = false;
    fruitless_ = 0;
    Taken taken{page.bars, false};
    if (!page.bars.empty()) heldFrom_ = page.firstItem;
    if (waiting_) {
        ++gapAnswers_;
        if (linked || (!moving_ && waiting_->to + 1 >= heldFrom_)) {
            taken.joined.insert(taken.joined.begin(), waiting_->bars.begin(), waiting_->bars.end());
            heldFrom_ = std::min(heldFrom_, waiting_->from);
            waiting_.reset();
            pageWithWaiting_ = false;
        }
    }
    if (!waiting_) gapAnswers_ = 0;
    gapAskedHeld_ = false;
    ended_ = heldFrom_ <= 0;
    if (ended_) waiting_.reset();
    if (!waiting_ && (heldFrom_ <= pageFrom_ || (asksPageFirst && heldFrom_ <= asked.begin))) {
        pageOpen_ = false;
        taken.pageComplete = true;
    }
    return taken;
}

// The answer falls short of the bars held: what it shows of the server is kept, and its
// bars wait for the gap after them.
HistoryPaging::Taken HistoryPaging::wait(const HistoryPage& page, const Ask& asked, bool linked, bool askedHeld,
                                         bool pageOpenedNow, int64_t served, bool moved) {
    if (page.bars.empty()) {
        // Nothing older, only bars waiting already, or a gap the server does not fill; an
        // answer that showed the series moving is asked past.
        if (moved) return fruitless();
        end();
        return {};
    }
    bool progress = false;
    const int64_t missing = asked.end - page.lastItem();
    if (missing > 1 && (!capacity_ || served < *capacity_)) {
        capacity_ = served;
        progress = true;
    }
    if (missing == 1 && !lastShortByEnd_) progress = true;
    lastShortByEnd_ = missing == 1;

    if (!waiting_) {
        waiting_ = Waiting{page.firstItem, page.lastItem(), 0, page.bars};
        pageWithWaiting_ = pageOpenedNow;
        gapAnswers_ = 0;
        gapAskedHeld_ = askedHeld;
        fruitless_ = 0;
        return {};
    }
    ++gapAnswers_;
    // Bars that follow the waiting ones: by the time of the newest of them, or by number
    // while the series was never seen to move.
    if (linked || (!moving_ && page.firstItem <= waiting_->to + 1 && page.lastItem() > waiting_->to)) {
        waiting_->bars.insert(waiting_->bars.end(), page.bars.begin(), page.bars.end());
        waiting_->to = page.lastItem();
        progress = true;
    }
    if (progress) {
        fruitless_ = 0;
        return {};
    }
    if (moved) return fruitless();
    end();
    return {};
}

}  // namespace nuvela
