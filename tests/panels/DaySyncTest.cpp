// A terminal kept open: every page of a night-session future (the time-sharing page with
// its intraday chart and detail panel, the tick page, the per-price volume, the
// statistics, and where a test says so the K-line page) against the fake futures server
// over loopback, through the 15:00 close and the 21:00 night open of the next trading day,
// a Friday night into Monday morning, an outage with trading during it, a refused day
// answer, a server that sends every record of a page three times, answers that race the
// next push, a server that answers the new day with the day before, and a stock's morning
// open on the fake stock server.
#include "DetailQuoteFixture.h"

#include "charts/APKLineView.h"
#include "charts/APLightningView.h"
#include "charts/KLineView.h"
#include "charts/TLineSecView.h"
#include "charts/TLineView.h"
#include "marketday/WireClock.h"
#include "foundation/APKLineEx.h"
#include "foundation/catalogue/APData.h"
#include "foundation/catalogue/Period.h"
#include "panels/SellBuyPriceView.h"
#include "panels/TransactionStatisticsView.h"
#include "quote/messages/QuoteFieldId.h"
#include "quote/session/NetClient.h"
#include "support/FrameReader.h"
#include "support/protocol/HistoryRange.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace nuvela::panelstest {
namespace {

constexpr int32_t kNightCopper = 21;
constexpr int32_t kOneMinutePeriod = 11;
constexpr int64_t kClose = 70000;  // Wednesday's close: Thursday's previous close

// Wire time of 2026-12-`day` (the 10th is a Thursday, the 11th a Friday, the 14th a Monday).
int64_t at(int day, int hour, int minute, int second = 0) {
    return WireClock::startOfDay(WireClock::dayOfDate(2026, 12, day)) + hour * 3600 + minute * 60 + second;
}

using Windows = std::vector<std::pair<std::string, std::string>>;
const Windows kNightWindows{{"21:00", "23:00"}, {"09:00", "10:15"}, {"10:30", "11:30"}, {"13:30", "15:00"}};
const Windows kDayWindows{{"09:30", "11:30"}, {"13:00", "15:00"}};

ProductPtr nightProduct(const Windows& windows = kNightWindows) {
    auto container = std::make_shared<Period>();
    for (const auto& [start, stop] : windows) {
        auto window = std::make_shared<Period>();
        window->setStart(start);
        window->setStop(stop);
        container->array().push_back(window);
    }
    auto product = std::make_shared<ProductCodeV3>();
    product->setCodeIndex(kNightCopper);
    product->setName("沪铜夜盘");
    product->setAlias("CU2612");
    product->setDot(0);
    product->setValid(true);
    product->setProductCodeType(ProductCodeV3::kFutures);
    product->setPeriod(container);
    return product;
}

_tAcceptDailyHQ dealAt(int64_t time, int64_t volume, int64_t price, int64_t hold) {
    return {time, volume, hold, price, 0, 1, 0, 2, 3};
}

// A trading day as the server keeps it: its deals (the reference record first), its
// minutes (the previous close first) and its one-minute bars, grown deal by deal.
struct ServedDay {
    int64_t previousClose;
    std::vector<_tAcceptDailyHQ> deals;
    std::vector<_tAcceptMinHQ> minutes;
    std::vector<_tKLine> bars;

    ServedDay(int64_t close, int64_t referenceTime, int64_t hold) : previousClose(close) {
        deals.push_back({referenceTime, 0, hold, close, 0, 0, 0, 0, 0});
        _tAcceptMinHQ reference;
        reference.time = referenceTime;
        reference.newPrice = close;
        minutes.push_back(reference);
    }
    // A deal of `lots` at `time`; its minute record is the state after it.
    void trade(int64_t time, int64_t lots, int64_t price) {
        const _tAcceptDailyHQ& last = deals.back();
        deals.push_back(dealAt(time, last.acceptVol + lots, price, last.HoldVol + 1));
        _tAcceptMinHQ minute;
        minute.time = time - time % 60;
        minute.acceptVol = deals.back().acceptVol;
        minute.holdVol = deals.back().HoldVol;
        minute.newPrice = price;
        if (minutes.size() > 1 && minutes.back().time == minute.time) {
            minutes.back() = minute;
        } else {
            minutes.push_back(minute);
        }
        if (bars.empty() || bars.back().time != minute.time) {
            bars.push_back({minute.time, price, price, price, price, 0, 0, 0, price, 0});
        }
        _tKLine& bar = bars.back();
        bar.highPrice = std::max(bar.highPrice, price);
        bar.lowPrice = std::min(bar.lowPrice, price);
        bar.closePrice = price;
        bar.acceptVol += lots;
        bar.holdVol = deals.back().HoldVol;
    }
    int64_t volume() const { return deals.back().acceptVol; }
    _tCurrentHQ quote(int64_t updateTime) const {
        _tCurrentHQ q;
        q.CodeIndex = kNightCopper;
        q.UpdateTime = updateTime;
        q.Fore_Close_Price = previousClose;
        q.Open_Price = deals.size() > 1 ? deals[1].newPrice : previousClose;
        q.Last_Price = deals.back().newPrice;
        q.Accept_Vol = volume();
        q.Hold_Vol = deals.back().HoldVol;
        q.LastCloseHold = deals.front().HoldVol;
        q.bspv[1] = {q.Last_Price - 1, 3, q.Last_Price + 1, 4};
        return q;
    }
};

// Every page of the test that is shown is "on screen": the front hands each quote event to
// all of them, and a restored connection too, as the view manager does for the page it
// shows. A hidden page gets nothing, as in the main window.
class AllPages : public ViewDispatchTarget, public Vesk3EventListener {
public:
    Vesk3EventListener* currentViewListener() override { return this; }
    void onEvent(std::shared_ptr<Vesk3Event> event) override {
        for (QWidget* page : pages) {
            if (page->isVisible()) dynamic_cast<Vesk3EventListener*>(page)->onEvent(event);
        }
    }
    void quoteConnectionRestored(int32_t productType) override {
        for (QWidget* page : pages) {
            if (page->isVisible()) dynamic_cast<DaySync*>(page)->resyncAfterReconnect(productType);
        }
    }
    std::vector<QWidget*> pages;
};

class DaySyncTest : public DetailQuoteFixture {
protected:
    void SetUp() override {
        DetailQuoteFixture::SetUp();
        connectClients();
        product = nightProduct();
        const auto withPanel = [](ChartPagePartFactory chart) {
            return ChartPageParts{std::move(chart), [](QWidget* p) -> ChartPagePart { return new DetailQuoteView(p); }};
        };
        acm = std::make_unique<APACMView>(QRect(0, 0, 1000, 700), nullptr,
                                          withPanel([](QWidget* p) -> ChartPagePart { return new TLineView(p); }));
        tick = std::make_unique<APLightningView>(QRect(0, 0, 1000, 700), nullptr,
                                                 withPanel([](QWidget* p) -> ChartPagePart { return new TLineSecView(p); }));
        sellBuy = std::make_unique<SellBuyPriceView>(QRect(0, 0, 1000, 700));
        statistics = std::make_unique<TransactionStatisticsView>(QRect(0, 0, 1000, 700));
        all.pages = {acm.get(), tick.get(), sellBuy.get(), statistics.get()};
        NetClient::getInstance().setViewDispatchTarget(&all);
    }
    void TearDown() override {
        NetClient::getInstance().setViewDispatchTarget(nullptr);
        kline.reset();
        acm.reset();
        tick.reset();
        sellBuy.reset();
        statistics.reset();
        DetailQuoteFixture::TearDown();
    }

