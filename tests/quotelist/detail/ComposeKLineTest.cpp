// Bar composition: the bucket of every period across its boundaries (month and year on the
// wire clock, whatever the machine's zone), how a bucket's bars merge, the series left
// alone, and the input never changed.
#include "WireTime.h"

#include "quotelist/ExtendsKLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nuvela {
namespace {

using test::wire;

// Every field after the time grows by one from bar to bar, so no two bars are alike and a dropped
// or swapped member shows in the values. Bar 2, for instance, has open 102, high 112, low 92 and
// close 107. Times are taken in the order given, neither sorted nor checked, which the "not
// adjacent" case relies on.
std::vector<TKLine> barsAt(const std::vector<int64_t>& times) {
    std::vector<TKLine> bars;
    for (std::size_t i = 0; i < times.size(); ++i) {
        const auto n = static_cast<int64_t>(i);
        bars.emplace_back(_tKLine{times[i], 100 + n, 110 + n, 90 + n, 105 + n, 1000 + n, 1 + n, 100 + n, 100 + n, n});
    }
    return bars;
}

// The times alone show how a series was split, because each composed bar carries the time that
// ended its bucket.
std::vector<int64_t> timesOf(const std::vector<TKLine>& bars) {
    std::vector<int64_t> times;
    for (const auto& bar : bars) times.push_back(bar._data().time);
    return times;
}

std::vector<int64_t> wireTimes(const std::vector<std::string>& texts) {
    std::vector<int64_t> times;
    for (const auto& text : texts) times.push_back(wire(text));
    return times;
}

// Times stay as text here and are converted inside the test body, while the machine zone of that
// run is in force.
struct BucketCase {
    const char* name;
    int32_t type;
    std::vector<std::string> input;
    std::vector<std::string> composed;  // the time of each composed bar: that of its last member
};

// Inputs sit on both sides of a boundary. With 10 minutes, 09:10 and 09:15 share the bucket from
// 09:10 up to but not including 09:20, so they give one bar at 09:15, while 09:05 and 09:20 each
// stand alone. The 120 and 180 minute buckets start at multiples counted from midnight: 10:00 and
// 12:00, or 09:00 and 12:00.
const BucketCase kBucketCases[] = {
    {"3 minutes", kCompose3Minutes,
     {"2026-03-02 09:00", "2026-03-02 09:01", "2026-03-02 09:02", "2026-03-02 09:03"},
     {"2026-03-02 09:02", "2026-03-02 09:03"}},
    {"10 minutes", kCompose10Minutes,
     {"2026-03-02 09:05", "2026-03-02 09:10", "2026-03-02 09:15", "2026-03-02 09:20"},
     {"2026-03-02 09:05", "2026-03-02 09:15", "2026-03-02 09:20"}},
    {"15 minutes", kCompose15Minutes,
     {"2026-03-02 09:05", "2026-03-02 09:10", "2026-03-02 09:15", "2026-03-02 09:20"},
     {"2026-03-02 09:10", "2026-03-02 09:20"}},
    {"30 minutes", kCompose30Minutes,
     {"2026-03-02 09:25", "2026-03-02 09:30", "2026-03-02 09:55", "2026-03-02 10:00"},
     {"2026-03-02 09:25", "2026-03-02 09:55", "2026-03-02 10:00"}},
    {"60 minutes", kCompose60Minutes,
     {"2026-03-02 09:55", "2026-03-02 10:00", "2026-03-02 10:55", "2026-03-02 11:00"},
     {"2026-03-02 09:55", "2026-03-02 10:55", "2026-03-02 11:00"}},
    {"120 minutes", kCompose120Minutes,
     {"2026-03-02 09:55", "2026-03-02 10:00", "2026-03-02 11:55", "2026-03-02 12:00"},
     {"2026-03-02 09:55", "2026-03-02 11:55", "2026-03-02 12:00"}},
    {"180 minutes", kCompose180Minutes,
     {"2026-03-02 08:55", "2026-03-02 09:00", "2026-03-02 11:55", "2026-03-02 12:00"},
     {"2026-03-02 08:55", "2026-03-02 11:55", "2026-03-02 12:00"}},
    // 2026-03-01 is a Sunday: weeks run Monday 00:00 to Sunday 23:59:59.
    {"week", kComposeWeek,
     {"2026-02-27 15:00", "2026-03-01 23:59", "2026-03-02 00:00", "2026-03-06 15:00", "2026-03-09 15:00"},
     {"2026-03-01 23:59", "2026-03-06 15:00", "2026-03-09 15:00"}},
    {"month", kComposeMonth,
     {"2026-01-30 15:00", "2026-01-31 23:59", "2026-02-01 00:00", "2026-02-27 15:00", "2026-03-02 15:00"},
     {"2026-01-31 23:59", "2026-02-27 15:00", "2026-03-02 15:00"}},
    {"month before 1970", kComposeMonth,
     {"1969-12-30 15:00", "1969-12-31 23:59", "1970-01-01 00:00", "1970-01-02 15:00"},
     {"1969-12-31 23:59", "1970-01-02 15:00"}},
    {"leap February", kComposeMonth,
     {"2028-02-28 15:00", "2028-02-29 23:59", "2028-03-01 00:00"},
     {"2028-02-29 23:59", "2028-03-01 00:00"}},
    {"year", kComposeYear,
     {"2025-12-30 15:00", "2025-12-31 23:59", "2026-01-01 00:00", "2026-06-30 15:00", "2027-01-04 15:00"},
     {"2025-12-31 23:59", "2026-06-30 15:00", "2027-01-04 15:00"}},
    // Only neighbours are compared: a bar back in an earlier bucket starts a bar of its own.
    {"not adjacent", kCompose3Minutes,
     {"2026-03-02 09:00", "2026-03-02 09:03", "2026-03-02 09:01"},
     {"2026-03-02 09:00", "2026-03-02 09:03", "2026-03-02 09:01"}},
};

class ComposeInZoneTest : public ::testing::TestWithParam<const char*> {
protected:
    // The parameter is already set when members are initialised, so the zone is in place before
    // the test body converts any text.
    test::ScopedTimeZone zone{GetParam()};
};

TEST_P(ComposeInZoneTest, EveryPeriodBucketsOnTheWireClock) {
    for (const BucketCase& c : kBucketCases) {
        SCOPED_TRACE(c.name);
        // The first argument is the kind of the base bars, which the detail page gives as 2, 3 or
        // 4. It is 2 here even for weeks and years, so the bucket has to follow from the type.
        const auto composed = ExtendsKLine::composeKLine(2, c.type, barsAt(wireTimes(c.input)));
        EXPECT_EQ(timesOf(composed), wireTimes(c.composed));
    }
}

// Month and year buckets agree with the calendar comparisons of the wire clock, over a
// long series that passes every hour of the day and every month end from 1969 to 2036.
TEST_P(ComposeInZoneTest, CalendarBucketsAgreeWithTheWireCalendarComparisons) {
    std::vector<int64_t> times;
    // The step is one second short of half a day, so each day gets at least two samples and no
    // month end is skipped. The time of day slips back two seconds a day, about 13.5 hours over
    // the 24,320 days, which carries the two daily samples through every hour.
    for (int64_t t = wire("1969-06-01 00:00"); t < wire("2036-01-01 00:00"); t += 43199) times.push_back(t);
    const auto bars = barsAt(times);
    for (const int32_t type : {kComposeMonth, kComposeYear}) {
        SCOPED_TRACE(type);
        // The expected series is built without composeKLine: a time is kept when the next one
        // falls in another month or year. Comparing neighbours is enough because the times ascend.
        std::vector<int64_t> expected;
        for (std::size_t i = 0; i < times.size(); ++i) {
            // The last time has no successor. This flag short-circuits the comparison before
            // times[i + 1] is read, and the final bucket is still closed.
            const bool last = i + 1 == times.size();
            const auto a = static_cast<double>(times[i]);
            const bool sameAsNext =
                !last && (type == kComposeMonth
                              ? APUtils::isInTheSameMonthBewteenTimeInterval(a, static_cast<double>(times[i + 1]))
                              : APUtils::isInTheSameYearBewteenTimeInterval(a, static_cast<double>(times[i + 1])));
            if (!sameAsNext) expected.push_back(times[i]);
        }
        EXPECT_EQ(timesOf(ExtendsKLine::composeKLine(4, type, bars)), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(MachineZones, ComposeInZoneTest, ::testing::ValuesIn(test::kMachineZones),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // slash of a zone name is replaced. A zone with other punctuation
                             // would need its own mapping here.
                             std::string name = info.param;
                             for (char& ch : name) {
                                 if (ch == '/') ch = '_';
                             }
                             return name;
                         });

TEST(ComposeKLineTest, MergesABucketIntoItsFirstOpenAndLastCloseWithSumsExtremesAndMembersMean) {
    const int64_t t = wire("2026-03-02 09:00");
    // The middle bar holds both extremes, 70 and 30, so neither can come from simply taking the
    // first or last bar. 09:00 opens a 3-minute bucket, so all three bars fall in it.
    const std::vector<TKLine> bars{
        TKLine(_tKLine{t, 45, 50, 40, 46, 10, 1, 100, 10, 7}),
        TKLine(_tKLine{t + 60, 48, 70, 30, 66, 11, 2, 200, 20, 8}),
        TKLine(_tKLine{t + 120, 55, 60, 35, 58, 12, 3, 300, 30, 9}),
    };
    const auto composed = ExtendsKLine::composeKLine(2, kCompose3Minutes, bars);
    ASSERT_EQ(composed.size(), 1u);
    // (10 + 20 + 30) / 3 = 20; open and the carried field stay the first's.
    EXPECT_EQ(composed[0]._data(), (_tKLine{t + 120, 45, 70, 30, 58, 12, 6, 600, 20, 7}));

    const std::vector<TKLine> negative{TKLine(_tKLine{t, 0, 0, 0, 0, 0, 0, 0, -3, 0}),
                                       TKLine(_tKLine{t + 60, 0, 0, 0, 0, 0, 0, 0, 0, 0})};
    // (-3 + 0) / 2 is -1.5, which gives -1; rounding down would give -2.
    EXPECT_EQ(ExtendsKLine::composeKLine(2, kCompose3Minutes, negative)[0]._data().avPrice, -1)
        << "the mean truncates toward zero";

    // Volumes and turnover of full-width wire values add up in 64 bits.
    const std::vector<TKLine> wide{TKLine(_tKLine{t, 1, 1, 1, 1, 0, 4294967295, 4294967295, 0, 0}),
                                   TKLine(_tKLine{t + 60, 1, 1, 1, 1, 0, 4294967295, 4294967295, 0, 0})};
    // The composed vector is a temporary that ends with this statement, so the bar's data is
    // copied out, not held by reference.
    const auto summed = ExtendsKLine::composeKLine(2, kCompose3Minutes, wide)[0]._data();
    // Twice 4294967295; a 32-bit sum would wrap to 4294967294.
    EXPECT_EQ(summed.acceptVol, 8589934590);
    EXPECT_EQ(summed.acceptMoney, 8589934590);
}

TEST(ComposeKLineTest, SeriesWithoutAnythingToComposeComeBackAsTheyAre) {
    // Two bars one minute apart share a bucket in every period, so any composing would leave one
    // bar instead of two.
    const auto bars = barsAt({wire("2026-03-02 09:00"), wire("2026-03-02 09:01")});
    for (const int32_t type : {int32_t{kComposeNone}, 0, 11, 255}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(timesOf(ExtendsKLine::composeKLine(2, type, bars)), timesOf(bars));
    }
    // The loop needs the compose types to be consecutive values from 3 minutes to year; a new
    // period has to lie between them to be covered.
    for (int32_t type = kCompose3Minutes; type <= kComposeYear; ++type) {
        SCOPED_TRACE(type);
        EXPECT_TRUE(ExtendsKLine::composeKLine(2, type, {}).empty());
        const auto one = ExtendsKLine::composeKLine(2, type, {bars[0]});
        ASSERT_EQ(one.size(), 1u);
        EXPECT_EQ(one[0]._data(), bars[0]._data());
    }
}

// The store a page composes from stays as it was, and a composed series composed again
// with the same type does not change: every bar then sits alone in its bucket.
TEST(ComposeKLineTest, LeavesItsInputUnchangedAndIsStableWhenRepeated) {
    std::vector<int64_t> times;
    // Minute bars, 22,680 of them, crossing week, month and year ends, so even the yearly type
    // yields more than one bar.
    for (int64_t t = wire("2025-12-20 21:00"); t < wire("2026-01-05 15:00"); t += 60) times.push_back(t);
    const auto store = barsAt(times);
    for (int32_t type = kCompose3Minutes; type <= kComposeYear; ++type) {
        SCOPED_TRACE(type);
        const auto before = store;
        const auto composed = ExtendsKLine::composeKLine(3, type, store);
        ASSERT_EQ(store.size(), before.size());
        for (std::size_t i = 0; i < store.size(); ++i) ASSERT_EQ(store[i]._data(), before[i]._data()) << i;
        // Without this, a composeKLine that merged nothing would pass the repeat check below.
        EXPECT_LT(composed.size(), store.size());
        // A composed bar keeps its last member's time, which lies in the same bucket, so the
        // second pass finds no neighbours to merge.
        const auto again = ExtendsKLine::composeKLine(3, type, composed);
        ASSERT_EQ(again.size(), composed.size());
        for (std::size_t i = 0; i < again.size(); ++i) EXPECT_EQ(again[i]._data(), composed[i]._data()) << i;
    }
}

}  // namespace
}  // namespace nuvela
