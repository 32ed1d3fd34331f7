#pragma once
// The whole day's deals of one product, asked from the history service a window of 1500
// items at a time (or as many as a server shows it sends at most), with the deals made from
// pushes merged behind them.
//
// Items of the day's series are numbered from 0 (item 0 is the reference record, not a
// deal), so the first window asks items 1 to 1500. A page is taken only when it starts
// where it was asked (its offset equals the requested begin). A page that filled its window
// (as many different records as asked; a record sent twice counts once) moves the cursor to
// the window's end, so the load moves by the windows asked, never by the count of records
// received. A page with fewer may be the day's last, or a server may have sent only a
// window's first items (a cap) or left out its end item: the cursor moves past its items
// and the items after them are asked.
//
// A short page never shows a cap by itself: a page short at the day's newest end is none,
// however few deals it held (a busy market adds deals during every round trip, so every
// answer there falls short). The look past a page short by more than its end item asks as
// many items as that page held. When the server sends them all (or all but the end item) it
// held more than it sent: that count is its cap, and no window asks more from then on.
// When it sends fewer, it sends what it holds: it has no cap, and the page before met the
// day's newest end.
//
// The day is complete when
//  - after a short page, an answer brings no deal the day does not hold (empty, only deals
//    held, or a page from elsewhere of those), or an empty answer follows a full one;
//  - the day's deals reach those pushed while loading: the rest joins from the pushes. Two
//    deals of the day must reach the oldest one waiting, as a later deal sent again at a
//    page's end is one record standing where it does not belong;
//  - three answers past the day's newest end brought only deals made meanwhile: however
//    fast deals come and however late their pushes, a load asks at most a few requests
//    beyond the day's pages.
// A failed exchange or a refusal fails the load, after a short page as before one: a failure
// never stands for "nothing follows". An answer that is no page of the window asked
// (another product's or kind, or one that starts elsewhere and holds deals after those held)
// is asked again, at most twice; a third fails the load. A failed load keeps no deal.
//
// Of each page the list keeps the deals that rise in volume and time (DayTickList): a
// record sent twice or out of place drops only itself.
//
// Deals made from pushes while the pages come in wait (HeldDeals, bounded), and join the
// list behind the last page when it arrives (those that add no volume over it are
// dropped); when more were made than can wait and the pages do not cover the dropped
// ones, the load fails rather than keep a day with a gap. Once the day is complete a
// pushed deal joins the list at once. The list only grows until the next load, so its
// readers can take just the new tail.
#include "marketday/DayTickList.h"
#include "marketday/HeldDeals.h"
#include "quote/messages/TAcceptDailyHQ.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace nuvela {

class DayTickLoad {
public:
    static constexpr int32_t kPageSize = 1500;  // the items a window asks
    static constexpr int kRepeatsPerPage = 2;  // a page that starts elsewhere is asked again this often
    static constexpr int kLooksPastTheEnd = 3;  // answers past the day's newest end that only grew it

    enum class State { Idle, Loading, Complete, Failed };

    // Items begin..end of the day's series, both included.
    struct Window {
        int32_t begin = 0;
        int32_t end = 0;
        bool operator==(const Window&) const = default;
    };

    // What the load does after a page.
    enum class Next { AskPage, Completed, Failed, Ignored };

    // Forgets everything and starts a load; the window of the first page.
    Window start();
    // Forgets everything; no load runs.
    void reset();
    // The answer to the window last asked: its offset and deals, or a failure.
    Next takePage(int32_t offset, const std::vector<_tAcceptDailyHQ>& deals);
    Next takeFailure();
    // An answer to the window that is not a page of this day (another kind or product): it
    // is asked again, as a page that starts elsewhere.
    Next takeStrayPage();
    // A deal made from a push. True when it joined the day's list now.
    bool addPushed(const _tAcceptDailyHQ& deal);
    // The newest deal of the day a pushed deal follows: the newest waiting one while the
    // pages come in, else the day's newest; none when there is none.
    std::optional<_tAcceptDailyHQ> newestDeal() const;

    State state() const { return mState; }
    // The window to ask next (after start, or when takePage said AskPage).
    Window window() const;
    const DayTickList& day() const { return mDay; }
    std::size_t waitingPushes() const { return mWaiting.size(); }
    std::size_t waitingCap() const { return mWaiting.cap(); }
    int64_t beginIndex() const { return mBeginIndex; }

private:
    Next fail();
    Next complete();
    Next takePageFromElsewhere(const std::vector<_tAcceptDailyHQ>& deals);
    Next takeShortPage(int64_t lastItem, const Window& asked, bool lookedPast);
    void learnCap(int32_t items);
    bool reachesPushes() const;
    int64_t newestVolume() const;
    static std::size_t distinctRecords(const std::vector<_tAcceptDailyHQ>& deals);
    static std::size_t itemsOf(const std::vector<_tAcceptDailyHQ>& deals);

    State mState = State::Idle;
    int64_t mBeginIndex = 0;  // the last item received; 0 = none yet
    int mRepeats = 0;         // of the page now asked
    bool mAfterShortPage = false;  // the page before held fewer deals than its window
    int32_t mWindowItems = kPageSize;  // the items a window asks: fewer for a server that sends fewer
    std::optional<int32_t> mLookPast;  // the window now asked looks past a short page: its items
    bool mCapSettled = false;          // whether the server caps its pages is known
    bool mNewestEndMet = false;        // the page before ended at the day's newest end
    int mLooksPastTheEnd = 0;          // answers since then that brought only deals made meanwhile
    DayTickList mDay;
    HeldDeals mWaiting;  // pushed deals while the pages come in
};

}  // namespace nuvela