    // The server's day: its quote, deals, minutes and one-minute bars (after `earlierBars`).
    void serve(const ServedDay& day, int64_t quoteTime, const std::vector<_tKLine>& earlierBars = {}) {
        futuresMarket->setQuote(day.quote(quoteTime));
        futuresMarket->setHistory(kNightCopper, 0, day.deals);
        futuresMarket->setHistory(kNightCopper, 1, day.minutes);
        std::vector<_tKLine> bars = earlierBars;
        bars.insert(bars.end(), day.bars.begin(), day.bars.end());
        futuresMarket->setHistory(kNightCopper, 2, bars);
    }
    // The K-line page on one-minute bars, beside the other pages.
    void openKLine() {
        kline = std::make_unique<APKLineView>(
            QRect(0, 0, 1000, 700), nullptr,
            ChartPageParts{[](QWidget* p) -> ChartPagePart { return new KLineView(p); },
                           [](QWidget* p) -> ChartPagePart { return new DetailQuoteView(p); }});
        all.pages.push_back(kline.get());
        APData::getInstance().setCurrentSelectProductCode(product);
        APKLineEx& catalogue = APKLineEx::getInstance();
        catalogue.setCurrentSelectPeriod(catalogue.findAPKLineByKLinePeriodType(kOneMinutePeriod));
        catalogue.setCurrentSelectKLineType(2);
        kline->show();
        kline->actionPerformed(kActionKLinePeriod, &catalogue, product);
    }
    KLineView& bars() const { return *static_cast<KLineView*>(kline->chart()); }
    DetailQuoteViewController& klinePanel() const { return static_cast<DetailQuoteView*>(kline->column())->controller(); }
    // The chart's newest bar once it holds `count` bars and the product's quote.
    bool klineShows(std::size_t count) {
        return test::waitUntil(
            [&] { return !bars().data().busy() && bars().data().bars().size() == count && bars().data().lastQuote().UpdateTime > 0; },
            8000);
    }
    void openPages() {
        APData::getInstance().setCurrentSelectProductCode(product);
        for (QWidget* page : std::initializer_list<QWidget*>{acm.get(), tick.get(), sellBuy.get(), statistics.get()}) {
            page->show();
            dynamic_cast<MainWindowActionDelegate*>(page)->actionPerformed(kActionProductSelected, std::monostate{},
                                                                            product);
        }
        // Pushes reach the pages once the connection follows the product.
        const int connection = lastLogonConnection(*futuresDesk);
        ASSERT_TRUE(
            test::waitUntil([&] { return futuresMarket->subscriptions(connection).count(kNightCopper) > 0; }, 8000));
    }
    // A push of one deal: the day's new volume, last price and open interest.
    void pushDeal(int64_t time, const ServedDay& day) {
        pushFields(time, {TSingleHQV3(kNightCopper, QuoteFieldId::kVolume, static_cast<int32_t>(day.volume())),
                          TSingleHQV3(kNightCopper, QuoteFieldId::kLast, static_cast<int32_t>(day.deals.back().newPrice)),
                          TSingleHQV3(kNightCopper, QuoteFieldId::kOpenInterest, static_cast<int32_t>(day.deals.back().HoldVol))});
    }
    void pushFields(int64_t time, const std::vector<TSingleHQV3>& fields) {
        const int32_t second = WireClock::secondOfDay(time);
        futuresMarket->pushChanges(second / 3600, second / 60 % 60, second % 60, fields);
    }

    DetailQuoteViewController& acmPanel() const { return static_cast<DetailQuoteView*>(acm->column())->controller(); }
    DetailQuoteViewController& tickPanel() const { return static_cast<DetailQuoteView*>(tick->column())->controller(); }
    TLineView& intraday() const { return *static_cast<TLineView*>(acm->chart()); }
    TLineSecView& tickChart() const { return *static_cast<TLineSecView*>(tick->chart()); }

