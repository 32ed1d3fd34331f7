#pragma once
// Wire times as the text the chart boxes show: the exchange's own wall clock, whatever
// the machine's time zone. Patterns use y M d H m (as "yyyy-MM-dd", "HH:mm") and "EEEE"
// for the weekday's name.
#include <QString>

#include <cstdint>

namespace nuvela {

class ChartTimeText {
public:
    // The wire time in the pattern; "0" for a time before 1970 (no data yet).
    static QString format(int64_t wireTime, const QString& pattern);
    // The weekday's name (Monday .. Sunday) of a wire time, from the strings table.
    static QString weekdayName(int64_t wireTime);
};

}  // namespace nuvela
