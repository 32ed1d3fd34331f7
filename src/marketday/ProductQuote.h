#pragma once
// The one product a page shows, as that page's quote events leave it: its current quote, the
// clock that dates its pushes and its trading day. Every page that shows a product's day
// (the detail panel, the per-price and statistics pages, the intraday, tick and K-line
// charts, the chart pages and the data-detail table) reads its events through one of these,
// so that every page dates a push alike, sees a new trading day at the same event and makes
// a deal from the same quote.
//
//  - Events count only when they come from the client that serves the product's type and
//    name the product (the wire carries the low 16 bits of its code index).
//  - A snapshot (the snapshot answer, or a whole quote pushed with opcode 101) replaces the
//    quote, unless it is older than what the quote holds: of an earlier trading day it is
//    ignored; of the same day but older than what the pushes already brought (it left
//    while they were on their way), the quote keeps its moving figures and takes only the
//    day's reference figures from it (previous close, previous open interest, open). Read
//    afresh (restart), a snapshot of a trading day before the one the product reached is the
//    late answer of a request made before, and is ignored.
//  - A push is applied only after a snapshot (there is nothing to date it against before):
//    every item of the product is stored into the quote, then the quote is stamped with the
//    push clock (a damaged time of day still brings its values; the quote keeps its time).
//  - A later trading day begins when a snapshot or a push names one (SessionLayout: a
//    stock's day begins with its first window of the morning, a night session's at its
//    evening open, Friday night and Saturday's small hours belong to Monday). A push that
//    begins it restarts the day's totals first: volume and turnover the push does not carry
//    are 0, never the day before's, and so are the open, high and low.
//
// No Qt; GUI thread only in the program.
#include "marketday/PushClock.h"
#include "marketday/SessionLayout.h"
#include "quote/messages/TCurrentHQ.h"
#include "quote/messages/TDateTime.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace nuvela {

class TQuoteZipHQV3;
class Vesk3Event;

class ProductQuote {
public:
    // What one event did to the product's quote.
    struct Reading {
        enum class Kind { None, Snapshot, Push };
        Kind kind = Kind::None;
        bool newTradingDay = false;  // it began a later trading day than the quote had
        // A push: its wire time (none for a damaged time of day), whether it carried the
        // day's volume, the quote just before it (its day totals 0 when the push began a
        // new trading day) and the fields it carried (others 0).
        std::optional<int64_t> time;
        bool volumeChanged = false;
        _tCurrentHQ before;
        _tCurrentHQ pushed;
        bool isPush() const { return kind == Kind::Push; }
        bool isSnapshot() const { return kind == Kind::Snapshot; }
    };

    // Follows a product (its type, code index and windows). The same product keeps its
    // quote, clock and trading day; another one starts afresh.
    void follow(int32_t productType, int64_t codeIndex, SessionLayout sessions);
    // Forgets the quote and the times of the product followed (the page reads the product
    // as if it had just been opened) but keeps its trading day, so that a first snapshot of
    // a later day still begins that day.
    void restart();
    // Follows nothing.
    void forget();
    bool following() const { return mFollowing; }
    int32_t productType() const { return mProductType; }
    int64_t codeIndex() const { return mCodeIndex; }
    const SessionLayout& sessions() const { return mClock.sessions(); }

    // A quote event the page received: snapshots, whole-quote pushes and field pushes of
    // the product; anything else reads as None.
    Reading take(const Vesk3Event& event);
    // The same, for what such an event carries.
    Reading takeSnapshots(const std::vector<TCurrentHQ>& records);
    Reading takePush(const TQuoteZipHQV3& push);
    // A time the page's history holds (its newest deal or minute): pushes are dated against
    // it while the quote has no time of its own yet.
    void anchor(int64_t wireTime);

    bool hasQuote() const { return mHasQuote; }
    // One object for the page's life, so a holder of the reference follows every change.
    const TCurrentHQ& quote() const { return mQuote; }
    // The trading day (day number since 1900-01-01) of the newest snapshot or push; none
    // before the first, or for a product without windows.
    std::optional<int64_t> tradingDay() const { return mClock.tradingDay(); }
    // The newest wire time the quote knows; 0 before the first snapshot.
    int64_t newestTime() const { return mClock.reference(); }

    // The date to ask the day's history for: the later of the server's clock (which the
    // keep-alive updates only now and then) and the newest quote time seen of the product
    // (also before a restart), so that a request sent right after a new day began asks for
    // that day.
    TDateTime asOf() const { return asOf(std::max(mNewestSeen, newestTime())); }
    static TDateTime asOf(int64_t newestWireTime);
    // The page asked for the day of this date. While the quote knows no trading day yet,
    // a first snapshot of a later day than the one asked (the server's clock lagged the
    // market) begins that day, so the page asks again.
    void noteAsked(const TDateTime& asked);

    // Whether a snapshot is older than the quote held: of an earlier trading day, or of the
    // same day but taken before the pushes that already moved the quote (an earlier time,
    // or the same second with less volume).
    bool isStale(const _tCurrentHQ& snapshot) const;

private:
    bool ours(int64_t codeIndex) const;
    int64_t tradingDayOf(int64_t wireTime) const;
    void replaceQuote(const _tCurrentHQ& snapshot);

    bool mFollowing = false;
    int32_t mProductType = 0;
    int64_t mCodeIndex = 0;
    TCurrentHQ mQuote;
    bool mHasQuote = false;
    PushClock mClock;
    int64_t mNewestSeen = 0;  // the newest quote time of the product, kept by restart()
    std::optional<int64_t> mAskedDay;  // the trading day of the date last asked
};

}  // namespace nuvela