    // The cumulative volumes of each page's deals, as the page holds them.
    template <class Deals>
    static std::vector<int64_t> volumesOf(const Deals& deals) {
        std::vector<int64_t> volumes;
        for (const _tAcceptDailyHQ& deal : deals) volumes.push_back(deal.acceptVol);
        return volumes;
    }
    // Waits until every page holds exactly the day's deals plus `pushed` (cumulative volumes).
    bool allPagesHold(const ServedDay& day, const std::vector<int64_t>& pushed = {}) {
        std::vector<int64_t> expected = volumesOf(std::vector<_tAcceptDailyHQ>(day.deals.begin() + 1, day.deals.end()));
        expected.insert(expected.end(), pushed.begin(), pushed.end());
        return test::waitUntil(
            [&] {
                return volumesOf(acmPanel().dayTicks().ticks()) == expected &&
                       volumesOf(tickPanel().dayTicks().ticks()) == expected &&
                       volumesOf(tickChart().data().ticks()) == expected &&
                       volumesOf(sellBuy->dayTicks().day().ticks()) == expected &&
                       volumesOf(statistics->dayTicks().day().ticks()) == expected &&
                       // the day loads have ended: nothing more of the day is asked
                       sellBuy->dayTicks().state() == DayTickLoad::State::Complete &&
                       statistics->dayTicks().state() == DayTickLoad::State::Complete;
            },
            8000);
    }
    // Thursday's day served after its close, every page open on it and quoted.
    void openPagesQuotedOn(const ServedDay& day) {
        serve(day, at(10, 15, 0, 30));
        openPages();
        ASSERT_TRUE(allPagesHold(day)) << describe();
        ASSERT_TRUE(test::waitUntil([&] { return allPagesQuoted(); }, 5000));
    }
    // Friday's night after `day`, opened at 21:00 by a deal of 30 lots.
    static ServedDay nightOpeningAfter(const ServedDay& day) {
        ServedDay night(day.deals.back().newPrice, at(10, 20, 59), 5100);
        night.trade(at(10, 21, 0), 30, kClose + 60);
        return night;
    }
    void raceTheNewDaysAnswer(bool answerFirst);
    // When the night's second deal is pushed: after Thursday's answers reached the pages,
    // before them, or not at all.
    enum class NextPush { AfterTheAnswers, BeforeTheAnswers, None };
    void answerTheNightWithThursday(NextPush next);
    bool allPagesQuoted() const {
        return acm->tradingDay().hasQuote() && tick->tradingDay().hasQuote() && acmPanel().hasQuote() &&
               tickPanel().hasQuote() && sellBuy->hasQuote() && statistics->hasQuote();
    }
    std::string describe() {
        std::string out;
        const auto list = [&](const char* name, const auto& deals) {
            out += std::string(name) + ":";
            for (int64_t v : volumesOf(deals)) out += " " + std::to_string(v);
            out += "\n";
        };
        list("acm panel", acmPanel().dayTicks().ticks());
        list("tick panel", tickPanel().dayTicks().ticks());
        list("tick chart", tickChart().data().ticks());
        list("per-price", sellBuy->dayTicks().day().ticks());
        list("statistics", statistics->dayTicks().day().ticks());
        return out;
    }
    int64_t sellBuyVolume() const {
        int64_t sum = 0;
        for (const SellBuyPriceStruct& row : sellBuy->rows()) sum += row.transactionNumber;
        return sum;
    }
    int64_t statisticsVolume() const {
        int64_t sum = 0;
        for (const TransactionStatisticsStruct& row : statistics->rows()) sum += row.transactionNumber;
        return sum;
    }
    // The intraday chart holds the day's minutes (`minutes` of them, when given) up to its newest volume.
    bool intradayShows(const ServedDay& day, std::optional<int32_t> minutes = std::nullopt) {
        return test::waitUntil(
            [&] {
                const IntradayMinutes& m = intraday().minutes();
                return !intraday().awaitingHistory() && m.basePrice() == day.previousClose &&
                       (!minutes || m.count() == *minutes) &&
                       !m.empty() && m.minutes().back().acceptVol == day.volume();
            },
            8000);
    }

