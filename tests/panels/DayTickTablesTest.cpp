// The two aggregations of the day's deals (per-price volume with its outer and inner
// split; statistics by price with open interest and the long share) and the price ladder
// of the statistics.
#include "panels/record/PriceLadder.h"
#include "panels/record/SellBuyPriceTable.h"
#include "panels/record/TransactionStatisticsTable.h"

#include <gtest/gtest.h>

#include <random>

namespace nuvela {
namespace {

// The volume is the day's running total, not the size of one deal: totals of 3, 5 and 10 make
// deals of 3, 2 and 5 lots. Hold is likewise the open interest standing after the deal. The two
// distances say how far the price lies above the bid and below the ask.
_tAcceptDailyHQ pricedDeal(int64_t volume, int64_t price, int64_t toBid, int64_t toAsk, int64_t hold = 0) {
    return {0, volume, hold, price, 0, toBid, toAsk, 0, 0};
}

TEST(SellBuyPriceTable, SplitsEachPriceIntoOuterAndInnerVolume) {
    SellBuyPriceTable table;
    // 3 lots nearer the ask, 2 nearer the bid, 5 in the middle: outer 3 + 2, inner 2 + 2.
    table.catchUp({pricedDeal(3, 3050, 2, 0), pricedDeal(5, 3050, 0, 2), pricedDeal(10, 3050, 1, 1)});
    ASSERT_EQ(table.rows().size(), 1u);
    // The middle deal is halved in whole numbers, 5 / 2 = 2 for each side, so inner 4 and outer 5
    // make up only 9 of the 10 lots.
    EXPECT_EQ(table.rows()[0], (SellBuyPriceStruct{3050, 10, 4, 5}));
}

TEST(SellBuyPriceTable, TheFirstDealCountsItsWholeVolumeAndRowsStandFromTheHighestPrice) {
    SellBuyPriceTable table;
    std::vector<_tAcceptDailyHQ> day{pricedDeal(500, 3050, 1, 1), pricedDeal(510, 3070, 2, 0), pricedDeal(520, 3060, 0, 2)};
    table.catchUp(day);
    ASSERT_EQ(table.rows().size(), 3u);
    // 3070 was dealt at the ask, so its 510 - 500 = 10 lots are all outer; 3060 was dealt at the
    // bid, so its 10 are all inner.
    EXPECT_EQ(table.rows()[0], (SellBuyPriceStruct{3070, 10, 0, 10}));
    EXPECT_EQ(table.rows()[1], (SellBuyPriceStruct{3060, 10, 10, 0}));
    EXPECT_EQ(table.rows()[2], (SellBuyPriceStruct{3050, 500, 250, 250}));
    // Distances are taken without their sign: a deal below the bid is still nearer the bid.
    day.push_back(pricedDeal(530, 3065, -1, 5));
    // The list has one deal more than before, so only its 530 - 520 = 10 lots are added. The new
    // price lands between 3070 and 3060, which moves 3060 down a row.
    table.catchUp(day);
    EXPECT_EQ(table.rows()[1], (SellBuyPriceStruct{3065, 10, 10, 0}));
    const SellBuyPriceTable::Totals totals = table.totals();
    // 500 + 10 + 10 + 10. The maxima below are taken over single rows and here all come from 3050.
    EXPECT_EQ(totals.total, 530);
    EXPECT_EQ(totals.maxVol, 500);
    EXPECT_EQ(totals.maxBuy, 250);
    EXPECT_EQ(totals.maxSell, 250);
}

TEST(SellBuyPriceTable, RowsWithoutAPriceTakeNoPartInTheTotals) {
    SellBuyPriceTable table;
    table.catchUp({pricedDeal(5, 0, 0, 0)});
    // The row itself is kept; only the totals pass over it.
    EXPECT_EQ(table.rows().size(), 1u);
    const SellBuyPriceTable::Totals totals = table.totals();
    EXPECT_EQ(totals.total, 0);
    EXPECT_EQ(totals.maxVol, 0);
}

// The incremental tables give what one walk over the whole day gives, however the day
// grew; a shorter list starts them over.
TEST(DayTickTables, GrowingTheDayInStepsGivesWhatOneWalkGives) {
    // The seed is fixed so that a failure can be repeated.
    std::minstd_rand random(11);
    std::vector<_tAcceptDailyHQ> day;
    int64_t volume = 0;
    for (int n = 0; n < 3000; ++n) {
        // Each deal adds 1 to 9 lots, so the running total rises with every record.
        volume += 1 + static_cast<int64_t>(random() % 9);
        day.push_back(pricedDeal(volume, 7000 + static_cast<int64_t>(random() % 40), static_cast<int64_t>(random() % 3),
                           static_cast<int64_t>(random() % 3), 9000 + static_cast<int64_t>(random() % 50)));
    }
    SellBuyPriceTable sellBuyOnce;
    TransactionStatisticsTable statisticsOnce;
    sellBuyOnce.catchUp(day);
    statisticsOnce.catchUp(day);
    SellBuyPriceTable sellBuy;
    TransactionStatisticsTable statistics;
    // Price 1 does not occur in the random day, so a row left over from this list would show up in
    // the comparison at the end.
    sellBuy.catchUp({pricedDeal(99, 1, 0, 0), pricedDeal(100, 1, 0, 0)});  // a longer list of another day first
    statistics.catchUp({pricedDeal(99, 1, 0, 0), pricedDeal(100, 1, 0, 0)});
    std::vector<_tAcceptDailyHQ> growing(day.begin(), day.begin() + 1);
    sellBuy.catchUp(growing);
    statistics.catchUp(growing);
    // The lengths run 1, 3, 7, 10, 11, 13 and so on, adding 1 to 4 deals at a time. Length 1
    // repeats the list just given, so a call with nothing new is covered too.
    for (std::size_t n = 1; n < day.size(); n += 1 + n % 5) {
        growing.assign(day.begin(), day.begin() + static_cast<std::ptrdiff_t>(n));
        sellBuy.catchUp(growing);
        statistics.catchUp(growing);
    }
    // The loop's last length is 2997, so this call brings in the final 3 deals.
    sellBuy.catchUp(day);
    statistics.catchUp(day);
    EXPECT_EQ(sellBuy.rows(), sellBuyOnce.rows());
    EXPECT_EQ(statistics.rows(), statisticsOnce.rows());
    // One row for each price from 7000 to 7039.
    EXPECT_EQ(sellBuy.rows().size(), 40u);
}

TEST(TransactionStatisticsTable, TheFirstDealOnlySetsTheReference) {
    TransactionStatisticsTable table;
    // The 500 lots at 3060 make no row here, whereas SellBuyPriceTable counts the whole volume of
    // its first deal.
    table.catchUp({pricedDeal(500, 3060, 1, 1, 100), pricedDeal(520, 3050, 1, 1, 100)});
    ASSERT_EQ(table.rows().size(), 1u);
    EXPECT_EQ(table.rows()[0].newPrice, 3050);
    EXPECT_EQ(table.rows()[0].transactionNumber, 20);
}

TEST(TransactionStatisticsTable, OpenInterestIsHeldWithinTheDealsVolume) {
    struct Case {
        int64_t holdChange;
        int64_t expected;
    };
    // The second deal is 105 - 100 = 5 lots, so a change of open interest is cut to the range -5
    // to 5: 8 becomes 5, -8 becomes -5, and 3 stays.
    for (const Case& c : {Case{8, 5}, Case{-8, -5}, Case{3, 3}, Case{0, 0}}) {
        TransactionStatisticsTable table;
        table.catchUp({pricedDeal(100, 3000, 1, 1, 1000), pricedDeal(105, 3000, 1, 1, 1000 + c.holdChange)});
        ASSERT_EQ(table.rows().size(), 1u);
        EXPECT_EQ(table.rows()[0].holdNumber, c.expected) << "open interest moved by " << c.holdChange;
    }
}

TEST(TransactionStatisticsTable, TheLongShareIsTheDealNearerTheAsk) {
    struct Case {
        int64_t toBid;
        int64_t toAsk;
        int64_t expected;
    };
    // buyPriceDif is the deal price less the bid: the larger it is, the nearer the ask.
    for (const Case& c : {Case{2, 0, 7}, Case{0, 2, 0}, Case{1, 1, 3}}) {
        TransactionStatisticsTable table;
        table.catchUp({pricedDeal(100, 3000, 0, 0), pricedDeal(107, 3000, c.toBid, c.toAsk)});
        ASSERT_EQ(table.rows().size(), 1u);
        EXPECT_EQ(table.rows()[0].multiHead, c.expected) << c.toBid << " over the bid, " << c.toAsk << " under the ask";
    }
}

TEST(TransactionStatisticsTable, RowsKeepTheOrderOfFirstOccurrenceAndSumAPriceMetTwice) {
    TransactionStatisticsTable table;
    // After the reference come 4 lots at 3010 with hold +2, then 6 at 2990 with hold -1. The
    // fourth record moves no volume, so its hold change of -11 adds nothing, yet it becomes the
    // new reference: the last deal counts 43 - 40 = +3, not 43 - 51.
    table.catchUp({pricedDeal(10, 3000, 1, 1, 50), pricedDeal(14, 3010, 2, 0, 52), pricedDeal(20, 2990, 0, 2, 51),
                   pricedDeal(20, 2990, 0, 2, 40), pricedDeal(23, 3010, 2, 0, 43)});
    ASSERT_EQ(table.rows().size(), 2u);
    EXPECT_EQ(table.rows()[0], (TransactionStatisticsStruct{3010, 7, 2 + 3, 7}));
    EXPECT_EQ(table.rows()[1], (TransactionStatisticsStruct{2990, 6, -1, 0}));
    const TransactionStatisticsTable::Totals totals = table.totals();
    EXPECT_EQ(totals.vol, 13);
    EXPECT_EQ(totals.hold, 4);
    EXPECT_EQ(totals.multi, 7);
    EXPECT_EQ(totals.maxVol, 7);
    EXPECT_EQ(totals.maxP, 3010);
    EXPECT_EQ(totals.minP, 2990);
}

TEST(PriceLadder, TheStepIsTheCeilingOfTheRangeOverTheRows) {
    // 100 / 10 gives 10 rows, and 25 / 10 = 2.5 rounds up to a step of 3. Rounding down to 2 would
    // cover only 20 of the 25.
    const auto ladder = PriceLadder::make(3025, 3000, 100.0, 10.0);
    ASSERT_TRUE(ladder);
    EXPECT_EQ(ladder->rows(), 10);
    EXPECT_EQ(ladder->step(), 3);
    EXPECT_EQ(ladder->priceOfRow(10), 2995) << "the ladder spans 30 below the highest price";
    EXPECT_DOUBLE_EQ(ladder->rowsBelowTop(3000), 25.0 / 3.0);
}

TEST(PriceLadder, OnePriceStepsByOneAndNoRowOrNoRangeGivesNoLadder) {
    // The height of 55 holds 5 whole rows of 10. A range of 0 would give a step of 0, so the step
    // is at least 1.
    const auto flat = PriceLadder::make(3000, 3000, 55.0, 10.0);
    ASSERT_TRUE(flat);
    EXPECT_EQ(flat->rows(), 5);
    EXPECT_EQ(flat->step(), 1);
    EXPECT_EQ(flat->rowsBelowTop(3000), 0.0);
    EXPECT_FALSE(PriceLadder::make(3000, 2000, 9.0, 10.0)) << "not one row fits";
    EXPECT_FALSE(PriceLadder::make(3000, 2000, -40.0, 10.0));
    EXPECT_FALSE(PriceLadder::make(3000, 2000, 100.0, 0.0));
    EXPECT_FALSE(PriceLadder::make(1, TransactionStatisticsTable::kNoLowPrice, 100.0, 10.0)) << "no priced row";
}

}  // namespace
}  // namespace nuvela
