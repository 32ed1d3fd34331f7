#pragma once
// Paging a history series back from the bars held towards its oldest item, however a
// server cuts a page: the one rule of the K-line chart's older pages and of the data-detail
// page's back-fill.
//
// A page is the `pageItems` items before the oldest item held (h): items h - pageItems to
// h - 1; once a server showed a cap, the chart's pages are as many items as it sends at
// most (PageSpan::UpToTheCap), while a back-fill keeps its span (PageSpan::Whole). A range
// answer holds the items from its first one on, one per bar (HistoryBars).
// The protocol leaves open how much of a range a server sends: all of it; its first N items
// only (a cap counted from the start of the range); or all but its end item (the end
// counted exclusively). An answer whose bars fall short of item h - 1 leaves a gap: they
// wait, not shown, while the rest is asked, and join the bars held only when the gap is
// filled. So the bars held never have a hole, and a page is complete only when its bars
// joined those held down to its first item, however many requests that takes.
//
// What a short answer shows is kept for the rest of the paging:
//  - A page short by more than its end item shows a cap: no request asks more items than
//    the server sent, from then on (a newest page that held fewer items than it asked, from
//    an offset past item 0, shows one too).
//  - A request that ends on item h (held: one item of overlap, dropped as a repeat by time)
//    answered with all it needed but without item h shows a server that leaves out a
//    range's end: from then on every request ends on item h, so that h - 1 comes.
// The first request for a gap ends on item h, which tells the two habits apart; the gap's
// later requests ask only its own items, from its newest end, unless the server leaves out
// a range's end. So with a server of either habit each item is asked at most twice; one
// with both may have an item asked a third time while its habits are learnt.
//
// Paging never asks "0, 0" (the whole series): the oldest item alone is asked together with
// the item after it (held, dropped by time).
//
// Paging ends when item 0 is held, and when an answer brings nothing it can use: an empty
// page (nothing older), only bars held already (a server repeating a page), or a request
// for a gap answered with nothing new (the server will not give those items). Bars that
// waited for a gap that was never filled are not shown.
#include "marketday/HistoryBars.h"
#include "quote/messages/TKLine.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace nuvela {

class TQuoteHisV3;

class HistoryPaging {
public:
    struct Ask {
        int32_t begin = 0;
        int32_t end = 0;
        bool operator==(const Ask&) const = default;
    };

    struct Taken {
        std::vector<_tKLine> joined;  // bars that now go in front of those held, oldest first
        bool pageComplete = false;    // the page joined the bars held down to its first item
    };

    // How many items a page spans once the server showed a cap.
    enum class PageSpan { UpToTheCap, Whole };

    explicit HistoryPaging(int32_t pageItems, PageSpan span = PageSpan::UpToTheCap)
        : pageItems_(pageItems), span_(span) {}

    // Paging starts in front of the newest page, asked for `askedNewest` items.
    void start(const HistoryPage& newest, int32_t askedNewest);
    // Nothing more is asked.
    void stop() { ended_ = true; }

    bool ended() const { return ended_; }
    // A page was begun and is not complete: its rest is asked before paging goes further back.
    bool pageUnderway() const { return !ended_ && pageOpen_; }
    // The request to send next; none once paging ended.
    std::optional<Ask> next() const;
    // The answer to the request next() gave; `oldestHeld`, the time of the oldest bar held.
    Taken take(const TQuoteHisV3& answer, int64_t oldestHeld);


private:
    // Bars of the page underway that wait for a gap before those held to be filled.
    struct Waiting {
        int64_t from = 0;
        int64_t to = 0;
        std::vector<_tKLine> bars;
    };

    int64_t pageFrom() const;
    Taken join(const HistoryPage& page, const Ask& asked);
    Taken wait(const HistoryPage& page, const Ask& asked);

    int64_t mostAsked() const;

    int32_t pageItems_;
    PageSpan span_;
    int64_t heldFrom_ = 0;
    bool ended_ = true;
    bool pageOpen_ = false;
    int64_t pageFrom_ = 0;  // the first item of the page underway
    std::optional<Waiting> waiting_;
    int gapAnswers_ = 0;            // answers taken for the gap now open
    bool lastShortByEnd_ = false;   // the last answer lacked only the end item it was asked
    std::optional<int64_t> capacity_;
    bool dropsEnd_ = false;
};

}  // namespace nuvela
