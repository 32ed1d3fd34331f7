// The trading day an account's orders belong to: it begins at 18:00 the evening before (a
// night session's orders are the next day's), a weekend's moments are Monday's, and the
// exchange's wall clock (UTC+8) decides under any machine zone.
#include "marketday/WireClock.h"
#include "trade/TradeTradingDay.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace nuvela {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

// The exchange's wall-clock time (UTC+8) on a day of December 2026.
TradeTradingDay::Clock::time_point exchangeTime(int day, hours h, minutes m = 0min, seconds s = 0s) {
    return sys_days{2026y / 12 / day} + h + m + s - 8h;
}

int64_t december(int day) { return WireClock::dayOfDate(2026, 12, day); }

class TradeTradingDayTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        if (const char* zone = std::getenv("TZ")) savedZone_ = zone;
        setenv("TZ", GetParam(), 1);
        tzset();
    }
    void TearDown() override {
        if (savedZone_)
            setenv("TZ", savedZone_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> savedZone_;
};

INSTANTIATE_TEST_SUITE_P(Zones, TradeTradingDayTest, ::testing::Values("UTC", "Asia/Shanghai", "America/New_York"),
                         [](const auto& info) { return std::string(info.index == 0 ? "Utc" : info.index == 1 ? "Shanghai" : "NewYork"); });

TEST_P(TradeTradingDayTest, ADayBeginsAt18AndAWeekendIsMondays) {
    // 2026-12-10 is a Thursday; the 14th the Monday after.
    struct Case {
        const char* what;
        TradeTradingDay::Clock::time_point at;
        int day;  // of December 2026
    };
    const std::vector<Case> cases = {
        {"Thursday morning", exchangeTime(10, 9h, 1min), 10},
        {"Thursday, the last second before 18:00", exchangeTime(10, 17h, 59min, 59s), 10},
        {"Thursday 18:00", exchangeTime(10, 18h), 11},
        {"Thursday's night session", exchangeTime(10, 21h, 5min), 11},
        {"past midnight", exchangeTime(11, 0h, 30min), 11},
        {"Friday afternoon", exchangeTime(11, 14h, 59min), 11},
        {"Friday's night session", exchangeTime(11, 21h, 5min), 14},
        {"Saturday's small hours", exchangeTime(12, 2h, 0min), 14},
        {"Sunday evening", exchangeTime(13, 20h), 14},
        {"Monday morning", exchangeTime(14, 9h), 14},
        {"Monday 18:00", exchangeTime(14, 18h), 15},
    };
    for (const Case& c : cases) EXPECT_EQ(TradeTradingDay::of(c.at), december(c.day)) << c.what;
}

}  // namespace
}  // namespace nuvela
