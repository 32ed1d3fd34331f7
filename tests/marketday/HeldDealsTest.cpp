// The deals pushed while the day's deals are awaited: they join behind the answer, and
// however long the answer stays away only a bounded number is held.
#include "marketday/HeldDeals.h"

#include <gtest/gtest.h>

#include <vector>

namespace nuvela {
namespace {

// Time and price follow from the volume, so one volume gives the same deal each time: volume 9 is
// priced 5000 + 9 % 7 = 5002.
_tAcceptDailyHQ dealOf(int64_t volume) {
    _tAcceptDailyHQ deal;
    deal.time = 3'974'400'000 + volume;
    deal.acceptVol = volume;
    deal.HoldVol = 900;
    deal.newPrice = 5000 + volume % 7;
    return deal;
}

std::vector<int64_t> volumesOf(const std::vector<_tAcceptDailyHQ>& deals) {
    std::vector<int64_t> volumes;
    for (const _tAcceptDailyHQ& deal : deals) volumes.push_back(deal.acceptVol);
    return volumes;
}

TEST(HeldDeals, DealsHeldWhileTheAnswerTravelsJoinBehindItWhenTheyAddVolume) {
    HeldDeals held(8);
    // The second 6 and the 5 do not exceed the newest held volume, 6, so 4, 6 and 7 stay.
    for (int64_t volume : {4, 6, 6, 5, 7}) held.hold(dealOf(volume));
    EXPECT_EQ(held.size(), 3u) << "a deal adding no volume to the newest held one is none";
    ASSERT_TRUE(held.newest().has_value());
    EXPECT_EQ(held.newest()->acceptVol, 7);
    // The answer reaches volume 5, which covers the held 4. Nothing was dropped before, so the
    // join is whole although no held deal has volume 5 exactly.
    const HeldDeals::Behind behind = held.takeBehind(5);
    EXPECT_TRUE(behind.whole);
    EXPECT_EQ(volumesOf(behind.deals), (std::vector<int64_t>{6, 7})) << "the deal the answer holds is not counted twice";
    EXPECT_EQ(held.size(), 0u);
    EXPECT_FALSE(held.newest().has_value());
}

TEST(HeldDeals, AnAnswerThatNeverComesHoldsNoMoreThanTheCap) {
    HeldDeals held(100);
    for (int64_t volume = 1; volume <= 100'000; ++volume) {
        held.hold(dealOf(volume));
        // Checked after every hold, since a size over the cap between two drops would not show at
        // the end.
        ASSERT_LE(held.size(), 100u) << volume;
    }
    EXPECT_TRUE(held.dropped());
    // Deals older than the dropped ones add nothing either.
    const std::size_t before = held.size();
    held.hold(dealOf(99'900));
    EXPECT_EQ(held.size(), before);
}

TEST(HeldDeals, AfterADropTheAnswerJoinsOnlyWhenItCoversTheDroppedDeals) {
    struct Case {
        const char* what;
        // The newest dropped volume is 8, so an answer through 8 leaves no gap, while one through
        // 7 lacks deal 8.
        int64_t answeredThrough;
        bool whole;
    };
    // Held with a cap of 4: volumes 1..10 drop 1..8 (twice), 9 and 10 are held.
    for (const Case& c : {Case{"the answer reaches past the dropped deals", 8, true},
                          Case{"the answer reaches past some held ones too", 9, true},
                          Case{"the answer stops before the newest dropped deal", 7, false},
                          Case{"an answer without deals", 0, false}}) {
        HeldDeals held(4);
        for (int64_t volume = 1; volume <= 10; ++volume) held.hold(dealOf(volume));
        ASSERT_TRUE(held.dropped());
        const HeldDeals::Behind behind = held.takeBehind(c.answeredThrough);
        EXPECT_EQ(behind.whole, c.whole) << c.what;
        if (c.whole) {
            // back() and front() need a deal left over: a whole case must answer through 9 at
            // most, as 10 would leave the list empty.
            EXPECT_EQ(volumesOf(behind.deals).back(), 10) << c.what;
            EXPECT_EQ(behind.deals.front().acceptVol, c.answeredThrough + 1) << c.what << ": every deal once, none missing";
        } else {
            EXPECT_TRUE(behind.deals.empty()) << c.what << ": a day with a gap takes none";
        }
        // Taking the deals clears the drop mark even when the join was refused.
        EXPECT_FALSE(held.dropped()) << c.what << ": the next wait starts afresh";
        EXPECT_EQ(held.size(), 0u) << c.what;
    }
}

}  // namespace
}  // namespace nuvela
