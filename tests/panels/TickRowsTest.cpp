// The tick table's rows from the day's deals: the window of newest deals, the first row's
// baseline, signed changes, deal nature, colours and time text.
#include "marketday/DayTickList.h"
#include "marketday/PushDeal.h"
#include "panels/record/TickRows.h"
#include "platform/ScopedEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <limits>

namespace nuvela {
namespace {

// Builds a day of deals by hand, turns it into table rows and compares them with worked figures.
// Deals carry running totals of volume and the current open interest, so a row comes from the
// difference between neighbouring records, and the first row needs a baseline from elsewhere. The
// last test puts one cache through a chain of changes and compares it with a fresh build after
// each. The time here is a whole number of days (the remainder taken off is 0) plus 34,200
// seconds, which is 09:30:00 with no zone shift.
constexpr int64_t kNineThirty = 3'974'400'000 - 3'974'400'000 % 86400 + 9 * 3600 + 30 * 60;  // a day at 09:30:00

// The volume is the day's total so far, not the size of this deal: 10 followed by 14 gives a
// second row of 4 lots. The default distances put the price midway between bid and ask.
_tAcceptDailyHQ deal(int64_t second, int64_t volume, int64_t hold, int64_t price, int64_t toBid = 1, int64_t toAsk = 1) {
    _tAcceptDailyHQ tick;
    tick.time = kNineThirty + second;
    tick.acceptVol = volume;
    tick.HoldVol = hold;
    tick.newPrice = price;
    tick.buyPriceDif = toBid;
    tick.sellPriceDif = toAsk;
    return tick;
}

// acceptVol is not set here, and the tests expect the first deal's volume to count in full after
// this record.
_tAcceptDailyHQ referenceRecord(int64_t previousClose, int64_t previousHold) {
    _tAcceptDailyHQ record;
    record.time = kNineThirty - 3600;
    record.newPrice = previousClose;
    record.HoldVol = previousHold;
    return record;
}

// Opened is (volume + change) / 2 and closed is (volume - change) / 2. For the first deal that is
// (10 + 6) / 2 = 8 and (10 - 6) / 2 = 2.
TEST(TickRows, WhenAllDealsFitTheFirstRowIsMeasuredFromTheReferenceRecord) {
    DayTickList day;
    day.load({referenceRecord(5000, 900), deal(1, 10, 906, 5001), deal(2, 14, 904, 5000)}, 0);
    const auto rows = TickRows::build(day, 20, {2, 5000, 0});
    ASSERT_EQ(rows.size(), 2u);
    // 10 lots that raised the open interest from 900 to 906: 8 opened, 2 closed.
    EXPECT_EQ(rows[0].volume, 10);
    EXPECT_EQ(rows[0].opened, 8);
    EXPECT_EQ(rows[0].closed, 2);
    // 4 lots that lowered it by 2: 1 opened, 3 closed.
    EXPECT_EQ(rows[1].volume, 4);
    EXPECT_EQ(rows[1].opened, 1);
    EXPECT_EQ(rows[1].closed, 3);
}

// A hold of 0 counts as absent and passes on to the next source. The last resort measures the deal
// against itself, so the change is 0 and the 10 lots split into 5 and 5.
TEST(TickRows, FirstRowBaselineFallsBackToThePreviousHoldThenToTheDealItself) {
    struct Case {
        const char* name;
        std::optional<int64_t> referenceHold;  // none: an answer without reference record
        int64_t lastCloseHold;
        int64_t expectedOpened;
        int64_t expectedClosed;
    };
    const Case cases[] = {
        {"reference record", 900, 700, 8, 2},
        {"quote's previous hold", std::nullopt, 900, 8, 2},
        {"reference record without hold", 0, 900, 8, 2},
        {"the deal's own hold", std::nullopt, 0, 5, 5},
    };
    for (const Case& c : cases) {
        DayTickList day;
        if (c.referenceHold) {
            day.load({referenceRecord(5000, *c.referenceHold), deal(1, 10, 906, 5001)}, 0);
        } else {
            day.load({deal(1, 10, 906, 5001)}, 3);
        }
        const auto rows = TickRows::build(day, 20, {2, 5000, c.lastCloseHold});
        ASSERT_EQ(rows.size(), 1u) << c.name;
        EXPECT_EQ(rows[0].volume, 10) << c.name;
        EXPECT_EQ(rows[0].opened, c.expectedOpened) << c.name;
        EXPECT_EQ(rows[0].closed, c.expectedClosed) << c.name;
    }
}

// The rows are deals 46 to 50, and deal 45, though not shown, is the baseline: 460 - 450 = 10 lots
// and 946 - 945 = 1. Each half is truncated separately, so 5 opened and 4 closed add up to 9, not
// 10.
TEST(TickRows, AWindowOfTheNewestDealsIsMeasuredFromTheDealBeforeIt) {
    DayTickList day;
    std::vector<_tAcceptDailyHQ> records{referenceRecord(5000, 900)};
    for (int n = 1; n <= 50; ++n) records.push_back(deal(n, 10 * n, 900 + n, 5000 + n));
    day.load(records, 0);
    const auto rows = TickRows::build(day, 5, {0, 5000, 0});
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows.front().priceText, "5046");
    EXPECT_EQ(rows.back().priceText, "5050");
    for (const TickRow& row : rows) {
        EXPECT_EQ(row.volume, 10);
        EXPECT_EQ(row.opened, 5);  // 10 lots, open interest up by 1: (10 + 1) / 2 truncated
        EXPECT_EQ(row.closed, 4);
    }
    // Zero and negative counts must be accepted, because rowsFitting returns -1 for a very low
    // table.
    EXPECT_TRUE(TickRows::build(day, 0, {}).empty());
    EXPECT_TRUE(TickRows::build(day, -3, {}).empty());
}

// Here (2 - 10) / 2 = -4 and (2 + 10) / 2 = 6. As an unsigned 64-bit number -4 would print as
// 18446744073709551612, hence the search for 1844.
TEST(TickRows, FallingOpenInterestReadsAsSignedNumbersNeverAsHugeOnes) {
    DayTickList day;
    // The open interest falls by more than the volume: a close-heavy first deal.
    day.load({referenceRecord(5000, 1000), deal(1, 2, 990, 5000)}, 0);
    const auto rows = TickRows::build(day, 10, {0, 5000, 0});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].opened, -4);
    EXPECT_EQ(rows[0].closed, 6);
    for (const std::string& text : {rows[0].volumeText(), rows[0].openedText(), rows[0].closedText()}) {
        EXPECT_EQ(text.find("1844"), std::string::npos) << text;
    }
    EXPECT_EQ(rows[0].openedText(), "-4");
}