    ProductPtr product;
    AllPages all;
    std::unique_ptr<APKLineView> kline;
    std::unique_ptr<APACMView> acm;
    std::unique_ptr<APLightningView> tick;
    std::unique_ptr<SellBuyPriceView> sellBuy;
    std::unique_ptr<TransactionStatisticsView> statistics;

public:
    ~DaySyncTest() override = default;
};

// Thursday's day session: ten deals from 14:50, the last one at 14:59:00.
ServedDay thursday() {
    ServedDay day(kClose, at(10, 8, 59), 5000);
    for (int n = 0; n < 10; ++n) day.trade(at(10, 14, 50) + 54 * n, 10 + n, kClose + 40 + n);
    return day;
}

// ---- the 21:00 open of the next trading day ------------------------------------------------------

TEST_F(DaySyncTest, AtTheNightOpenEveryPageStartsTheNewDayAndItsTotalsAfresh) {
    ServedDay day = thursday();
    serve(day, at(10, 14, 59, 30));
    openPages();
    ASSERT_TRUE(allPagesHold(day)) << describe();
    const std::size_t minutesOfDay = static_cast<std::size_t>(intraday().minutes().count());

    // The day's last deal at 15:00:00 is pushed; every page takes it.
    day.trade(at(10, 15, 0), 7, kClose + 55);
    futuresMarket->setQuote(day.quote(at(10, 15, 0)));
    pushDeal(at(10, 15, 0), day);
    ASSERT_TRUE(allPagesHold(day)) << describe();
    const int64_t dayTotal = day.volume();

    // 21:00: Friday's trading day opens with far smaller totals. The server sends the whole
    // quote first; the pages ask for the new day, which holds the opening deal.
    const std::size_t historyAsked = futures.framesWithOpcode(110).size();
    ServedDay night(kClose + 55, at(10, 20, 59), 5100);
    night.trade(at(10, 21, 0), 30, kClose + 60);
    serve(night, at(10, 21, 0));
    futuresMarket->pushQuotes({kNightCopper});
    ASSERT_TRUE(allPagesHold(night)) << describe();
    EXPECT_GT(futures.framesWithOpcode(110).size(), historyAsked) << "the new day was asked for";
    ASSERT_TRUE(intradayShows(night, 1)) << "the new day's minutes, against the day's close";
    EXPECT_LT(static_cast<std::size_t>(intraday().minutes().count()), minutesOfDay);

    // Its pushes are deals of the new day, although its totals lie far below Thursday's.
    night.trade(at(10, 21, 0, 5), 6, kClose + 62);
    futuresMarket->setQuote(night.quote(at(10, 21, 0, 5)));
    pushDeal(at(10, 21, 0, 5), night);
    ASSERT_LT(night.volume(), dayTotal);
    ASSERT_TRUE(allPagesHold(night)) << describe();
    ASSERT_TRUE(intradayShows(night, 1));
    EXPECT_TRUE(test::waitUntil([&] { return sellBuyVolume() == 36 && statisticsVolume() == 6; }, 5000))
        << "per-price counts the opening deal, the statistics take it as their baseline";
    EXPECT_EQ(acmPanel().dayTicks().referenceRecord()->newPrice, kClose + 55);
}

// A deal of the new day that the whole quote does not announce: the first push of the night
// starts it, and its deal waits for the new day's answer instead of being measured against
// Thursday's totals.
TEST_F(DaySyncTest, ANightPushWithoutAWholeQuoteStartsTheNewDayToo) {
    ServedDay day = thursday();
    serve(day, at(10, 15, 0, 30));
    openPages();
    ASSERT_TRUE(allPagesHold(day)) << describe();

    ServedDay night = nightOpeningAfter(day);
    night.trade(at(10, 21, 0, 2), 4, kClose + 61);
    serve(night, at(10, 21, 0, 2));
    pushDeal(at(10, 21, 0, 2), night);
    ASSERT_TRUE(allPagesHold(night)) << describe();
    ASSERT_TRUE(intradayShows(night, 1));
}

// ---- Friday night into Monday ---------------------------------------------------------------------

TEST_F(DaySyncTest, FridayNightAndMondayMorningAreOneTradingDay) {
    // Monday's trading day opened on Friday at 21:00; its night closed at 23:00.
    ServedDay monday(kClose, at(11, 20, 59), 5000);
    for (int n = 0; n < 8; ++n) monday.trade(at(11, 21, 0) + 900 * n, 5 + n, kClose + n);
    monday.trade(at(11, 23, 0), 3, kClose + 9);
    serve(monday, at(11, 23, 0, 5));
    openPages();
    ASSERT_TRUE(allPagesHold(monday)) << describe();
    ASSERT_TRUE(intradayShows(monday, 121)) << "21:00 to 23:00";
    const std::size_t historyAsked = futures.framesWithOpcode(110).size();

    // Monday 09:00: the first push after the weekend carries only its time of day.
    monday.trade(at(14, 9, 0, 4), 8, kClose + 12);
    futuresMarket->setQuote(monday.quote(at(14, 9, 0, 4)));
    pushDeal(at(14, 9, 0, 4), monday);
    ASSERT_TRUE(allPagesHold(monday)) << describe();
    EXPECT_EQ(WireClock::dayOf(acmPanel().dayTicks().ticks().back().time), WireClock::dayOf(at(14, 0, 0)))
        << "dated Monday, not Saturday";
    EXPECT_EQ(tickChart().data().ticks().back().time, at(14, 9, 0, 4));
    ASSERT_TRUE(intradayShows(monday, 122)) << "the night's minutes, then 09:00";
    EXPECT_EQ(intraday().minutes().minutes().back().time, at(14, 9, 0));
    EXPECT_EQ(intraday().minutes().minutes()[120].time, at(11, 23, 0));
    QTest::qWait(200);
    EXPECT_EQ(futures.framesWithOpcode(110).size(), historyAsked) << "no new trading day began";
}

// A product without a night session: Monday's first push (its time of day alone) begins
// Monday's trading day, with the previous close that Monday's answers bring.
TEST_F(DaySyncTest, ADayProductsFirstPushAfterTheWeekendStartsMondayWithItsPreviousClose) {
    product = nightProduct(kDayWindows);
    ServedDay friday(kClose, at(11, 9, 29), 5000);
    for (int n = 0; n < 10; ++n) friday.trade(at(11, 14, 50) + 54 * n, 10 + n, kClose + 40 + n);
    serve(friday, at(11, 15, 0, 5));
    openPages();
    ASSERT_TRUE(allPagesHold(friday)) << describe();

    ServedDay monday(friday.deals.back().newPrice, at(14, 9, 29), 5100);
    monday.trade(at(14, 9, 30), 20, kClose + 30);
    monday.trade(at(14, 9, 30, 3), 5, kClose + 31);
    serve(monday, at(14, 9, 30, 3));
    pushDeal(at(14, 9, 30, 3), monday);
    ASSERT_TRUE(allPagesHold(monday)) << describe();
    ASSERT_TRUE(intradayShows(monday, 1));
    EXPECT_EQ(intraday().minutes().minutes().front().time, at(14, 9, 30));
    EXPECT_EQ(acmPanel().currentQuote()._currentHQ().Fore_Close_Price, monday.previousClose);
    EXPECT_EQ(acm->tradingDay().tradingDay(), WireClock::dayOf(at(14, 0, 0)));
}

// ---- an outage with trading during it -------------------------------------------------------------

TEST_F(DaySyncTest, AfterAnOutageEveryPageAsksItsDayAgainAndTheOutageIsNoOneDeal) {
    ServedDay day = thursday();
    serve(day, at(10, 14, 59, 30));
    openPages();
    ASSERT_TRUE(allPagesHold(day)) << describe();

    // The server goes away; while it is gone, thirty deals trade.
    futures.stopListening();
    futures.closeConnection(lastLogonConnection(*futuresDesk));
    // A page refreshed meanwhile cannot load its day.
    statistics->actionPerformed(kActionRefresh, std::monostate{}, std::monostate{});
    ASSERT_TRUE(test::waitUntil([&] { return statistics->dayTicks().state() == DayTickLoad::State::Failed; }, 8000));
    for (int n = 0; n < 30; ++n) day.trade(at(10, 14, 59, 31) + n, 5, kClose + 50 + n % 4);
    serve(day, at(10, 15, 0));
    const std::size_t logons = futuresDesk->logons().size();
    futures.resumeListening();
    ASSERT_TRUE(futuresDesk->waitForLogons(logons + 1, 10s));

    // Every page holds the day with the outage's deals one by one.
    ASSERT_TRUE(allPagesHold(day)) << describe();
    ASSERT_TRUE(intradayShows(day));
    EXPECT_EQ(intraday().minutes().minutes().back().time, at(10, 15, 0)) << "the outage's minutes are there";
    EXPECT_TRUE(test::waitUntil([&] { return statistics->dayTicks().state() == DayTickLoad::State::Complete; }, 8000));

    // The next deal adds its own five lots only.
    const int connection = lastLogonConnection(*futuresDesk);
    ASSERT_TRUE(test::waitUntil([&] { return futuresMarket->subscriptions(connection).count(kNightCopper) > 0; }, 8000));
    day.trade(at(10, 15, 0, 1), 5, kClose + 51);
    futuresMarket->setQuote(day.quote(at(10, 15, 0, 1)));
    pushDeal(at(10, 15, 0, 1), day);
    ASSERT_TRUE(allPagesHold(day)) << describe();
    const auto& ticks = tickChart().data().ticks();
    for (std::size_t i = 1; i < ticks.size(); ++i) EXPECT_LE(ticks[i].acceptVol - ticks[i - 1].acceptVol, 19) << i;
}

// ---- a refused day answer -------------------------------------------------------------------------

TEST_F(DaySyncTest, ARefusedDayAnswerLoadsNoDayAndAPushMakesNoDealUntilAGoodAnswer) {
    ServedDay day = thursday();
    serve(day, at(10, 14, 59, 30));
    futures.onOpcode(110, [](const InboundFrame& frame, Responder& responder) {
        FrameReader reader(frame);
        const auto code = static_cast<int32_t>(reader.readWord());
        const auto kind = static_cast<int32_t>(reader.readByte());
        if (kind == 0) {
            responder.send(QuoteReplyFrames::historyReply(0, 1, code, 0, std::vector<_tAcceptDailyHQ>()));
        } else {
            responder.send(QuoteReplyFrames::historyReply(kind, 1, code, 0, std::vector<_tAcceptMinHQ>()));
        }
    });
    openPages();
    ASSERT_TRUE(test::waitUntil([&] { return statistics->dayTicks().state() == DayTickLoad::State::Failed; }, 8000));
    ASSERT_TRUE(test::waitUntil([&] { return !tickChart().awaitingHistory() && acmPanel().hasQuote(); }, 8000));
    QTest::qWait(200);
    day.trade(at(10, 15, 0), 7, kClose + 55);
    futuresMarket->setQuote(day.quote(at(10, 15, 0)));
    pushDeal(at(10, 15, 0), day);
    ASSERT_TRUE(test::waitUntil([&] { return acmPanel().currentQuote()._currentHQ().Accept_Vol == day.volume(); }, 5000));
    QTest::qWait(200);
    EXPECT_TRUE(acmPanel().dayTicks().ticks().empty()) << "no deal carrying the whole day's volume";
    EXPECT_TRUE(tickChart().data().ticks().empty());
    EXPECT_TRUE(intraday().minutes().empty());
    EXPECT_TRUE(statistics->rows().empty());

    // The server answers again: a refresh loads every page.
    futures.onOpcode(110, [&day](const InboundFrame& frame, Responder& responder) {
        FrameReader reader(frame);
        const auto code = static_cast<int32_t>(reader.readWord());
        const auto kind = static_cast<int32_t>(reader.readByte());
        const auto begin = static_cast<int32_t>(reader.readDWord());
        const auto end = static_cast<int32_t>(reader.readDWord());
        const HistorySeries series = kind == 0 ? HistorySeries(day.deals) : HistorySeries(day.minutes);
        const HistoryRange range = HistoryRange::select(QuoteReplyFrames::size(series), begin, end);
        responder.send(QuoteReplyFrames::historyReply(kind, 0, code, static_cast<int32_t>(range.offset),
                                                      QuoteReplyFrames::slice(series, range.offset, range.count)));
    });
    for (QWidget* page : std::initializer_list<QWidget*>{acm.get(), tick.get(), sellBuy.get(), statistics.get()}) {
        dynamic_cast<MainWindowActionDelegate*>(page)->actionPerformed(kActionRefresh, std::monostate{}, std::monostate{});
    }
    ASSERT_TRUE(allPagesHold(day)) << describe();

    // A minute answer cut short (after the deals came) is no answer of the day's deals: the
    // panel keeps them.
    futures.onOpcode(110, [&day](const InboundFrame& frame, Responder& responder) {
        FrameReader reader(frame);
        const auto code = static_cast<int32_t>(reader.readWord());
        if (reader.readByte() == 1) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            responder.dropAfterBytes(9);
            responder.send(QuoteReplyFrames::historyReply(1, 0, code, 0, day.minutes));
            return;
        }
        responder.send(QuoteReplyFrames::historyReply(0, 0, code, 0, day.deals));
    });
    const std::size_t asked = futures.framesWithOpcode(110).size();
    acm->actionPerformed(kActionRefresh, std::monostate{}, std::monostate{});
    ASSERT_TRUE(test::waitUntil([&] { return futures.framesWithOpcode(110).size() >= asked + 2 && !intraday().awaitingHistory(); }, 8000));
    QTest::qWait(200);
    EXPECT_TRUE(intraday().minutes().empty());
    EXPECT_EQ(volumesOf(acmPanel().dayTicks().ticks()), volumesOf(std::vector<_tAcceptDailyHQ>(day.deals.begin() + 1, day.deals.end())));
}

