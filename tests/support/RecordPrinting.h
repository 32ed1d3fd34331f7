#pragma once
// Readable failure messages for the quote records a test compares: a deal, a minute and a
// bar print as their wire date and time of day and their figures, not as raw bytes.
#include "quote/messages/TAcceptDailyHQ.h"
#include "quote/messages/TAcceptMinHQ.h"
#include "quote/messages/TKLine.h"

#include <cstdint>
#include <cstdio>
#include <ostream>

namespace nuvela {

namespace recordprinting {
// "d<day> hh:mm:ss" of a wire time (exchange wall clock, seconds since 1900).
inline void printTime(int64_t wireTime, std::ostream* os) {
    const int64_t day = wireTime >= 0 ? wireTime / 86400 : (wireTime - 86399) / 86400;
    const int64_t second = wireTime - day * 86400;
    char text[64];
    std::snprintf(text, sizeof text, "d%lld %02d:%02d:%02d", static_cast<long long>(day), static_cast<int>(second / 3600),
                  static_cast<int>(second / 60 % 60), static_cast<int>(second % 60));
    *os << text;
}
}  // namespace recordprinting

inline void PrintTo(const _tAcceptDailyHQ& deal, std::ostream* os) {
    *os << "{deal ";
    recordprinting::printTime(deal.time, os);
    *os << " vol " << deal.acceptVol << " price " << deal.newPrice << " hold " << deal.HoldVol << " bid-dif "
        << deal.buyPriceDif << " ask-dif " << deal.sellPriceDif << "}";
}

inline void PrintTo(const _tAcceptMinHQ& minute, std::ostream* os) {
    *os << "{minute ";
    recordprinting::printTime(minute.time, os);
    *os << " vol " << minute.acceptVol << " price " << minute.newPrice << " hold " << minute.holdVol << " av-dif "
        << minute.avPriceDif << " bid-dif " << minute.buyPriceDif << " ask-dif " << minute.sellPriceDif << " active "
        << minute.activeVol << "}";
}

inline void PrintTo(const _tKLine& bar, std::ostream* os) {
    *os << "{bar ";
    recordprinting::printTime(bar.time, os);
    *os << " o " << bar.openPrice << " h " << bar.highPrice << " l " << bar.lowPrice << " c " << bar.closePrice
        << " vol " << bar.acceptVol << " hold " << bar.holdVol << " money " << bar.acceptMoney << " av " << bar.avPrice
        << "}";
}

}  // namespace nuvela
