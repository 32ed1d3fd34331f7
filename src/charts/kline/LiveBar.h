#pragma once
// How one quote push moves the K-line chart's newest base bar.
//
// Inputs: the chart's quote before the push (previous), the same with this push's fields
// (current), a record holding only this push's fields (pushed: a field is non-zero only
// when the push carried a non-zero value for it), the push's wire time and the newest base
// bar of the store.
//
// Minute bars (one-minute or five-minute base bars): a push whose aligned bucket (wire
// time / bar length) is later than the newest bar's opens a new bar at its bucket start,
// across midnight too; one in the same bucket changes the newest bar; an earlier one
// changes nothing. Day bars: a push of a later trading day (night sessions belong to the
// next trading day, SessionLayout::tradingDay) opens that day's bar, stamped at the day's
// midnight; one of the same trading day changes the newest bar to the day's totals.
//
// A push opens a bar only with a deal (a price, or volume traded): a push of the book alone
// in a later bucket changes nothing. The new bar opens at the push's price, else at the
// quote's last price (a deal at an unchanged price carries none).
//
// Volume and turnover move by the change of the day totals from previous to current, in 64
// bits and never below 0 (previous holds what the bars already count, 0 before a new day).
// Open interest is the quote's (by its change where the quote has none); a push without a
// last price keeps close, high and low.
// A bar's average price is the day's average at its newest deal: the quote's average price
// once the quote has one.
#include "marketday/SessionLayout.h"
#include "quote/messages/TCurrentHQ.h"
#include "quote/messages/TKLine.h"

#include <cstdint>

namespace nuvela {

struct LiveBarChange {
    enum class Kind { None, Changed, Opened };
    Kind kind = Kind::None;
    _tKLine bar;  // the changed newest bar, or the new one
};

class LiveBar {
public:
    static constexpr int32_t kOneMinuteBars = 2;
    static constexpr int32_t kFiveMinuteBars = 3;
    static constexpr int32_t kDayBars = 4;

    // Seconds of one base bar of a minute kind; 0 for other kinds.
    static int64_t barSeconds(int32_t baseHisKind);

    // `opensTradingDay`: the push is the first of a trading day the bars do not reach yet;
    // a bar it opens is the day's first and takes the quote's open, high and low of the day
    // where the quote has them (deals the push did not carry one by one).
    static LiveBarChange apply(int32_t baseHisKind, const SessionLayout& sessions, const _tKLine& newest,
                               int64_t pushTime, const _tCurrentHQ& previous, const _tCurrentHQ& current,
                               const _tCurrentHQ& pushed, bool opensTradingDay = false);
};

}  // namespace nuvela