// ---- a server that sends every record of a page three times ---------------------------------------

TEST_F(DaySyncTest, PagesOfTheDayMoveByTheWindowAskedWhenRecordsComeThreeTimes) {
    ServedDay day(kClose, at(10, 8, 59), 5000);
    for (int n = 0; n < 4000; ++n) day.trade(at(10, 9, 0) + n, 2, kClose + n % 17);
    serve(day, at(10, 15, 0));
    futures.onOpcode(110, [&day](const InboundFrame& frame, Responder& responder) {
        FrameReader reader(frame);
        const auto code = static_cast<int32_t>(reader.readWord());
        reader.readByte();
        const auto begin = static_cast<int32_t>(reader.readDWord());
        const auto end = static_cast<int32_t>(reader.readDWord());
        const HistoryRange range = HistoryRange::select(day.deals.size(), begin, end);
        std::vector<_tAcceptDailyHQ> tripled;
        for (std::size_t i = range.offset; i < range.offset + range.count; ++i) tripled.insert(tripled.end(), 3, day.deals[i]);
        responder.send(QuoteReplyFrames::historyReply(0, 0, code, static_cast<int32_t>(range.offset), tripled));
    });
    APData::getInstance().setCurrentSelectProductCode(product);
    statistics->show();
    statistics->actionPerformed(kActionProductSelected, std::monostate{}, product);
    ASSERT_TRUE(test::waitUntil([&] { return statistics->dayTicks().state() == DayTickLoad::State::Complete; }, 8000));
    std::vector<std::pair<int32_t, int32_t>> windows;
    for (const InboundFrame& frame : futures.framesWithOpcode(110)) {
        FrameReader reader(frame);
        reader.readWord();
        reader.readByte();
        const auto begin = static_cast<int32_t>(reader.readDWord());
        windows.emplace_back(begin, static_cast<int32_t>(reader.readDWord()));
    }
    // The last page's 1000 deals, then the items after them (as many as it held): none.
    EXPECT_EQ(windows, (std::vector<std::pair<int32_t, int32_t>>{{1, 1500}, {1501, 3000}, {3001, 4500}, {4001, 5000}}));
    EXPECT_EQ(volumesOf(statistics->dayTicks().day().ticks()), volumesOf(std::vector<_tAcceptDailyHQ>(day.deals.begin() + 1, day.deals.end())));
}


