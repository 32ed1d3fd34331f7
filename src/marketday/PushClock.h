#pragma once
// The clock that stamps a page's pushes and knows the product's trading day: one clock for
// every page (the detail panel, the day-tick pages, the intraday, tick and K-line charts),
// so that all of them date a push and see a new trading day alike.
//
// A push carries only a time of day; its date comes from the reference: the later of the
// last snapshot's UpdateTime and the last push this clock stamped. The push takes the
// reference's date at its own hour:minute:second; when that lands more than an hour
// before the reference the clock has rolled past midnight, so the push belongs to a later
// date. With the product's trading windows known, that date (and a date that the calendar
// rules out, such as a Saturday morning after a Friday night session) moves on to the next
// date on which the product trades at that time: Saturday 00:30 after a Friday night to
// 02:30 stays Saturday, Saturday 09:00 becomes Monday 09:00. Integer arithmetic on the
// wire clock only; the machine's time zone plays no part.
//
// The trading day (SessionLayout::tradingDay) is that of the first reference; a snapshot or
// a push that names a later one starts it, and the caller is told so, once. A product
// without windows has no known sessions, hence no trading day.
//
// A snapshot is the reply to the snapshot request or a whole-quote push (opcode 101)
// carrying the product: both go through noteSnapshot / noteSnapshots.
#include "foundation/PushStamp.h"
#include "marketday/SessionLayout.h"
#include "quote/messages/TCurrentHQ.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace nuvela {

class PushClock {
public:
    // A push more than this before the reference is taken as a later date's.
    static constexpr int64_t kRolloverSlack = PushStamp::kMidnightSlack;

    struct Stamp {
        int64_t time = 0;
        bool newTradingDay = false;  // the push began a later trading day than the clock's
    };

    PushClock() = default;  // no windows: dates roll at midnight, no trading day
    explicit PushClock(SessionLayout sessions) : sessions_(std::move(sessions)) {}

    // Forgets the snapshot, the pushes and the trading day (a product change); the windows stay.
    void reset();
    // Forgets the snapshot and the pushes but keeps the trading day: the next snapshot that
    // names a later one still begins it.
    void forgetTimes();
    // The product's windows (a product change): forgets everything else too.
    void setSessions(SessionLayout sessions);
    const SessionLayout& sessions() const { return sessions_; }

    // A snapshot of the product with this UpdateTime. True when it names a later trading
    // day than the clock's (not for the first one).
    bool noteSnapshot(int64_t updateTime);
    // The records of a snapshot reply or a whole-quote push: the last record of the
    // product `codeIndex` counts as a snapshot. Whether one was there; `newTradingDay`
    // (when given) tells whether it began a later trading day.
    bool noteSnapshots(const std::vector<TCurrentHQ>& records, int64_t codeIndex, bool* newTradingDay = nullptr);

    bool hasSnapshot() const { return snapshot_.has_value(); }
    // The later of the snapshot's UpdateTime and the last stamped push; 0 before either.
    int64_t reference() const;
    // The trading day (day number since 1900-01-01) of the newest snapshot or push; none
    // before either, or without windows.
    std::optional<int64_t> tradingDay() const { return tradingDay_; }

    // Stamps a push of this time of day against the reference and makes it the last
    // stamped push when it is later: a push that comes out earlier is dated but never
    // pulls the reference back. A time of day outside 00:00:00..23:59:59 (a damaged
    // frame) stamps nothing and leaves the clock as it was.
    std::optional<Stamp> stampPush(int32_t hour, int32_t minute, int32_t second);
    // The same, the time alone.
    std::optional<int64_t> stamp(int32_t hour, int32_t minute, int32_t second);

    // The stamp alone: the reference's date at hour:minute:second, a date later when that
    // is more than an hour before the reference, and on to the first date whose calendar
    // holds that time for these windows (at most a week on). None for an invalid time of day.
    static std::optional<int64_t> stampAgainst(int64_t reference, int32_t hour, int32_t minute, int32_t second,
                                               const SessionLayout& sessions = {});

private:
    bool noteTradingDayOf(int64_t time);

    SessionLayout sessions_;
    std::optional<int64_t> snapshot_;
    std::optional<int64_t> lastPush_;
    std::optional<int64_t> tradingDay_;
};

}  // namespace nuvela