TEST(TickRows, PricesAreColouredAgainstThePreviousClose) {
    DayTickList day;
    day.load({referenceRecord(1234, 0), deal(1, 1, 0, 1234), deal(2, 2, 0, 1235), deal(3, 3, 0, 1233)}, 0);
    // The first number of the context is the count of decimals, so 1234 reads 12.34; the second is
    // the previous close that decides the tone.
    const auto rows = TickRows::build(day, 10, {2, 1234, 0});
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].priceText, "12.34");
    EXPECT_EQ(rows[0].priceTone, TickPriceTone::Equal);
    EXPECT_EQ(rows[1].priceText, "12.35");
    EXPECT_EQ(rows[1].priceTone, TickPriceTone::Up);
    EXPECT_EQ(rows[2].priceTone, TickPriceTone::Down);
}

TEST(TickRows, ArrowAndNatureOfEachKindOfDeal) {
    struct Case {
        const char* name;
        int64_t toBid, toAsk, price, holdChange, volume;
        TickArrow arrow;
        const char* side;
        const char* kind;
    };
    // The arrow points to the nearer side of the quote. The kind follows the sign of the change in
    // open interest, and a change as large as the whole volume turns the side into kEach. In the
    // last case the distance to the bid equals the price, which means a bid of 0, and the side is
    // short although the arrow points up.
    const Case cases[] = {
        {"at the ask, opening", 2, 0, 5000, 3, 5, TickArrow::Up, TickNature::kLong, TickNature::kOpen},
        {"at the ask, all opened", 2, 0, 5000, 5, 5, TickArrow::Up, TickNature::kEach, TickNature::kOpen},
        {"at the bid, closing", 0, 2, 5000, -3, 5, TickArrow::Down, TickNature::kShort, TickNature::kOffset},
        {"at the bid, all closed", 0, 2, 5000, -5, 5, TickArrow::Down, TickNature::kEach, TickNature::kOffset},
        {"in the middle, changing hands", 1, 1, 5000, 0, 5, TickArrow::Flat, TickNature::kEach, TickNature::kChange},
        {"no bid", 5000, 0, 5000, 0, 5, TickArrow::Up, TickNature::kShort, TickNature::kChange},
    };
    for (const Case& c : cases) {
        DayTickList day;
        day.load({referenceRecord(5000, 100), deal(1, c.volume, 100 + c.holdChange, c.price, c.toBid, c.toAsk)}, 0);
        const auto rows = TickRows::build(day, 10, {0, 5000, 0});
        ASSERT_EQ(rows.size(), 1u) << c.name;
        EXPECT_EQ(rows[0].arrow, c.arrow) << c.name;
        EXPECT_EQ(rows[0].nature, (TickNature{c.side, c.kind})) << c.name;
        EXPECT_FALSE(rows[0].natureText.empty()) << c.name;
    }
}

