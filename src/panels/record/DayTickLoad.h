#pragma once
// The whole day's deals of one product, asked from the history service a page of 1500 at
// a time (or as many as a server shows it sends at most), with the deals made from pushes
// merged behind them.
//
// Items of the day's series are numbered from 0 (item 0 is the reference record, not a
// deal), so the first page asks items 1 to 1500. A page is taken only when it starts
// where it was asked (its offset equals the requested begin); a page that filled its
// window (1500 different records; a record sent twice counts once) moves the cursor to
// the window's end and the next window is asked, so the load moves by the windows asked,
// never by the count of records received. A page with fewer than 1500 deals may be the
// last, or a server may have sent only the window's first items or left out its end item:
// the items after it are asked too, and the day is complete when they bring no deal (an
// empty answer, only deals held, or any answer that is no page of them). A page that
// starts elsewhere is asked again, at most twice; a failed exchange, a refusal or a third
// such page ends the load as failed with no deal kept.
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
    // An answer to the window that is not a page of this day (another kind or product):
    // counted as a page that starts elsewhere.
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
    static std::size_t distinctRecords(const std::vector<_tAcceptDailyHQ>& deals);
    static std::size_t itemsOf(const std::vector<_tAcceptDailyHQ>& deals);

    State mState = State::Idle;
    int64_t mBeginIndex = 0;  // the last item received; 0 = none yet
    int mRepeats = 0;         // of the page now asked
    bool mAfterShortPage = false;  // the page before held fewer deals than its window
    int32_t mWindowItems = kPageSize;  // the items a window asks: fewer for a server that sends fewer
    DayTickList mDay;
    HeldDeals mWaiting;  // pushed deals while the pages come in
};

}  // namespace nuvela
