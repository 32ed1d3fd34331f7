// History replayed on demand agrees with the live quote at the same market time: the
// last minute record, the running bars and the day bar show what the snapshot shows, the
// deals of the day add up to it, and yesterday's bar closes where today opens from.
#include "SimTestSupport.h"
#include "sim/HistoryBuilder.h"
#include "sim/ProductFeed.h"
#include "sim/TradingCalendar.h"
#include "sim/Turnover.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace nuvela {
namespace {

using simtest::dayOf;
using simtest::product;
using simtest::testHash;
using simtest::wireMs;

constexpr int kMinuteBars = 2;
constexpr int kFiveMinuteBars = 3;
constexpr int kDayBars = 4;

struct Moment {
    int32_t type;
    const char* alias;
    const char* at;
};
// Mid-session, in the night past midnight, in a break, after the close, on a weekend.
const Moment kMoments[] = {
    {0, "rb2505", "2026-12-07 10:47:13"}, {0, "au2504", "2026-12-05 01:12:40"},
    {0, "cu2503", "2026-12-07 10:20:00"}, {0, "IF2503", "2026-12-07 15:40:00"},
    {0, "wr2505", "2026-12-07 14:03:31"}, {1, "600519", "2026-12-06 12:00:00"},
};

void PrintTo(const Moment& moment, std::ostream* out) { *out << moment.alias << " at " << moment.at; }

class HistoryConsistencyTest : public ::testing::TestWithParam<Moment> {
protected:
    // Works out the same instant twice from one model: a feed runs up to now_ and leaves its
    // quote, and a HistoryBuilder is set up to be asked about that time. The tests compare the
    // two, so the quote has to be taken after advanceTo.
    void SetUp() override {
        definition_ = &product(GetParam().type, GetParam().alias);
        model_ = std::make_unique<ProductModel>(*definition_, testHash());
        // The extra 250 ms puts now_ between two whole seconds, while the records carry their
        // times in seconds.
        now_ = wireMs(GetParam().at) + 250;
        ProductFeed feed(*model_);
        feed.advanceTo(now_);
        quote_ = feed.quote();
        history_ = std::make_unique<HistoryBuilder>(*model_);
        today_ = history_->runningTradingDay(now_);
    }
    const ProductDefinition* definition_ = nullptr;
    std::unique_ptr<ProductModel> model_;
    std::unique_ptr<HistoryBuilder> history_;
    int64_t now_ = 0;
    int64_t today_ = 0;
    _tCurrentHQ quote_;
};

TEST_P(HistoryConsistencyTest, LastMinuteRecordShowsTheSnapshot) {
    const auto minutes = history_->minutesOfDay(today_, now_);
    ASSERT_GE(minutes.size(), 2u);
    EXPECT_EQ(minutes.front().newPrice, quote_.Fore_Close_Price);  // the reference record
    // The first record is yesterday's close and not a minute of trading, so it is left out of the
    // count. minutesBegun takes seconds, hence the division.
    EXPECT_EQ(minutes.size() - 1, static_cast<std::size_t>(model_->sessions().minutesBegun(today_, now_ / 1000)));
    const auto& last = minutes.back();
    EXPECT_EQ(last.newPrice, quote_.Last_Price);
    EXPECT_EQ(last.acceptVol, quote_.Accept_Vol);
    EXPECT_EQ(last.holdVol, quote_.Hold_Vol);
    // Records hold average, bid and ask as distances from the last price, the bid's counted
    // downwards. With a last price of 3500 and differences of 1 and 2, the bid is 3499 and the ask
    // 3502.
    EXPECT_EQ(last.newPrice + last.avPriceDif, quote_.Account_Price);
    EXPECT_EQ(last.newPrice - last.buyPriceDif, quote_.bspv[1].buyPrice);
    EXPECT_EQ(last.newPrice + last.sellPriceDif, quote_.bspv[1].sellPrice);
    // Starts at 2 to leave the reference record out. Volume is a running total that may stand
    // still in a minute without deals, while time has to move on.
    for (std::size_t i = 2; i < minutes.size(); ++i) {
        EXPECT_GT(minutes[i].time, minutes[i - 1].time);
        EXPECT_GE(minutes[i].acceptVol, minutes[i - 1].acceptVol);
    }
}

TEST_P(HistoryConsistencyTest, DealsOfTheDayAddUpToTheSnapshot) {
    const auto deals = history_->dealsOfDay(today_, now_);
    ASSERT_GE(deals.size(), 2u);
    EXPECT_EQ(deals.front().newPrice, quote_.Fore_Close_Price);
    EXPECT_EQ(deals[1].newPrice, quote_.Open_Price);
    EXPECT_EQ(deals.back().newPrice, quote_.Last_Price);
    EXPECT_EQ(deals.back().acceptVol, quote_.Accept_Vol);
    EXPECT_EQ(deals.back().HoldVol, quote_.Hold_Vol);
    int64_t high = 0;
    int64_t low = INT64_MAX;
    // Starts at 1 because the reference record is no deal of today: yesterday's close could lie
    // outside today's range and spoil the high or the low.
    for (std::size_t i = 1; i < deals.size(); ++i) {
        high = std::max(high, deals[i].newPrice);
        low = std::min(low, deals[i].newPrice);
        EXPECT_LE(deals[i].time * 1000, now_);
        // The first deal has only the reference record before it, so the comparison of volumes
        // begins with the second.
        if (i > 1) {
            EXPECT_GT(deals[i].acceptVol, deals[i - 1].acceptVol);  // every deal has volume
        }
        // Ask minus bid is the sum of the two differences, so one of them may be zero or negative
        // as long as the sum is positive.
        EXPECT_GT(deals[i].buyPriceDif + deals[i].sellPriceDif, 0);        // bid below ask
    }
    EXPECT_EQ(high, quote_.High_Price);
    EXPECT_EQ(low, quote_.Low_Price);
}

TEST_P(HistoryConsistencyTest, RunningBarsShowTheSnapshot) {
    const std::size_t days = history_->barCount(kDayBars, now_);
    ASSERT_EQ(days, HistoryBuilder::kPastTradingDays + 1u);
    // The series holds the past days followed by the running one, so the running day's bar has
    // index days - 1.
    const auto dayBar = history_->bars(kDayBars, now_, days - 1, 1).at(0);
    EXPECT_EQ(dayBar.time, today_ * 86400);
    EXPECT_EQ(dayBar.openPrice, quote_.Open_Price);
    EXPECT_EQ(dayBar.highPrice, quote_.High_Price);
    EXPECT_EQ(dayBar.lowPrice, quote_.Low_Price);
    EXPECT_EQ(dayBar.closePrice, quote_.Last_Price);
    EXPECT_EQ(dayBar.holdVol, quote_.Hold_Vol);
    EXPECT_EQ(dayBar.acceptVol, quote_.Accept_Vol);
    EXPECT_EQ(dayBar.acceptMoney, quote_.Accept_Money);
    EXPECT_EQ(dayBar.avPrice, quote_.Account_Price);

    for (const int kind : {kMinuteBars, kFiveMinuteBars}) {
        SCOPED_TRACE(kind);
        const std::size_t total = history_->barCount(kind, now_);
        const std::size_t perDay = kind == kMinuteBars ? model_->sessions().minutesPerDay()
                                                       : model_->sessions().fiveMinuteBarsPerDay();
        // Past days have their full number of bars, so the running day starts right after them.
        // With 240 bars a day and 10 past days that would be index 2400.
        const std::size_t todayFirst = HistoryBuilder::kPastTradingDays * perDay;
        ASSERT_GT(total, todayFirst);
        const auto bars = history_->bars(kind, now_, todayFirst, total - todayFirst);
        ASSERT_EQ(bars.size(), total - todayFirst);
        // Unlike the minute records and deals, whose volume is the running total of the day, a bar
        // holds just its own volume and money, so these are summed. holdVol is a level, so the
        // last bar's value is compared as it stands.
        int64_t volume = 0;
        int64_t money = 0;
        int64_t high = 0;
        int64_t low = INT64_MAX;
        for (const auto& bar : bars) {
            volume += bar.acceptVol;
            money += bar.acceptMoney;
            high = std::max(high, bar.highPrice);
            low = std::min(low, bar.lowPrice);
        }
        EXPECT_EQ(bars.front().openPrice, quote_.Open_Price);
        EXPECT_EQ(bars.back().closePrice, quote_.Last_Price);
        EXPECT_EQ(bars.back().holdVol, quote_.Hold_Vol);
        EXPECT_EQ(volume, quote_.Accept_Vol);
        EXPECT_EQ(money, quote_.Accept_Money);
        EXPECT_EQ(high, quote_.High_Price);
        EXPECT_EQ(low, quote_.Low_Price);
    }
}

TEST_P(HistoryConsistencyTest, YesterdaysBarsHandOverToToday) {
    const std::size_t days = history_->barCount(kDayBars, now_);
    const auto lastTwo = history_->bars(kDayBars, now_, days - 2, 2);
    ASSERT_EQ(lastTwo.size(), 2u);
    EXPECT_EQ(lastTwo[0].time, TradingCalendar::previousTradingDay(today_) * 86400);
    EXPECT_EQ(lastTwo[0].closePrice, quote_.Fore_Close_Price);
    EXPECT_EQ(lastTwo[0].holdVol, quote_.LastCloseHold);

    // Yesterday's one-minute bars add up to yesterday's day bar.
    const std::size_t perDay = model_->sessions().minutesPerDay();
    // Yesterday is the last of the past days, so its minutes start one day's worth before the
    // running day's: with 240 a day and 10 past days, at 2160 and not 2400.
    const std::size_t first = (HistoryBuilder::kPastTradingDays - 1) * perDay;
    const auto minutes = history_->bars(kMinuteBars, now_, first, perDay);
    ASSERT_EQ(minutes.size(), perDay);
    int64_t volume = 0;
    for (const auto& bar : minutes) volume += bar.acceptVol;
    EXPECT_EQ(volume, lastTwo[0].acceptVol);
    EXPECT_EQ(minutes.back().closePrice, lastTwo[0].closePrice);
    // The first bar is stamped with the moment its trading day begins, not with the end of its
    // minute.
    EXPECT_EQ(minutes.front().time, model_->sessions().dayBegin(TradingCalendar::previousTradingDay(today_)));
}

// The index keeps the names distinct even if the same alias is listed twice.
INSTANTIATE_TEST_SUITE_P(Moments, HistoryConsistencyTest, ::testing::ValuesIn(kMoments),
                         [](const auto& info) { return std::string(info.param.alias) + "_" + std::to_string(info.index); });

TEST(HistorySeriesTest, EveryPastDayHasItsBarsInOrder) {
    const ProductModel model(product(0, "IF2503"), testHash());
    const HistoryBuilder history(model);
    const int64_t now = wireMs("2026-12-07 10:00:00");
    // A count that runs past the end of the series is cut to the bars there are.
    const auto days = history.bars(kDayBars, now, 0, 1000);
    ASSERT_EQ(days.size(), HistoryBuilder::kPastTradingDays + 1u);
    for (std::size_t i = 1; i < days.size(); ++i) {
        ASSERT_EQ(days[i].time / 86400, TradingCalendar::nextTradingDay(days[i - 1].time / 86400));
        ASSERT_GE(days[i].highPrice, days[i].lowPrice);
        ASSERT_GT(days[i].acceptVol, 0);
    }
    // A window across two days' five-minute bars keeps its numbering.
    const std::size_t perDay = model.sessions().fiveMinuteBarsPerDay();
    // Indexes run on over all days. Counting days from 0, the window takes the last three bars of
    // day 9 and the first three of day 10, so across[3] opens day 10. With 48 bars a day it would
    // cover 477 to 482.
    const auto across = history.bars(kFiveMinuteBars, now, 10 * perDay - 3, 6);
    ASSERT_EQ(across.size(), 6u);
    for (std::size_t i = 1; i < across.size(); ++i) EXPECT_GT(across[i].time, across[i - 1].time);
    EXPECT_EQ(across[3].time, model.sessions().dayBegin(days[10].time / 86400));
    EXPECT_TRUE(history.bars(kDayBars, now, days.size(), 5).empty());
}

// The five-minute series a chart pages through, from the oldest past day into the running
// one: no bar without a price, and no step between one bar's close and the next bar's open
// larger than the day-to-day moves the model makes (a step there would pull the moving
// averages of the chart away from the candles).
TEST(HistorySeriesTest, FiveMinuteBarsRunIntoTheRunningDayWithoutAJump) {
    for (const char* alias : {"cu2503", "au2504", "IF2503"}) {
        SCOPED_TRACE(alias);
        const ProductModel model(product(0, alias), testHash());
        const HistoryBuilder history(model);
        for (const char* at : {"2026-12-07 10:00:00", "2026-12-07 09:00:00", "2026-12-04 21:00:00", "2026-12-07 13:31:00"}) {
            SCOPED_TRACE(at);
            const int64_t now = wireMs(at);
            const std::size_t count = history.barCount(kFiveMinuteBars, now);
            const auto bars = history.bars(kFiveMinuteBars, now, 0, count);
            ASSERT_EQ(bars.size(), count);
            // dailyVolatility is a fraction of the price, as step is. At 0.01 the limit is 0.06,
            // so a close of 1000 may be followed by an open of 1050 but not of 1070.
            const double limit = 6 * model.definition().dailyVolatility;
            for (std::size_t i = 0; i < bars.size(); ++i) {
                ASSERT_GT(bars[i].lowPrice, 0) << i;
                // The next round divides by this close, so a zero has to stop the test here.
                ASSERT_GT(bars[i].closePrice, 0) << i;
                if (i == 0) continue;
                const double step = std::abs(static_cast<double>(bars[i].openPrice - bars[i - 1].closePrice)) /
                                    static_cast<double>(bars[i - 1].closePrice);
                ASSERT_LT(step, limit) << "bar " << i << " of " << count;
            }
        }
    }
}

}  // namespace
}  // namespace nuvela
