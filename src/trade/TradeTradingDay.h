#pragma once
// The trading day an account's orders belong to, by the exchange's wall clock (UTC+8,
// whatever the machine's zone). A trading day begins at 18:00 the evening before, after the
// day session's close and before the night session's open: a night session's orders belong
// to the next day's trading, as the exchanges count them, and those of a weekend (from
// Friday 18:00) to Monday's. A broker may number each trading day's orders from 1 again.
// Exchange holidays are not known: an evening before a holiday counts to the next weekday.
//
// Qt-free.
#include <chrono>
#include <cstdint>

namespace nuvela {

class TradeTradingDay {
public:
    using Clock = std::chrono::system_clock;

    // Seconds into the wall-clock day at which the next trading day begins (18:00).
    static constexpr int64_t kBeginsAt = 18 * 3600;

    // The trading day that holds the moment, as a day number (WireClock's).
    static int64_t of(Clock::time_point moment);
};

}  // namespace nuvela
