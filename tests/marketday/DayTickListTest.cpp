// The day's deals as every page takes them from a day-tick answer: the reference record
// known by what it carries wherever it stands, the deals a server re-sent or sent out of
// place each dropped by itself, an unfinished last deal dropped, and deals made from pushes
// checked against the newest kept. The answers of a server that re-sends records
// (HistoryFaults) give the list of the clean answer.
#include "marketday/DayTickList.h"

#include "support/RecordPrinting.h"
#include "support/protocol/HistoryFaults.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

// Named apart: the market day's cases are compiled together.
namespace nuvela::day_tick_list_test {
namespace {

constexpr int64_t kNineThirty = 3'974'400'000 - 3'974'400'000 % 86400 + 9 * 3600 + 30 * 60;  // a day at 09:30:00

_tAcceptDailyHQ deal(int64_t second, int64_t volume, int64_t hold, int64_t price) {
    return {kNineThirty + second, volume, hold, price, 0, 1, 1, 0, 0};
}

// Item 0 of the day: the previous close and the previous day's open interest, no day volume.
_tAcceptDailyHQ referenceRecord(int64_t previousClose, int64_t previousHold) {
    return {kNineThirty - 3600, 0, previousHold, previousClose, 0, 0, 0, 0, 0};
}

std::vector<int64_t> volumesOf(const DayTickList& day) {
    std::vector<int64_t> volumes;
    for (const _tAcceptDailyHQ& kept : day.ticks()) volumes.push_back(kept.acceptVol);
    return volumes;
}

TEST(DayTickList, TheReferenceRecordIsNoDealAndDealsWithoutNewVolumeAreDropped) {
    DayTickList day;
    day.load({referenceRecord(5000, 900), deal(0, 0, 900, 5000), deal(1, 10, 904, 5001), deal(2, 10, 905, 5002),
              deal(3, 8, 905, 5002), deal(4, 15, 903, 4999)},
             0);
    ASSERT_TRUE(day.loaded());
    ASSERT_TRUE(day.referenceRecord());
    EXPECT_EQ(day.referenceRecord()->newPrice, 5000);
    ASSERT_EQ(day.size(), 2u);
    EXPECT_EQ(day.ticks()[0].acceptVol, 10);
    EXPECT_EQ(day.ticks()[1].acceptVol, 15);
    // A deal made from a push is checked against the newest kept deal.
    EXPECT_FALSE(day.append(deal(5, 15, 903, 4999)));
    EXPECT_TRUE(day.append(deal(6, 16, 903, 4999)));
    EXPECT_EQ(day.size(), 3u);
}

TEST(DayTickList, AnUnfinishedLastDealAndAnAnswerFromTheMiddleOfTheDay) {
    DayTickList lonely;
    lonely.load({referenceRecord(5000, 900), deal(1, 4, 900, 0)}, 0);
    EXPECT_TRUE(lonely.loaded());
    EXPECT_EQ(lonely.size(), 0u);

    DayTickList tail;  // an answer that starts at item 7 holds no reference record
    tail.load({deal(1, 40, 900, 5001), deal(2, 42, 901, 5002)}, 7);
    EXPECT_FALSE(tail.referenceRecord());
    EXPECT_EQ(tail.size(), 2u);

    DayTickList empty;
    empty.load({referenceRecord(5000, 900)}, 0);
    EXPECT_TRUE(empty.loaded());  // the day has no deal yet, but pushes may now add them
    EXPECT_EQ(empty.size(), 0u);
}

// The detail panel's answer of the newest deals, led by the last of them sent again: only
// that record goes, and the deals after it stay.
TEST(DayTickList, ALateDealAheadOfTheAnswerDropsOnlyItself) {
    DayTickList day;
    day.load({referenceRecord(5000, 900), deal(9, 40, 910, 5009), deal(1, 10, 901, 5001), deal(2, 20, 902, 5002),
              deal(2, 20, 902, 5002), deal(3, 30, 903, 5003), deal(9, 40, 910, 5009)},
             0);
    std::vector<int64_t> volumes;
    for (const _tAcceptDailyHQ& kept : day.ticks()) volumes.push_back(kept.acceptVol);
    EXPECT_EQ(volumes, (std::vector<int64_t>{10, 20, 30, 40}));
    EXPECT_TRUE(day.append(deal(10, 41, 910, 5009)));
}

// The reference record is the answer's record without day volume (item 0 holds no deal),
// wherever the server put it; a deal ahead of it is a deal, never the previous close.
TEST(DayTickList, TheReferenceRecordIsTheOneWithoutDayVolumeWhereverItStands) {
    struct Case {
        const char* name;
        std::vector<_tAcceptDailyHQ> answer;
        int32_t offset;
        std::optional<int64_t> previousClose;  // none: no reference record taken
        std::vector<int64_t> volumes;
    };
    const Case cases[] = {
        {"first", {referenceRecord(5000, 900), deal(1, 10, 901, 5001), deal(2, 20, 902, 5002)}, 0, 5000, {10, 20}},
        {"behind a deal sent again",
         {deal(3, 30, 903, 5003), referenceRecord(5000, 900), deal(1, 10, 901, 5001), deal(2, 20, 902, 5002),
          deal(3, 30, 903, 5003)},
         0,
         5000,
         {10, 20, 30}},
        {"last", {deal(1, 10, 901, 5001), deal(2, 20, 902, 5002), referenceRecord(5000, 900)}, 0, 5000, {10, 20}},
        {"missing", {deal(1, 10, 901, 5001), deal(2, 20, 902, 5002)}, 0, std::nullopt, {10, 20}},
        {"in an answer from a later item",
         {deal(1, 10, 901, 5001), referenceRecord(5000, 900), deal(2, 20, 902, 5002)},
         5,
         std::nullopt,
         {10, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DayTickList day;
        day.load(c.answer, c.offset);
        EXPECT_EQ(day.referenceRecord() ? std::optional<int64_t>(day.referenceRecord()->newPrice) : std::nullopt,
                  c.previousClose);
        if (c.previousClose) {
            EXPECT_EQ(day.referenceRecord()->HoldVol, 900);
        }
        EXPECT_EQ(volumesOf(day), c.volumes);
    }
}

// Deals pushes made while the answer travelled join behind it when they add volume; when
// more were made than could wait and the answer does not reach the dropped ones, the day
// has a gap and is not loaded.
TEST(DayTickList, HeldDealsJoinBehindTheAnswerUnlessTheyLeaveAGap) {
    struct Case {
        const char* name;
        std::vector<int64_t> held;     // volumes, held with room for three
        int64_t answeredThrough;       // the answer's newest deal
        bool joined;
        std::vector<int64_t> volumes;  // the day after the join
    };
    const Case cases[] = {
        {"behind the answer", {30, 40, 40, 50}, 30, true, {10, 20, 30, 40, 50}},
        {"the answer reaches past the dropped deals", {31, 32, 33, 34, 35}, 33, true, {10, 20, 33, 34, 35}},
        {"the answer leaves a gap", {31, 32, 33, 34, 35}, 32, false, {}},
        {"nothing held", {}, 30, true, {10, 20, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeldDeals held(3);
        for (const int64_t volume : c.held) held.hold(deal(volume, volume, 900, 5000));
        DayTickList day;
        day.load({referenceRecord(5000, 900), deal(1, 10, 901, 5001), deal(2, 20, 902, 5002),
                  deal(c.answeredThrough, c.answeredThrough, 903, 5003)},
                 0);
        EXPECT_EQ(day.joinHeld(held), c.joined);
        EXPECT_EQ(day.loaded(), c.joined);
        EXPECT_EQ(volumesOf(day), c.volumes);
        EXPECT_EQ(held.size(), 0u);
    }
}

// ---- answers of a server that re-sends records ------------------------------------------------

// A day of 40 deals led by its reference record, each deal adding 1 to 4 lots.
std::vector<_tAcceptDailyHQ> cleanDay() {
    std::vector<_tAcceptDailyHQ> day{referenceRecord(5000, 900)};
    int64_t volume = 0;
    for (int n = 1; n <= 40; ++n) {
        volume += 1 + n % 4;
        day.push_back(deal(n, volume, 900 + n % 9, 5000 + n % 11 - 5));
    }
    return day;
}

class ResentDayAnswerTest : public ::testing::TestWithParam<HistoryFault> {};

TEST_P(ResentDayAnswerTest, TheListHoldsTheCleanAnswersDealsAndReferenceRecord) {
    const std::vector<_tAcceptDailyHQ> answer = cleanDay();
    DayTickList clean;
    clean.load(answer, 0);
    ASSERT_EQ(clean.ticks(), std::vector<_tAcceptDailyHQ>(answer.begin() + 1, answer.end()));

    DayTickList spoilt;
    spoilt.load(HistoryFaults::deals(GetParam(), answer, {0, answer.size()}), 0);
    EXPECT_EQ(spoilt.ticks(), clean.ticks());
    EXPECT_EQ(spoilt.referenceRecord(), clean.referenceRecord());
}

INSTANTIATE_TEST_SUITE_P(DayTickList, ResentDayAnswerTest, ::testing::ValuesIn(HistoryFaults::dealFaults()),
                         [](const auto& info) { return std::string(HistoryFaults::caseName(info.param)); });

}  // namespace
}  // namespace nuvela::day_tick_list_test
