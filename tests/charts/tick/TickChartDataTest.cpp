// The tick chart's data without widgets: the day's deals (those of the clean answer,
// whatever a server re-sent), deals made from pushes (read by the product's quote and
// dated by its push clock, midnight included), the window that follows new deals only
// while it shows the newest, zoom and pan, and the scale over the window. Pushes are real
// push frames parsed by the message's own parser. Registered under TZ=UTC and
// TZ=Asia/Shanghai.
#include "charts/record/TickChartData.h"

#include "MessageFrames.h"
#include "marketday/ProductQuote.h"
#include "marketday/WireClock.h"
#include "quote/messages/QuoteFieldId.h"
#include "quote/messages/TQuoteZipHQV3.h"
#include "support/RecordPrinting.h"
#include "support/protocol/HistoryFaults.h"
#include "support/protocol/QuoteReplyFrames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace nuvela {
namespace {

constexpr int32_t kCode = 412;
constexpr int32_t kBid1 = QuoteFieldId::kLevel1;      // level 1 buy price
constexpr int32_t kAsk1 = QuoteFieldId::kLevel1 + 2;  // level 1 sell price

// The tick chart as its view drives it: the product's quote reads the snapshots and pushes
// (the rules every page shares) and the chart takes what they did.
class Chart : public TickChartData {
public:
    Chart() { product.follow(0, kCode, {}); }
    void clear(SessionLayout sessions = {}) {
        TickChartData::clear();
        product.forget();
        product.follow(0, kCode, std::move(sessions));
    }
    void noteSnapshot(const _tCurrentHQ& snapshot) {
        const ProductQuote::Reading reading = product.takeSnapshots({TCurrentHQ(snapshot)});
        began = reading.newTradingDay;
        if (reading.isSnapshot()) TickChartData::noteSnapshot(product.quote()._currentHQ());
    }
    bool loadHistory(const std::vector<_tAcceptDailyHQ>& records, int32_t offset) {
        const bool taken = TickChartData::loadHistory(records, offset);
        if (!empty()) product.anchor(ticks().back().time);
        return taken;
    }
    bool applyPush(const TQuoteZipHQV3& push, int32_t) {
        const ProductQuote::Reading reading = product.takePush(push);
        began = reading.newTradingDay;
        return TickChartData::applyPush(reading, product.quote()._currentHQ());
    }
    // Whether the last snapshot or push began a later trading day.
    bool lastBeganTradingDay() const { return began; }