TEST(TickRows, ADealMadeFromAQuoteWithoutBidIsTheShortSide) {
    _tCurrentHQ quote;
    quote.UpdateTime = kNineThirty + 5;
    quote.Accept_Vol = 20;
    quote.Hold_Vol = 100;
    quote.Last_Price = 5000;
    quote.bspv[1].sellPrice = 5001;  // an ask, no bid
    // The missing bid counts as 0, so the distance to it is 5000 - 0 = 5000, while the ask gives
    // 5001 - 5000 = 1.
    const _tAcceptDailyHQ tick = *PushDeal::of(quote, true, std::nullopt);
    EXPECT_EQ(tick.time, quote.UpdateTime);
    EXPECT_EQ(tick.buyPriceDif, 5000);
    EXPECT_EQ(tick.sellPriceDif, 1);
    DayTickList day;
    day.load({referenceRecord(5000, 100)}, 0);
    ASSERT_TRUE(day.append(tick));
    const auto rows = TickRows::build(day, 10, {0, 5000, 0});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_STREQ(rows[0].nature.side, TickNature::kShort);
}

std::vector<std::string> timesUnder(const char* zone, const DayTickList& day) {
    // The C library keeps the zone it last read, so tzset must follow the change of TZ, and the
    // calling test runs it once more after both zones.
    test::ScopedEnv tz("TZ", std::string(zone));
    ::tzset();
    std::vector<std::string> texts;
    for (const TickRow& row : TickRows::build(day, 10, {0, 5000, 0})) texts.push_back(row.timeText);
    return texts;
}

TEST(TickRows, TimesAreTheExchangeClockWhateverTheMachineZone) {
    DayTickList day;
    // The second deal comes 3599 + 1800 = 5399 seconds, or 1:29:59, after 09:30. Rows made with
    // local time would start at 17:30:00 under Shanghai.
    day.load({referenceRecord(5000, 100), deal(0, 1, 100, 5000), deal(3599 + 1800, 2, 100, 5000)}, 0);
    const auto utc = timesUnder("UTC", day);
    const auto shanghai = timesUnder("Asia/Shanghai", day);
    ::tzset();
    EXPECT_EQ(utc, (std::vector<std::string>{"09:30:00", "10:59:59"}));
    EXPECT_EQ(shanghai, utc);
}

