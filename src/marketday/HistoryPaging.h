#pragma once
// Paging a history series back from the bars held towards its oldest item, however a
// server cuts a page and however the series moves meanwhile: the one rule of the K-line
// chart's older pages and of the data-detail page's back-fill.
//
// A page is the `pageItems` items before the oldest item held (h), or, asked with h itself
// (held: one item of overlap, dropped as a repeat by time), the `pageItems` items up to h.
// The first request after the newest page ends on h, so that its answer shows, by the time
// of the oldest bar held, where that bar stands now and whether the server sends a range's
// end. Once a server showed a cap, the chart's pages are as many items as it sends at most
// (PageSpan::UpToTheCap), while a back-fill keeps its span (PageSpan::Whole). A range answer
// holds the items from its first one on, one per bar (HistoryBars).
//
// A series can move between two requests: a server that keeps only its newest bars numbers
// them from the oldest it keeps, so every bar that opens numbers each bar one lower. So the
// numbers the paging keeps (h, the bars waiting, the page's first item) are what the last
// answer that showed them said, and the oldest bar held can only have moved down since:
//  - An answer holding the time of the oldest bar held says where it stands now: its bars
//    before it join the bars held with no gap, whatever their numbers, and the paging takes
//    the numbers of that answer.
//  - An answer holding only bars newer than the oldest held shows that the series moved it
//    before the answer's first item (or, from item 0, that the server keeps nothing older).
//  - An answer that reaches item h - 1 without the time of the oldest held joins it too: that
//    bar cannot stand higher than h, nor at or below the answer's last item.
// Once the series was seen to move, every request ends on h, and bars that wait for a gap
// join only by a time shared with the answer that fills it: the request for the gap reaches
// below the newest waiting bar by as far as the series may have moved it since.
//
// The protocol leaves open how much of a range a server sends: all of it; its first N items
// only (a cap counted from the start of the range); or all but its end item (the end
// counted exclusively). An answer whose bars fall short of the bars held leaves a gap: they
// wait, not shown, while the rest is asked, and join the bars held only when the gap is
// filled. So the bars held never have a hole, and a page is complete only when its bars
// joined those held down to its first item, however many requests that takes.
//
// What a short answer shows is kept for the rest of the paging:
//  - A page short by more than its end item shows a cap: no request asks more items than
//    the server sent, from then on (a newest page that held fewer items than it asked, from
//    an offset past item 0, shows one too).
//  - A request that ends on item h answered with all it needed but without item h shows a
//    server that leaves out a range's end: from then on every request ends on item h, so
//    that h - 1 comes.
// A gap's first request ends on item h unless the request that left it did, which tells the
// two habits apart; the gap's later requests ask only its own items, from its newest end,
// unless the server leaves out a range's end. A request for a gap that ends on item h also
// asks the two newest waiting bars again: should the series have moved, they link the bars
// waiting by time. So with a server of either habit each item is
// asked at most twice; one with both may have an item asked a third time while its habits
// are learnt, and so may the oldest bar held when the series moves before a capped answer
// shows where it joins.
//
// Paging never asks "0, 0" (the whole series): the oldest item alone is asked together with
// the item after it (held, dropped by time).
//
// An answer that holds none of the items asked (of another range: HistoryBars) is no page:
// the same request is asked again, and so is the next after an answer that only showed the
// series moving; the third such answer in a row ends the paging. Paging also ends when item
// 0 is held, and when an answer brings nothing it can use: an empty page (nothing older),
// only bars held already where the series did not move (a server repeating a page), or a
// request for a gap answered with nothing new (the server will not give those items). Bars
// that waited for a gap that was never filled are not shown.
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

    // Answers in a row that bring no bar (of another range, or showing only that the series
    // moved) are asked past this often; the next one ends the paging.
    static constexpr int kFruitlessAnswers = 2;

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
        int64_t from = 0;   // their items, as the answer that last showed them numbered them
        int64_t to = 0;
        int64_t slack = 0;  // how far the series may have moved them down since
        std::vector<_tKLine> bars;
    };

    bool endsOnHeld() const;
    int64_t pageFrom() const;
    int64_t gapFrom() const;
    int64_t mostAsked() const;

    void moveHeld(int64_t item, bool pageOpenedNow);
    void moveWaiting(int64_t item);
    void noteMove(int64_t moved);
    Taken fruitless();
    void end();
    Taken join(const HistoryPage& page, const Ask& asked, bool linked, bool askedHeld, bool asksPageFirst);
    Taken wait(const HistoryPage& page, const Ask& asked, bool linked, bool askedHeld, bool pageOpenedNow,
               int64_t served, bool moved);

    int32_t pageItems_;
    PageSpan span_;
    int64_t heldFrom_ = 0;  // the item of the oldest bar held: where it stands, or higher
    bool ended_ = true;
    bool answered_ = false;  // an older page's answer came
    bool pageOpen_ = false;
    int64_t pageFrom_ = 0;           // the first item of the page underway
    bool pageWithWaiting_ = false;   // numbered as the bars waiting are, not as those held
    std::optional<Waiting> waiting_;
    int gapAnswers_ = 0;            // answers taken for the gap now open
    bool gapAskedHeld_ = false;     // the request that left the gap ended on the oldest item held
    bool lastShortByEnd_ = false;   // the last answer lacked only the end item it was asked
    std::optional<int64_t> capacity_;
    bool dropsEnd_ = false;
    bool moving_ = false;           // the series was seen to move between two answers
    int64_t largestMove_ = 0;       // the most it moved between two answers seen
    int fruitless_ = 0;             // answers in a row that brought no bar
};

}  // namespace nuvela