    ProductQuote product;
    bool began = false;
};

int64_t at(int32_t hour, int32_t minute, int32_t second, int32_t day = 10) {
    return WireClock::startOfDay(WireClock::dayOfDate(2026, 12, day)) + hour * 3600 + minute * 60 + second;
}

// The day's answer: the reference record, then `deals` deals two seconds apart from
// 09:00:00, each adding 1 + i % 7 lots, the price wandering around 70000.
std::vector<_tAcceptDailyHQ> dayAnswer(int deals, int64_t from = at(9, 0, 0)) {
    std::vector<_tAcceptDailyHQ> records{{from - 60, 0, 5000, 69900, 0, 0, 0, 0, 0}};
    int64_t volume = 0;
    for (int i = 0; i < deals; ++i) {
        volume += 1 + i % 7;
        records.push_back({from + 2 * i, volume, 5000 + i, 70000 + (i * 37) % 61 - 30, -3, 1, 2, 10 + i % 5, 20 + i % 3});
    }
    return records;
}

Chart loaded(int deals, int64_t snapshotTime = at(9, 0, 0)) {
    Chart data;
    _tCurrentHQ quote;
    quote.CodeIndex = kCode;
    quote.UpdateTime = snapshotTime;
    quote.Fore_Close_Price = 69900;
    data.noteSnapshot(quote);
    EXPECT_TRUE(data.loadHistory(dayAnswer(deals), 0));
    return data;
}

std::shared_ptr<TQuoteZipHQV3> push(int64_t time, const std::vector<TSingleHQV3>& items) {
    const int32_t second = WireClock::secondOfDay(time);
    return MessageFrames::parsed<TQuoteZipHQV3>(
        QuoteReplyFrames::fieldPush(second / 3600, second / 60 % 60, second % 60, items));
}

// A deal pushed: volume and last price of the product.
std::shared_ptr<TQuoteZipHQV3> deal(int64_t time, int64_t volume, int32_t price, int32_t code = kCode) {
    return push(time, {{code, QuoteFieldId::kVolume, static_cast<int32_t>(volume)}, {code, QuoteFieldId::kLast, price}});
}

// The scale as the window's ticks give it, worked out afresh.
TickChartData::Scale expectedScale(const TickChartData& data) {
    TickChartData::Scale scale;
    if (data.windowCount() == 0) return scale;
    const auto& t = data.ticks();
    scale.minPrice = scale.maxPrice = t[static_cast<std::size_t>(data.first())].newPrice;
    for (int32_t i = data.first(); i < data.end(); ++i) {
        scale.minPrice = std::min(scale.minPrice, t[static_cast<std::size_t>(i)].newPrice);
        scale.maxPrice = std::max(scale.maxPrice, t[static_cast<std::size_t>(i)].newPrice);
        if (i > data.first()) {
            scale.maxVolumeDif = std::max(scale.maxVolumeDif,
                                          2 * (t[static_cast<std::size_t>(i)].acceptVol - t[static_cast<std::size_t>(i - 1)].acceptVol));
        }
    }
    scale.basePrice = scale.minPrice + (scale.maxPrice - scale.minPrice) / 2;
    return scale;
}

// ---- the day's deals --------------------------------------------------------------------------

TEST(TickChartData, TheDaysAnswerFillsTheBufferAndShowsTheNewest190) {
    struct Case {
        int records;  // in the answer, the reference record included
        int32_t offset;
        bool taken;
        int32_t count, first, end;
    } cases[] = {
        {501, 0, true, 500, 310, 500},
        {100, 0, true, 99, 0, 99},
        {191, 0, true, 190, 0, 190},
        {1, 0, true, 0, 0, 0},  // the reference record alone: a day without deals yet
        {0, 0, false, 0, 0, 0},
        {40, 7, true, 40, 0, 40},  // an answer from item 7 on holds deals only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.records << " records from " << c.offset);
        std::vector<_tAcceptDailyHQ> answer = dayAnswer(std::max(c.records - 1, 0));
        answer.resize(static_cast<std::size_t>(c.records));
        if (c.offset != 0) {  // deals only: the reference record is item 0
            answer = dayAnswer(c.records);
            answer.erase(answer.begin());
        }
        Chart data;
        EXPECT_EQ(data.loadHistory(answer, c.offset), c.taken);
        EXPECT_EQ(data.count(), c.count);
        EXPECT_EQ(data.first(), c.first);
        EXPECT_EQ(data.end(), c.end);
        if (c.count > 0) {
            EXPECT_EQ(data.ticks().back(), answer.back());
            EXPECT_EQ(data.ticks().front(), answer[c.offset == 0 ? 1 : 0]);
        }
        EXPECT_EQ(data.scale(), expectedScale(data));
    }
}

TEST(TickChartData, AnEmptyAnswerLeavesTheDayAsItWasAndClearEmptiesIt) {
    Chart data = loaded(300);
    const std::vector<_tAcceptDailyHQ> before = data.ticks();
    EXPECT_FALSE(data.loadHistory({}, 0));
    EXPECT_EQ(data.ticks(), before);
    EXPECT_EQ(data.end(), 300);

    data.clear();  // another product
    EXPECT_TRUE(data.empty());
    EXPECT_EQ(data.first(), 0);
    EXPECT_EQ(data.end(), 0);
    EXPECT_EQ(data.scale(), TickChartData::Scale{});
    EXPECT_FALSE(data.hasQuote());
    // Nothing of the old product's day is extended.
    EXPECT_FALSE(data.applyPush(*deal(at(9, 30, 0), 99999, 70100), kCode));
    EXPECT_TRUE(data.empty());
}

// The day's answer of a server that re-sends records: the chart holds the clean answer's
// deals, its window and its scale; no reference record is drawn as a deal and no re-sent
// deal widens the price range.
class ResentTickAnswerTest : public ::testing::TestWithParam<HistoryFault> {};

TEST_P(ResentTickAnswerTest, TheChartDrawsTheCleanAnswersDealsOnTheCleanScale) {
    const std::vector<_tAcceptDailyHQ> answer = dayAnswer(300);
    Chart clean;
    ASSERT_TRUE(clean.loadHistory(answer, 0));
    ASSERT_EQ(clean.ticks(), std::vector<_tAcceptDailyHQ>(answer.begin() + 1, answer.end()));

    Chart spoilt;
    ASSERT_TRUE(spoilt.loadHistory(HistoryFaults::deals(GetParam(), answer, {0, answer.size()}), 0));
    EXPECT_EQ(spoilt.ticks(), clean.ticks());
    EXPECT_EQ(spoilt.first(), clean.first());
    EXPECT_EQ(spoilt.end(), clean.end());
    EXPECT_EQ(spoilt.scale(), clean.scale());
}

INSTANTIATE_TEST_SUITE_P(TickChartData, ResentTickAnswerTest, ::testing::ValuesIn(HistoryFaults::dealFaults()),
                         [](const auto& info) { return std::string(HistoryFaults::caseName(info.param)); });

TEST(TickChartData, ADayWithoutDealsYetTakesItsFirstDealFromAPush) {
    Chart data;
    ASSERT_TRUE(data.loadHistory(dayAnswer(0, at(21, 0, 0)), 0));
    EXPECT_TRUE(data.dayLoaded());
    EXPECT_TRUE(data.empty());
    _tCurrentHQ quote;
    quote.CodeIndex = kCode;
    quote.UpdateTime = at(21, 0, 0);
    data.noteSnapshot(quote);
    ASSERT_TRUE(data.applyPush(*deal(at(21, 0, 2), 6, 70010), kCode));
    ASSERT_EQ(data.count(), 1);
    EXPECT_EQ(data.ticks()[0].acceptVol, 6);
    EXPECT_EQ(data.ticks()[0].newPrice, 70010);
    EXPECT_EQ(data.end(), 1);
}

// ---- a new trading day and a reload -----------------------------------------------------------

// 2026-12-10 is a Thursday; its night session opens Friday's trading day.
const std::vector<std::pair<std::string, std::string>> kNight{{"21:00", "23:00"}, {"09:00", "10:15"},
                                                              {"10:30", "11:30"}, {"13:30", "15:00"}};

TEST(TickChartData, ANewTradingDayMakesNoDealAgainstTheDayBeforeAndTakesItsOwn) {
    Chart data;
    data.clear(SessionLayout(kNight));
    _tCurrentHQ quote;
    quote.CodeIndex = kCode;
    quote.UpdateTime = at(15, 0, 0);
    data.noteSnapshot(quote);
    ASSERT_TRUE(data.loadHistory(dayAnswer(300, at(13, 30, 0)), 0));
    const int64_t dayTotal = data.ticks().back().acceptVol;
    ASSERT_GT(dayTotal, 100);

    // 21:00: the night opens Friday's trading day with smaller totals than Thursday's.
    ASSERT_FALSE(data.applyPush(*deal(at(20, 59, 59), dayTotal, 70000), kCode));
    EXPECT_FALSE(data.lastBeganTradingDay());
    data.startTradingDay();
    EXPECT_TRUE(data.empty());
    EXPECT_FALSE(data.applyPush(*deal(at(21, 0, 1), 40, 70100), kCode));
    EXPECT_TRUE(data.lastBeganTradingDay());
    EXPECT_FALSE(data.applyPush(*deal(at(21, 0, 3), 45, 70110), kCode));
    EXPECT_FALSE(data.applyPush(*deal(at(21, 0, 4), 45, 70120), kCode));  // no volume, no deal
    EXPECT_TRUE(data.empty()) << "deals wait for the new day's answer";

    // The answer holds the opening deal of 21:00:00 (30 lots); the waiting deals follow it.
    std::vector<_tAcceptDailyHQ> night = dayAnswer(0, at(21, 0, 0));
    night.push_back({at(21, 0, 0), 30, 6000, 70090, 0, 1, 1, 3, 4});
    ASSERT_TRUE(data.loadHistory(night, 0));
    ASSERT_EQ(data.count(), 3);
    EXPECT_EQ(data.ticks()[1].acceptVol, 40);
    EXPECT_EQ(data.ticks()[2].acceptVol, 45);
    EXPECT_EQ(data.tickVolume(1), 10);
    EXPECT_FALSE(data.awaitingDay());
    // From now on pushes add to the new day directly.
    ASSERT_TRUE(data.applyPush(*deal(at(21, 0, 9), 52, 70130), kCode));
    EXPECT_EQ(data.tickVolume(3), 7);
}

TEST(TickChartData, AReloadKeepsTheDayShownAndTurnsNoOutageIntoOneDeal) {
    Chart data = loaded(100);
    const std::vector<_tAcceptDailyHQ> before = data.ticks();
    const int64_t volume = before.back().acceptVol;
    data.awaitReload();
    // The first push after the outage carries all the volume traded meanwhile.
    EXPECT_FALSE(data.applyPush(*deal(at(9, 10, 0), volume + 500, 70300), kCode));
    EXPECT_EQ(data.ticks(), before);
    // The day asked again holds the outage's deals, the push's state among them.
    std::vector<_tAcceptDailyHQ> again = dayAnswer(100);
    for (int i = 1; i <= 50; ++i) again.push_back({at(9, 5, 0) + i * 5, volume + 10 * i, 5100, 70200 + i, 0, 1, 1, 2, 3});
    ASSERT_TRUE(data.loadHistory(again, 0));
    EXPECT_EQ(data.count(), 150) << "the held deal adds no volume over the answer";
    for (int32_t i = 1; i < data.count(); ++i) EXPECT_LE(data.tickVolume(i), 10) << i;
}

// ---- deals made from pushes -----------------------------------------------------------------

TEST(TickChartData, APushThatAddsVolumeIsADealAndOnlyThen) {
    const int64_t newest = at(9, 0, 0) + 2 * 49;  // the 50th deal
    struct Case {
        const char* name;
        std::vector<TSingleHQV3> items;
        int64_t time;
        bool appended;
    } cases[] = {
        {"bid only, a second later", {{kCode, kBid1, 69990}}, newest + 1, false},
        {"volume and price, a second later", {{kCode, QuoteFieldId::kVolume, 500}, {kCode, QuoteFieldId::kLast, 70033}}, newest + 1, true},
        {"more volume in the newest deal's second", {{kCode, QuoteFieldId::kVolume, 500}}, newest, true},
        {"no more volume, a second later", {{kCode, QuoteFieldId::kVolume, 0}, {kCode, QuoteFieldId::kLast, 70033}}, newest + 1, false},
        {"more volume, a second before the newest deal", {{kCode, QuoteFieldId::kVolume, 500}}, newest - 1, true},
        {"another product's volume", {{kCode + 1, QuoteFieldId::kVolume, 500}}, newest + 1, false},
        {"ids outside the quote record", {{kCode, 34, 500}, {kCode, 70, 500}}, newest + 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chart data = loaded(50);
        const std::vector<_tAcceptDailyHQ> before = data.ticks();
        const _tCurrentHQ quoteBefore = data.quote();
        EXPECT_EQ(data.applyPush(*push(c.time, c.items), kCode), c.appended);
        if (!c.appended) {
            EXPECT_EQ(data.ticks(), before);
            EXPECT_EQ(data.end(), 50);
        } else {
            ASSERT_EQ(data.count(), 51);
            EXPECT_EQ(data.ticks().back().acceptVol, 500);
            EXPECT_EQ(data.ticks().back().time, std::max(c.time, newest)) << "a deal never goes back in time";
        }
        if (std::string(c.name) == "ids outside the quote record") {
            _tCurrentHQ expected = quoteBefore;
            expected.UpdateTime = data.quote().UpdateTime;
            EXPECT_EQ(data.quote(), expected);
        }
    }
}

TEST(TickChartData, APushedDealIsTheQuoteAsTheSnapshotAndThePushesLeftIt) {
    Chart data = loaded(50);
    const _tAcceptDailyHQ newest = data.ticks().back();
    // The snapshot's book and open interest; the push brings volume and price only.
    _tCurrentHQ quote = data.quote();
    quote.UpdateTime = newest.time;
    quote.Accept_Vol = newest.acceptVol;
    quote.Hold_Vol = 6000;
    quote.Account_Price = 70010;
    quote.bspv[1] = {70038, 7, 70041, 9};
    data.noteSnapshot(quote);
    ASSERT_TRUE(data.applyPush(*deal(newest.time + 3, newest.acceptVol + 4, 70040), kCode));
    const _tAcceptDailyHQ made = data.ticks().back();
    EXPECT_EQ(made, (_tAcceptDailyHQ{newest.time + 3, newest.acceptVol + 4, 6000, 70040, -30, 2, 1, 7, 9}));
    EXPECT_EQ(data.tickVolume(data.count() - 1), 4);

    // A push of the book and open interest makes no deal; the next deal carries them.
    ASSERT_FALSE(data.applyPush(*push(newest.time + 4, {{kCode, kBid1, 70035},
                                                         {kCode, kAsk1, 70042},
                                                         {kCode, QuoteFieldId::kSettlement, 70010},
                                                         {kCode, QuoteFieldId::kOpenInterest, 6100}}),
                                kCode));
    ASSERT_TRUE(data.applyPush(*push(newest.time + 5, {{kCode, QuoteFieldId::kVolume, static_cast<int32_t>(newest.acceptVol + 9)}}), kCode));
    const _tAcceptDailyHQ next = data.ticks().back();
    EXPECT_EQ(next.newPrice, 70040) << "a deal at an unchanged price: the quote's last price";
    EXPECT_EQ(next.HoldVol, 6100);
    EXPECT_EQ(next.buyPriceDif, 5);
    EXPECT_EQ(next.sellPriceDif, 2);
    EXPECT_EQ(next.avPriceDif, -30);
}

TEST(TickChartData, PushedVolumesAreTakenUnsigned) {
    Chart data = loaded(50);
    const int64_t newest = data.ticks().back().time;
    // 0xFFFFFFF0 lots: a volume beyond 2^31 on the wire, not a negative one.
    ASSERT_TRUE(data.applyPush(*push(newest + 1, {{kCode, QuoteFieldId::kVolume, static_cast<int32_t>(0xFFFFFFF0u)}}), kCode));
    EXPECT_EQ(data.ticks().back().acceptVol, 4294967280LL);
    // A pushed price keeps its sign.
    ASSERT_TRUE(data.applyPush(*push(newest + 2, {{kCode, QuoteFieldId::kVolume, static_cast<int32_t>(0xFFFFFFF8u)},
                                                   {kCode, QuoteFieldId::kLast, -5}}), kCode));
    EXPECT_EQ(data.ticks().back().newPrice, -5);
}

TEST(TickChartData, APushAfterMidnightAppendsOnTheNextDay) {
    Chart data;
    _tCurrentHQ quote;
    quote.CodeIndex = kCode;
    quote.UpdateTime = at(23, 59, 50, 9);
    data.noteSnapshot(quote);
    ASSERT_TRUE(data.loadHistory(dayAnswer(4, at(23, 59, 50, 9)), 0));
    const int64_t volume = data.ticks().back().acceptVol;
    ASSERT_TRUE(data.applyPush(*deal(at(0, 0, 3, 10), volume + 2, 70001), kCode));
    EXPECT_EQ(data.ticks().back().time, at(0, 0, 3, 10));
    ASSERT_TRUE(data.applyPush(*deal(at(0, 0, 9, 10), volume + 5, 70002), kCode));
    EXPECT_EQ(data.ticks().back().time, at(0, 0, 9, 10));
    EXPECT_EQ(data.count(), 6);
}

TEST(TickChartData, DealsPushedBeforeTheDaysAnswerWaitForItAndJoinBehind) {
    Chart data;
    _tCurrentHQ quote;
    quote.CodeIndex = kCode;
    quote.UpdateTime = at(9, 0, 0);
    data.noteSnapshot(quote);
    data.awaitReload();  // the day was asked
    EXPECT_FALSE(data.applyPush(*deal(at(9, 5, 0), 9999, 70100), kCode));
    EXPECT_TRUE(data.empty());
    ASSERT_TRUE(data.loadHistory(dayAnswer(10), 0));  // the day up to 09:00:18
    ASSERT_EQ(data.count(), 11) << "the pushed deal follows the answer";
    EXPECT_EQ(data.ticks().back().acceptVol, 9999);
    EXPECT_EQ(data.ticks().back().newPrice, 70100);
    // A push of the bid only makes no deal.
    EXPECT_FALSE(data.applyPush(*push(at(9, 5, 1), {{kCode, kBid1, 70090}}), kCode));
    EXPECT_EQ(data.count(), 11);
}

TEST(TickChartData, AQuoteWithoutATimeLeavesPushesDatedByTheNewestDeal) {
    Chart data;
    _tCurrentHQ quote;
    quote.CodeIndex = kCode;
    quote.Fore_Close_Price = 69900;  // no UpdateTime
    data.noteSnapshot(quote);
    ASSERT_TRUE(data.loadHistory(dayAnswer(10), 0));
    const _tAcceptDailyHQ newest = data.ticks().back();
    ASSERT_TRUE(data.applyPush(*deal(newest.time + 2, newest.acceptVol + 1, 70003), kCode));
    EXPECT_EQ(data.ticks().back().time, newest.time + 2);
    EXPECT_EQ(data.previousClose(), 69900);
}

// ---- the window and the scale ---------------------------------------------------------------

TEST(TickChartData, TheWindowFollowsNewDealsOnlyWhileItShowsTheNewest) {
    struct Case {
        const char* name;
        std::vector<int> steps;  // +1/-1 zoom, +2/-2 pan right/left
        bool follows;
    } cases[] = {
        {"as loaded", {}, true},
        {"zoomed in", {1, 1}, true},
        {"zoomed out", {-1}, true},
        {"panned left", {-2}, false},
        {"panned left and zoomed", {-2, 1}, false},
        {"panned left and back", {-2, 2}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chart data = loaded(500);
        for (int step : c.steps) {
            const bool moved = std::abs(step) == 1 ? data.zoom(step) : data.pan(step / 2);
            EXPECT_TRUE(moved);
            EXPECT_EQ(data.scale(), expectedScale(data));  // recomputed after every step
        }
        const int32_t first = data.first(), end = data.end(), width = data.windowCount();
        int64_t volume = data.ticks().back().acceptVol;
        for (int n = 1; n <= 20; ++n) {
            ASSERT_TRUE(data.applyPush(*deal(at(9, 20, 0) + n, volume += 3, 70000 + 50 * (n % 2)), kCode));
            EXPECT_EQ(data.scale(), expectedScale(data));
        }
        EXPECT_EQ(data.count(), 520);
        if (c.follows) {
            EXPECT_EQ(data.end(), 520);
            EXPECT_EQ(data.windowCount(), width);
        } else {
            EXPECT_EQ(data.first(), first);
            EXPECT_EQ(data.end(), end);
        }
    }
}

TEST(TickChartData, ZoomAndPanStayInsideTheDay) {
    Chart data = loaded(500);
    EXPECT_FALSE(data.pan(1));  // at the newest deal already
    ASSERT_TRUE(data.pan(-1));
    ASSERT_TRUE(data.pan(1));
    EXPECT_EQ(data.first(), 310);
    EXPECT_EQ(data.end(), 500);

    // Steps of four from 190: 14 still narrows to 10, which stays.
    while (data.zoom(1)) {
    }
    EXPECT_EQ(data.windowCount(), 10);
    EXPECT_EQ(data.end(), 500);
    // From 13 ticks a step narrows to 9; 12 ticks or fewer stay.
    TickChartData narrow = loaded(13);
    EXPECT_EQ(narrow.windowCount(), 13);
    ASSERT_TRUE(narrow.zoom(1));
    EXPECT_EQ(narrow.first(), 4);
    EXPECT_EQ(narrow.windowCount(), 9);
    EXPECT_FALSE(narrow.zoom(1));
    TickChartData twelve = loaded(12);
    EXPECT_FALSE(twelve.zoom(1));
    EXPECT_EQ(twelve.windowCount(), 12);

    // Widening from a window that starts at tick 2 starts it at 0.
    ASSERT_TRUE(narrow.pan(-1));
    ASSERT_TRUE(narrow.pan(-1));
    ASSERT_EQ(narrow.first(), 2);
    ASSERT_TRUE(narrow.zoom(-1));
    EXPECT_EQ(narrow.first(), 0);
    EXPECT_FALSE(narrow.zoom(-1));
    EXPECT_FALSE(narrow.pan(-1));
    EXPECT_FALSE(narrow.zoom(0));
}

TEST(TickChartData, TheScaleCoversTheWindowOnly) {
    Chart data;
    // Equal prices: min, max and middle are that price.
    std::vector<_tAcceptDailyHQ> flat{{at(8, 59, 0), 0, 0, 1, 0, 0, 0, 0, 0}};
    // Ten lots a deal, but 500 at deal 4.
    int64_t volume = 0;
    for (int i = 0; i < 30; ++i) flat.push_back({at(9, 0, i), volume += (i == 4 ? 500 : 10), 0, 4321, 0, 0, 0, 0, 0});
    ASSERT_TRUE(data.loadHistory(flat, 0));
    EXPECT_EQ(data.scale().minPrice, 4321);
    EXPECT_EQ(data.scale().maxPrice, 4321);
    EXPECT_EQ(data.scale().basePrice, 4321);
    EXPECT_EQ(data.scale().maxVolumeDif, 1000);
    EXPECT_EQ(data.tickVolume(0), 0);
    EXPECT_EQ(data.tickVolume(4), 500);
    // With deal 4 first in the window its volume has no part: its predecessor is outside.
    ASSERT_TRUE(data.zoom(1));
    ASSERT_EQ(data.first(), 4);
    EXPECT_EQ(data.scale().maxVolumeDif, 20);
}

}  // namespace
}  // namespace nuvela