TEST(TickRows, RowsThatFitTheHeight) {
    // The figures fit rows of 21 below a fixed 10: (241 - 10) / 21 = 11, less the title row, is
    // 10. A height of 30 gives 0 - 1 = -1.
    EXPECT_EQ(TickRows::rowsFitting(10 + 21 * 11, 18), 10);
    EXPECT_EQ(TickRows::rowsFitting(30, 18), -1);  // too low for a row: the title row alone
}

}  // namespace
}  // namespace nuvela

namespace nuvela {
namespace {

void expectSameRows(const std::vector<TickRow>& cached, const std::vector<TickRow>& built) {
    // A size mismatch leaves this helper before a shorter list is indexed past its end; the
    // calling test goes on.
    ASSERT_EQ(cached.size(), built.size());
    for (std::size_t n = 0; n < built.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(cached[n].time, built[n].time);
        EXPECT_EQ(cached[n].timeText, built[n].timeText);
        EXPECT_EQ(cached[n].priceText, built[n].priceText);
        EXPECT_EQ(cached[n].priceTone, built[n].priceTone);
        EXPECT_EQ(cached[n].volume, built[n].volume);
        EXPECT_EQ(cached[n].opened, built[n].opened);
        EXPECT_EQ(cached[n].closed, built[n].closed);
        EXPECT_EQ(cached[n].natureText, built[n].natureText);
    }
}

// The cache gives the rows a fresh build gives, whatever happened to the day, and makes
// only the rows it did not have: one per pushed deal.
TEST(TickRowCache, APushMakesOneRowAndEveryChangeOfTheDayGivesTheRowsOfAFreshBuild) {
    DayTickList day;
    std::vector<_tAcceptDailyHQ> records{referenceRecord(5000, 900)};
    for (int n = 1; n <= 12; ++n) records.push_back(deal(n, 10 * n, 900 + n % 4, 5000 + n % 5));
    day.load(records, 0);
    TickRowCache cache;
    TickRowContext context{2, 5000, 0};
    expectSameRows(cache.build(day, 5, context), TickRows::build(day, 5, context));
    EXPECT_EQ(cache.rowsMade(), 5u);

    struct Step {
        const char* name;
        std::function<void()> change;
        std::size_t rowsMade;  // rows the cache has to make for the step
    };
    int rows = 5;
    // The steps build on each other, so their order fixes the counts. The cache keeps just the
    // window it last built: growing from 5 to 8 rows makes 3, and after shrinking to 3 the full
    // day of 14 deals makes 11. A new previous close affects the tone, so all 14 are remade.
    // Changing one deal's price remakes one row, since the next row depends only on its volume and
    // hold.
    const Step steps[] = {
        {"a pushed deal", [&] { day.append(deal(20, 200, 905, 5003)); }, 1},
        {"a push without volume", [&] { day.append(deal(21, 200, 906, 5004)); }, 0},
        {"another pushed deal", [&] { day.append(deal(22, 230, 902, 4990)); }, 1},
        {"a taller table", [&] { rows = 8; }, 3},
        {"a shorter table", [&] { rows = 3; }, 0},
        {"the whole day fits", [&] { rows = 40; }, 11},
        {"a new previous close", [&] { context.referencePrice = 5002; }, 14},
        {"the day loaded again", [&] { day.load(records, 0); }, 0},
        {"a deal of the day changed", [&] { records[5].newPrice = 4000; day.load(records, 0); }, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        // rowsMade is a running total, so it is read before the build and the step's share is the
        // difference.
        const std::size_t before = cache.rowsMade();
        expectSameRows(cache.build(day, rows, context), TickRows::build(day, rows, context));
        EXPECT_EQ(cache.rowsMade() - before, step.rowsMade);
    }
}

}  // namespace
}  // namespace nuvela