// ---- answers that race the next push --------------------------------------------------------------

// The night opens; the pages ask for the new day, whose answer (and snapshot) the server
// makes at once but sends before or after the next deal's push. The deal after that trades
// at an unchanged price, so its push carries volume alone: it must be booked at the price
// of the deal before, never at the older snapshot's, and every deal once.
void DaySyncTest::raceTheNewDaysAnswer(bool answerFirst) {
    const ServedDay day = thursday();
    ASSERT_NO_FATAL_FAILURE(openPagesQuotedOn(day));
    ServedDay night = nightOpeningAfter(day);
    serve(night, at(10, 21, 0));
    futuresMarket->holdAnswers(110);
    futuresMarket->holdAnswers(123);
    futuresMarket->pushQuotes({kNightCopper});
    // Every page asks: the time-sharing page its deals and minutes, the others their deals.
    ASSERT_TRUE(test::waitUntil([&] { return futuresMarket->heldAnswers(110) == 5 && futuresMarket->heldAnswers(123) == 4; }, 5000))
        << futuresMarket->heldAnswers(110) << " day answers and " << futuresMarket->heldAnswers(123) << " snapshots";

    const auto release = [&] {
        futuresMarket->releaseAnswers(123);
        futuresMarket->releaseAnswers(110);
    };
    if (answerFirst) {
        release();
        ASSERT_TRUE(allPagesHold(night)) << describe();
    }
    night.trade(at(10, 21, 0, 4), 10, kClose + 66);
    futuresMarket->setQuote(night.quote(at(10, 21, 0, 4)));
    pushDeal(at(10, 21, 0, 4), night);
    if (!answerFirst) {
        ASSERT_TRUE(test::waitUntil([&] { return acmPanel().currentQuote()._currentHQ().Accept_Vol == night.volume(); }, 5000));
        release();
    }
    ASSERT_TRUE(allPagesHold(night)) << describe();
    // A deal at the same price: its push carries the volume alone.
    night.trade(at(10, 21, 0, 9), 5, kClose + 66);
    futuresMarket->setQuote(night.quote(at(10, 21, 0, 9)));
    pushFields(at(10, 21, 0, 9), {TSingleHQV3(kNightCopper, QuoteFieldId::kVolume, static_cast<int32_t>(night.volume())),
                                  TSingleHQV3(kNightCopper, QuoteFieldId::kOpenInterest, static_cast<int32_t>(night.deals.back().HoldVol))});
    ASSERT_TRUE(allPagesHold(night)) << describe();
    for (const CompactDeals* deals : {&acmPanel().dayTicks().ticks(), &tickPanel().dayTicks().ticks(),
                                      &sellBuy->dayTicks().day().ticks(), &statistics->dayTicks().day().ticks()}) {
        EXPECT_EQ(deals->back().newPrice, kClose + 66);
    }
    EXPECT_EQ(tickChart().data().ticks().back().newPrice, kClose + 66);
    // The tables against the server's deals: 30 lots at +60, then 10 and 5 at +66.
    ASSERT_TRUE(test::waitUntil([&] { return sellBuyVolume() == 45 && statisticsVolume() == 15; }, 5000));
    ASSERT_EQ(statistics->rows().size(), 1u) << "the opening deal is the statistics' baseline";
    EXPECT_EQ(statistics->rows()[0].newPrice, kClose + 66);
    EXPECT_EQ(statistics->rows()[0].transactionNumber, 15);
    EXPECT_EQ(statistics->rows()[0].holdNumber, 2);
    ASSERT_EQ(sellBuy->rows().size(), 2u);
    EXPECT_EQ(sellBuy->rows()[0].newPrice, kClose + 66);
    EXPECT_EQ(sellBuy->rows()[0].transactionNumber, 15);
    EXPECT_EQ(sellBuy->rows()[1].newPrice, kClose + 60);
    EXPECT_EQ(sellBuy->rows()[1].transactionNumber, 30);
}

TEST_F(DaySyncTest, TheNewDaysAnswerBeforeTheNextPushCountsEveryDealOnceAtItsOwnPrice) {
    raceTheNewDaysAnswer(true);
}

TEST_F(DaySyncTest, TheNextPushBeforeTheNewDaysAnswerCountsEveryDealOnceAtItsOwnPrice) {
    raceTheNewDaysAnswer(false);
}

// ---- a server that begins the day after its first pushes -------------------------------------------

// The night opens with a push while the server's history still runs Thursday: it answers the
// pages' requests for the new day with Thursday's deals and minutes. Those are no answer of
// the night: every page keeps awaiting it and asks again once the server has moved on, at
// once when a push came since it asked (the answers arrive after the next push), else with
// the next push (they arrive before it), or a moment later when no push follows (a quiet
// product). Then every page holds the night alone.
void DaySyncTest::answerTheNightWithThursday(NextPush next) {
    const ServedDay day = thursday();
    ASSERT_NO_FATAL_FAILURE(openPagesQuotedOn(day));
    ServedDay night = nightOpeningAfter(day);
    futuresMarket->setQuote(night.quote(at(10, 21, 0)));
    futuresMarket->holdAnswers(110);
    pushDeal(at(10, 21, 0), night);
    // Every page asks: the time-sharing page its deals and minutes, the others their deals.
    ASSERT_TRUE(test::waitUntil([&] { return futuresMarket->heldAnswers(110) == 5; }, 5000))
        << futuresMarket->heldAnswers(110) << " day answers";

    if (next == NextPush::None) {
        serve(night, at(10, 21, 0));  // the server begins the night once it has answered Thursday
        futuresMarket->releaseAnswers(110);
        ASSERT_TRUE(allPagesHold(night)) << describe();
        ASSERT_TRUE(intradayShows(night, 1)) << "the night's minute, against Thursday's close";
        return;
    }
    // The server begins the night; its next deal is pushed before or after Thursday's answers.
    if (next == NextPush::AfterTheAnswers) futuresMarket->releaseAnswers(110);
    night.trade(at(10, 21, 0, 4), 10, kClose + 66);
    serve(night, at(10, 21, 0, 4));
    pushDeal(at(10, 21, 0, 4), night);
    if (next == NextPush::BeforeTheAnswers) {
        ASSERT_TRUE(test::waitUntil([&] { return acmPanel().currentQuote()._currentHQ().Accept_Vol == night.volume(); }, 5000));
        futuresMarket->releaseAnswers(110);
    }
    ASSERT_TRUE(allPagesHold(night)) << describe();
    ASSERT_TRUE(intradayShows(night, 1)) << "the night's minute, against Thursday's close";
    ASSERT_TRUE(test::waitUntil([&] { return sellBuyVolume() == 40 && statisticsVolume() == 10; }, 5000))
        << sellBuyVolume() << " lots per price, " << statisticsVolume() << " in the statistics";
}

