/*
 * Turns an instant into the eight-digit day it falls on in UTC+8, and an absent date into an
 * absent text.
 */
#include "trade/TradeDateFormat.h"

#include <cstdio>

namespace nuvela {

std::optional<std::string> getDateFormat(const std::optional<std::chrono::system_clock::time_point>& date) {
    using namespace std::chrono;
    if (!date) return std::nullopt;
    // 2012-05-03 17:30 UTC becomes 01:30 on the 4th, hence "20120504".
    const auto chinaTime = time_point_cast<seconds>(*date) + hours(8);
    const year_month_day day{floor<days>(chinaTime)};
    char text[40];
    std::snprintf(text, sizeof text, "%04d%02u%02u", static_cast<int>(day.year()),
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
    return std::string(text);
}

}  // namespace nuvela
