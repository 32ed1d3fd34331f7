// The day's minutes of a minute-records answer as every page takes them: in time order,
// one record per minute (the later in the answer), the reference record known by what it
// carries wherever it stands and never a minute, nor any copy of it. The answers of a server
// that repeats minute records (HistoryFaults) give the minutes of the clean answer.
#include "marketday/DayMinutes.h"

#include "support/RecordPrinting.h"
#include "support/protocol/HistoryFaults.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

// Named apart: the market day's cases are compiled together.
namespace nuvela::day_minutes_test {
namespace {

constexpr int64_t kNightOpen = 3'974'400'000 - 3'974'400'000 % 86400 + 21 * 3600;  // a day at 21:00:00

// The record of minute `m` after 21:00, with the day's volume then.
_tAcceptMinHQ minute(int64_t m, int64_t volume, int64_t price, int64_t second = 0) {
    return {kNightOpen + 60 * m + second, volume, 133000 + volume, price, 2, 1, 1, volume / 2};
}

// Item 0 of the day: the previous close and the previous day's open interest, no day
// volume, stamped with the day's first minute as a server may stamp it.
_tAcceptMinHQ referenceRecord(int64_t previousClose) { return {kNightOpen, 0, 133520, previousClose, 0, 0, 0, 0}; }

using Shown = std::vector<std::pair<int64_t, int64_t>>;  // (minute after 21:00, price)

Shown shown(const DayMinutes& day) {
    Shown minutes;
    for (const _tAcceptMinHQ& record : day.minutes()) minutes.emplace_back((record.time - kNightOpen) / 60, record.newPrice);
    return minutes;
}

TEST(DayMinutes, OneRecordPerMinuteInTimeOrderAndTheReferenceRecordNeverAMinute) {
    const _tAcceptMinHQ reference = referenceRecord(3846);
    struct Case {
        const char* name;
        std::vector<_tAcceptMinHQ> records;
        int32_t offset;
        Shown minutes;
        std::optional<int64_t> previousClose;
    };
    const Case cases[] = {
        {"as a server sends them", {reference, minute(0, 10, 3850), minute(1, 20, 3851), minute(2, 30, 3852)}, 0,
         {{0, 3850}, {1, 3851}, {2, 3852}}, 3846},
        {"a minute twice, the later stays", {reference, minute(0, 10, 3850), minute(1, 15, 3849), minute(1, 20, 3851),
                                             minute(2, 30, 3852)},
         0, {{0, 3850}, {1, 3851}, {2, 3852}}, 3846},
        {"the reference record twice", {reference, reference, minute(0, 10, 3850), minute(1, 20, 3851)}, 0,
         {{0, 3850}, {1, 3851}}, 3846},
        {"the reference record third", {minute(0, 10, 3850), minute(1, 20, 3851), reference, minute(2, 30, 3852)}, 0,
         {{0, 3850}, {1, 3851}, {2, 3852}}, 3846},
        {"the first minutes again after the newest",
         {reference, minute(0, 10, 3850), minute(1, 20, 3851), minute(2, 30, 3852), reference, minute(0, 10, 3850),
          minute(1, 20, 3851)},
         0, {{0, 3850}, {1, 3851}, {2, 3852}}, 3846},
        {"a minute out of its place", {reference, minute(0, 10, 3850), minute(2, 30, 3852), minute(1, 20, 3851)}, 0,
         {{0, 3850}, {1, 3851}, {2, 3852}}, 3846},
        {"a minute stamped twice within it", {reference, minute(0, 10, 3850), minute(0, 12, 3853, 40)}, 0,
         {{0, 3853}}, 3846},
        {"nothing traded yet", {reference, minute(0, 0, 3846), minute(1, 0, 3846)}, 0, {{0, 3846}, {1, 3846}}, 3846},
        {"an answer from a later item holds no reference record", {minute(5, 60, 3855), minute(6, 70, 3856)}, 5,
         {{5, 3855}, {6, 3856}}, std::nullopt},
        {"an empty answer", {}, 0, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DayMinutes day = DayMinutes::of(c.records, c.offset);
        EXPECT_EQ(shown(day), c.minutes);
        ASSERT_EQ(day.referenceRecord().has_value(), c.previousClose.has_value());
        if (c.previousClose) {
            EXPECT_EQ(day.referenceRecord()->newPrice, *c.previousClose);
        }
    }
}

// A whole day as a server that repeats minute records sends it gives the clean day's
// minutes, records as they were sent.
class RepeatedMinutesTest : public ::testing::TestWithParam<HistoryFault> {};

TEST_P(RepeatedMinutesTest, TheMinutesAreThoseOfTheCleanAnswer) {
    std::vector<_tAcceptMinHQ> records{referenceRecord(3846)};
    for (int64_t m = 0; m < 300; ++m) records.push_back(minute(m, 10 * (m + 1), 3846 + m % 17));
    const DayMinutes clean = DayMinutes::of(records, 0);
    ASSERT_EQ(clean.minutes(), std::vector<_tAcceptMinHQ>(records.begin() + 1, records.end()));

    const DayMinutes spoilt = DayMinutes::of(HistoryFaults::minutes(GetParam(), records, {0, records.size()}), 0);
    EXPECT_EQ(spoilt.minutes(), clean.minutes());
    EXPECT_EQ(spoilt.referenceRecord(), clean.referenceRecord());
}

INSTANTIATE_TEST_SUITE_P(DayMinutes, RepeatedMinutesTest, ::testing::ValuesIn(HistoryFaults::minuteFaults()),
                         [](const auto& info) { return std::string(HistoryFaults::caseName(info.param)); });

}  // namespace
}  // namespace nuvela::day_minutes_test