TEST_F(DaySyncTest, ANightAnsweredWithTheDayBeforeIsAskedAgainWithTheNextPush) {
    answerTheNightWithThursday(NextPush::AfterTheAnswers);
}

TEST_F(DaySyncTest, ANightAnsweredWithTheDayBeforeAfterTheNextPushIsAskedAgainAtOnce) {
    answerTheNightWithThursday(NextPush::BeforeTheAnswers);
}

TEST_F(DaySyncTest, ANightAnsweredWithTheDayBeforeIsAskedAgainWhenNoPushFollows) {
    answerTheNightWithThursday(NextPush::None);
}

// ---- the K-line at the night open -----------------------------------------------------------------

// The first push of the night carries the opening price and no volume; the K-line's first
// bar of the new day opens at that price and takes the night's volume alone, kept open and
// shown again after the open.
TEST_F(DaySyncTest, TheKLinesFirstBarOfTheNightHoldsOnlyTheNightAlsoFromAPriceOnlyPush) {
    ServedDay day = thursday();
    serve(day, at(10, 15, 0, 30));
    openPages();
    openKLine();
    ASSERT_TRUE(klineShows(day.bars.size())) << bars().data().bars().size();
    const int64_t dayTotal = day.volume();

    // 21:00:00: the opening price, then the opening deal of 30 lots.
    ServedDay night = nightOpeningAfter(day);
    futuresMarket->setQuote(night.quote(at(10, 21, 0)));
    pushFields(at(10, 21, 0), {TSingleHQV3(kNightCopper, QuoteFieldId::kLast, static_cast<int32_t>(kClose + 60))});
    pushDeal(at(10, 21, 0, 1), night);
    ASSERT_TRUE(test::waitUntil([&] { return bars().data().bars().back().time == at(10, 21, 0); }, 5000));
    ASSERT_TRUE(test::waitUntil([&] { return bars().data().bars().back().acceptVol == 30; }, 5000))
        << bars().data().bars().back().acceptVol << " lots, the day before held " << dayTotal;
    EXPECT_EQ(bars().data().bars().back().openPrice, kClose + 60);
    EXPECT_EQ(bars().data().bars().size(), day.bars.size() + 1);

    // Left before the next deals and shown again: it reloads, and a push adds its own lots.
    kline->hide();
    night.trade(at(10, 21, 0, 30), 12, kClose + 61);
    night.trade(at(10, 21, 1, 5), 8, kClose + 63);
    serve(night, at(10, 21, 1, 5), day.bars);
    pushDeal(at(10, 21, 1, 5), night);
    kline->show();
    ASSERT_TRUE(klineShows(day.bars.size() + 2));
    night.trade(at(10, 21, 1, 9), 6, kClose + 64);
    futuresMarket->setQuote(night.quote(at(10, 21, 1, 9)));
    pushDeal(at(10, 21, 1, 9), night);
    ASSERT_TRUE(test::waitUntil([&] { return bars().data().bars().back().acceptVol == 14; }, 5000))
        << bars().data().bars().back().acceptVol << " lots in " << bars().data().bars().size() << " bars, newest at "
        << bars().data().bars().back().time - at(10, 21, 0) << " s past 21:00, quote "
        << bars().data().lastQuote().Accept_Vol << " at " << bars().data().lastQuote().UpdateTime - at(10, 21, 0);
    const _tKLine& newest = bars().data().bars().back();
    EXPECT_EQ((std::vector<int64_t>{newest.time, newest.openPrice, newest.highPrice, newest.lowPrice, newest.closePrice}),
              (std::vector<int64_t>{night.bars.back().time, night.bars.back().openPrice, night.bars.back().highPrice,
                                    night.bars.back().lowPrice, night.bars.back().closePrice}));
    EXPECT_EQ(bars().data().bars()[bars().data().bars().size() - 2].acceptVol, 42);
}

// ---- a stock's morning open -----------------------------------------------------------------------

