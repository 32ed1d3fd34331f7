// The deal a push makes, the one rule of every page that lists or counts deals: when there
// is a deal at all, and what it holds.
#include "marketday/PushDeal.h"

#include <gtest/gtest.h>

#include <optional>

namespace nuvela {
namespace {

constexpr int64_t kTime = 3'974'400'000;

_tCurrentHQ quoteOf(int64_t volume, int64_t price) {
    _tCurrentHQ quote;
    quote.UpdateTime = kTime;
    quote.Accept_Vol = volume;
    quote.Last_Price = price;
    quote.Hold_Vol = 900;
    quote.Account_Price = price - 3;
    quote.bspv[1] = {price - 1, 11, price + 2, 12};
    return quote;
}

_tAcceptDailyHQ dealOf(int64_t time, int64_t volume, int64_t price) { return {time, volume, 880, price, 0, 1, 1, 5, 6}; }

TEST(PushDeal, ADealIsMadeOnlyWhenThePushCarriedVolumeAboveTheNewestDeals) {
    struct Case {
        const char* name;
        bool carriedVolume;
        int64_t quoteVolume;
        std::optional<_tAcceptDailyHQ> newest;
        bool made;
    } cases[] = {
        {"more volume", true, 50, dealOf(kTime - 1, 40, 5000), true},
        {"the day's first deal", true, 50, std::nullopt, true},
        {"a push without volume", false, 50, dealOf(kTime - 1, 40, 5000), false},
        {"no more volume than the newest deal", true, 40, dealOf(kTime - 1, 40, 5000), false},
        {"less volume (a deal already held)", true, 30, dealOf(kTime - 1, 40, 5000), false},
        {"no volume yet on a new day", true, 0, std::nullopt, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PushDeal::of(quoteOf(c.quoteVolume, 5002), c.carriedVolume, c.newest).has_value(), c.made) << c.name;
    }
}

TEST(PushDeal, TheDealIsTheWholeQuoteAfterThePush) {
    const std::optional<_tAcceptDailyHQ> deal = PushDeal::of(quoteOf(50, 5002), true, dealOf(kTime - 1, 40, 5000));
    ASSERT_TRUE(deal.has_value());
    EXPECT_EQ(*deal, (_tAcceptDailyHQ{kTime, 50, 900, 5002, -3, 1, 2, 11, 12}));
}

TEST(PushDeal, TimePriceAndDifferencesStayWithinWhatTheDaysAnswerCouldHold) {
    // A quote stamped a second before the newest deal: the deal never goes back in time.
    _tCurrentHQ early = quoteOf(50, 5002);
    early.UpdateTime = kTime - 1;
    EXPECT_EQ(PushDeal::of(early, true, dealOf(kTime, 40, 5000))->time, kTime);
    // No last price yet: the newest deal's.
    _tCurrentHQ unpriced = quoteOf(50, 0);
    EXPECT_EQ(PushDeal::of(unpriced, true, dealOf(kTime, 40, 5000))->newPrice, 5000);
    // A side of the book that is empty, and an average far off: 16-bit differences.
    _tCurrentHQ limitUp = quoteOf(50, 70000);
    limitUp.bspv[1].sellPrice = 0;
    limitUp.Account_Price = 0;
    const _tAcceptDailyHQ deal = *PushDeal::of(limitUp, true, std::nullopt);
    EXPECT_EQ(deal.sellPriceDif, -32768);
    EXPECT_EQ(deal.avPriceDif, -32768);
    EXPECT_EQ(deal.buyPriceDif, 1);
}

}  // namespace
}  // namespace nuvela
