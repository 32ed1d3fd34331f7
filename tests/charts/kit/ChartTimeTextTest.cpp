// Wire times as box text: the exchange's wall clock and Chinese weekday names, the same
// under any machine zone.
#include "charts/kit/ChartTimeText.h"

#include "WireTime.h"

#include <gtest/gtest.h>

namespace nuvela {
namespace {

using testing_charts::wire;

TEST(ChartTimeText, FormatsTheWireClock) {
    const struct {
        int64_t time;
        const char* pattern;
        const char* text;
    } cases[] = {
        {wire(2026, 12, 11, 21, 5, 9), "yyyy-MM-dd", "2026-12-11"},
        {wire(2026, 12, 11, 21, 5, 9), "HH:mm", "21:05"},
        {wire(2026, 12, 11, 23, 59, 59), "HH:mm", "23:59"},
        {wire(2026, 12, 12, 0, 0, 0), "yyyy-MM-dd HH:mm", "2026-12-12 00:00"},
        {wire(2026, 12, 11, 21, 5, 9), "EEEE", "星期五"},
        {wire(2026, 12, 11, 21, 5, 9), "MM-dd EEEE", "12-11 星期五"},
        {wire(1970, 1, 1), "yyyy-MM-dd", "1970-01-01"},
        {wire(1969, 12, 31, 23, 59, 59), "yyyy-MM-dd", "0"},
        {0, "HH:mm", "0"},
        {0, "EEEE", "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChartTimeText::format(c.time, QString::fromUtf8(c.pattern)).toStdString(), c.text) << c.pattern;
    }
}

TEST(ChartTimeText, WeekdayNamesRunMondayToSunday) {
    const char* const names[7] = {"星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期日"};
    for (int i = 0; i < 7; ++i) {
        // 2026-12-07 is a Monday; late evening must not slip into another day in any zone.
        EXPECT_EQ(ChartTimeText::weekdayName(wire(2026, 12, 7 + i, 23, 30)).toStdString(), names[i]) << i;
        EXPECT_EQ(ChartTimeText::weekdayName(wire(2026, 12, 7 + i, 0, 30)).toStdString(), names[i]) << i;
    }
}

}  // namespace
}  // namespace nuvela