// A stock kept open from Monday's close to Tuesday: the quote the server sends before the
// open, dated Tuesday, begins no day; the first deal at 09:30 does, on every page.
TEST_F(DaySyncTest, AStocksNewDayBeginsWithItsMorningOpenNotBefore) {
    product = nightProduct(kDayWindows);
    product->setProductCodeType(ProductCodeV3::kStocks);
    const auto serveStock = [&](const ServedDay& served, int64_t quoteTime) {
        stockMarket->setQuote(served.quote(quoteTime));
        stockMarket->setHistory(kNightCopper, 0, served.deals);
        stockMarket->setHistory(kNightCopper, 1, served.minutes);
    };
    const auto pushStock = [&](int64_t time, const std::vector<TSingleHQV3>& fields) {
        const int32_t second = WireClock::secondOfDay(time);
        stockMarket->pushChanges(second / 3600, second / 60 % 60, second % 60, fields);
    };
    ServedDay monday(kClose, at(14, 9, 29), 0);
    for (int n = 0; n < 10; ++n) monday.trade(at(14, 14, 50) + 54 * n, 10 + n, kClose + 40 + n);
    serveStock(monday, at(14, 14, 58, 30));
    APData::getInstance().setCurrentSelectProductCode(product);
    for (QWidget* page : std::initializer_list<QWidget*>{acm.get(), tick.get(), sellBuy.get(), statistics.get()}) {
        page->show();
        dynamic_cast<MainWindowActionDelegate*>(page)->actionPerformed(kActionProductSelected, std::monostate{}, product);
    }
    ASSERT_TRUE(stockMarket->waitForSubscriptions({kNightCopper}));
    ASSERT_TRUE(allPagesHold(monday)) << describe();

    // 09:15 Tuesday: the server's quote carries Tuesday's date and Monday's figures, and
    // answers Tuesday's day with Monday's deals still.
    stockMarket->setQuote(monday.quote(at(15, 9, 15)));
    stockMarket->pushQuotes({kNightCopper});
    pushStock(at(15, 9, 25), {TSingleHQV3(kNightCopper, QuoteFieldId::kLevel1, static_cast<int32_t>(kClose + 48))});
    QTest::qWait(300);
    EXPECT_EQ(acm->tradingDay().tradingDay(), WireClock::dayOf(at(14, 0, 0))) << "Monday's day goes on until the open";
    ASSERT_TRUE(allPagesHold(monday)) << describe();

    // 09:30: the opening deal begins Tuesday on every page.
    const std::size_t asked = stock.framesWithOpcode(110).size();
    ServedDay tuesday(monday.deals.back().newPrice, at(15, 9, 29), 0);
    tuesday.trade(at(15, 9, 30), 25, kClose + 50);
    tuesday.trade(at(15, 9, 30, 2), 4, kClose + 51);
    serveStock(tuesday, at(15, 9, 30, 2));
    pushStock(at(15, 9, 30, 2), {TSingleHQV3(kNightCopper, QuoteFieldId::kVolume, static_cast<int32_t>(tuesday.volume())),
                                  TSingleHQV3(kNightCopper, QuoteFieldId::kLast, static_cast<int32_t>(kClose + 51))});
    ASSERT_TRUE(allPagesHold(tuesday)) << describe();
    EXPECT_GT(stock.framesWithOpcode(110).size(), asked) << "Tuesday was asked for";
    EXPECT_EQ(acm->tradingDay().tradingDay(), WireClock::dayOf(at(15, 0, 0)));
    ASSERT_TRUE(intradayShows(tuesday, 1));
    EXPECT_TRUE(test::waitUntil([&] { return sellBuyVolume() == 29 && statisticsVolume() == 4; }, 5000));
}


// ---- one quote per chart page ---------------------------------------------------------------------

// The quote each part of a chart page reads (a part that kept one of its own would hold it
// at another place), and the page's own.
struct PageQuotes {
    const char* page;
    const _tCurrentHQ* ofPage;
    const _tCurrentHQ* ofChart;
    const _tCurrentHQ* ofPanel;
};

// Each chart page takes a quote event once, for its chart and the panel beside it: both read
// the page's one quote, which a push moves for both and a product change reads afresh for
// both at once.
TEST_F(DaySyncTest, EveryChartPagesChartAndPanelReadThePagesOneQuote) {
    ServedDay day = thursday();
    serve(day, at(10, 14, 59, 30));
    openPages();
    openKLine();
    ASSERT_TRUE(allPagesHold(day)) << describe();
    ASSERT_TRUE(klineShows(day.bars.size()));
    const auto quotes = [&] {
        return std::vector<PageQuotes>{
            {"time-sharing", &acm->tradingDay().quote()._currentHQ(), &intraday().productQuote().quote()._currentHQ(),
             &acmPanel().currentQuote()._currentHQ()},
            {"tick", &tick->tradingDay().quote()._currentHQ(), &tickChart().productQuote().quote()._currentHQ(),
             &tickPanel().currentQuote()._currentHQ()},
            {"K-line", &kline->tradingDay().quote()._currentHQ(), &bars().data().lastQuote(),
             &klinePanel().currentQuote()._currentHQ()}};
    };
    const auto expectOneQuote = [&] {
        for (const PageQuotes& page : quotes()) {
            EXPECT_EQ(page.ofChart, page.ofPage) << page.page << ": the chart reads the page's quote";
            EXPECT_EQ(page.ofPanel, page.ofPage) << page.page << ": the panel reads the page's quote";
        }
    };
    expectOneQuote();

    // A push moves the one quote, and each part takes it from there: the chart's newest
    // minute, deal or bar and the panel's newest deal.
    day.trade(at(10, 15, 0), 7, kClose + 55);
    futuresMarket->setQuote(day.quote(at(10, 15, 0)));
    pushDeal(at(10, 15, 0), day);
    ASSERT_TRUE(allPagesHold(day)) << describe();
    ASSERT_TRUE(test::waitUntil([&] { return volumesOf(klinePanel().dayTicks().ticks()).back() == day.volume(); }, 5000));
    ASSERT_TRUE(intradayShows(day));
    EXPECT_EQ(bars().data().bars().back().closePrice, kClose + 55);
    for (const PageQuotes& page : quotes()) {
        EXPECT_EQ(page.ofPage->Accept_Vol, day.volume()) << page.page;
        EXPECT_EQ(page.ofPage->UpdateTime, at(10, 15, 0)) << page.page;
    }

    // Another product: right after the action, no part of any page reads a quote, until the
    // new product's snapshot brings it to all of them.
    APData::getInstance().setCurrentSelectProductCode(copper);
    acm->actionPerformed(kActionProductSelected, std::monostate{}, copper);
    tick->actionPerformed(kActionProductSelected, std::monostate{}, copper);
    kline->actionPerformed(kActionKLinePeriod, &APKLineEx::getInstance(), copper);
    for (const ChartPage* page : std::initializer_list<const ChartPage*>{acm.get(), tick.get(), kline.get()}) {
        EXPECT_FALSE(page->tradingDay().hasQuote());
        EXPECT_EQ(page->tradingDay().codeIndex(), kCopper);
    }
    for (const PageQuotes& page : quotes()) EXPECT_EQ(page.ofPage->UpdateTime, 0) << page.page;
    for (const DetailQuoteViewController* panel : {&acmPanel(), &tickPanel(), &klinePanel()}) EXPECT_FALSE(panel->hasQuote());
    EXPECT_TRUE(test::waitUntil(
        [&] {
            const std::vector<PageQuotes> read = quotes();
            return std::all_of(read.begin(), read.end(), [](const PageQuotes& page) {
                return page.ofPage->CodeIndex == kCopper && page.ofPage->Last_Price == kCopperClose + kTicks;
            });
        },
        5000));
    expectOneQuote();
}

}  // namespace
}  // namespace nuvela::panelstest
