// The day's deals as every page takes them from a day-tick answer: the reference record
// apart, the deals a server re-sent or sent out of place each dropped by itself, an
// unfinished last deal dropped, and deals made from pushes checked against the newest kept.
#include "marketday/DayTickList.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace nuvela::day_tick_list_test
