// A terminal kept open against the real simulator from a Friday evening to Monday morning:
// the time-sharing page, the tick page and a 15-minute K-line page (each with its detail
// panel), the per-price volume and the statistics of one night-session future, open
// through the 21:00 open of Monday's trading day, past midnight into Saturday, over the
// weekend and into Monday's 09:00 session. The simulator runs fast and is stopped and
// started again on the same ports in between (a lost connection each time): from 20:40
// to 21:02, from 23:58 past midnight, from Monday 08:59 to 09:05, and at last standing
// still at 09:06. Then pages opened afresh must show what the pages kept open show:
// the same deals, minutes, bars and floating boxes, and every page of a set the same deals.
// The same holds against a server that re-sends deals in its history answers.
#include "AppTestSupport.h"
#include "EventWaiter.h"
#include "SimClients.h"
#include "SimProcess.h"
#include "SimTestSupport.h"
#include "support/RecordPrinting.h"
#include "support/ReservedPort.h"

#include "charts/APACMView.h"
#include "charts/APKLineView.h"
#include "charts/APLightningView.h"
#include "charts/KLineView.h"
#include "charts/TLineSecView.h"
#include "charts/TLineView.h"
#include "charts/kit/LeftDetView.h"
#include "charts/kit/LeftHQView.h"
#include "marketday/WireClock.h"
#include "foundation/APKLineEx.h"
#include "foundation/catalogue/APData.h"
#include "foundation/catalogue/Period.h"
#include "panels/DetailQuoteView.h"
#include "panels/DetailQuoteViewController.h"
#include "panels/SellBuyPriceView.h"
#include "panels/TransactionStatisticsView.h"
#include "platform/Timing.h"
#include "quote/Vesk3Account.h"
#include "quote/Vesk3Client.h"
#include "quote/messages/QuoteMessagePrototypes.h"
#include "quote/session/NetClient.h"
#include "quote/session/RequestLogin_boot.h"
#include "quote/session/TQuoteUserLogonV3.h"
#include "quote/session/TStockUserLogonV3.h"
#include "quote/session/ViewDispatchTarget.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace nuvela::simtest {
namespace {

using namespace std::chrono_literals;

constexpr int32_t kFifteenMinutes = 16;
constexpr int kWait = 30000;  // ms: generous for a loaded machine; the run is over far sooner

int64_t wire(int day, int hour, int minute, int second = 0) {
    return WireClock::startOfDay(WireClock::dayOfDate(2026, 12, day)) + hour * 3600 + minute * 60 + second;
}
const int64_t kMonday = WireClock::dayOfDate(2026, 12, 14);  // the trading day of Friday's night

std::string hhmm(int minuteOfDay) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", minuteOfDay / 60 % 24, minuteOfDay % 60);
    return text;
}

// The quietest future whose night session runs past midnight (fewest deals to page in).
const ProductDefinition& nightFuture() {
    const ProductDefinition* best = nullptr;
    for (const ProductDefinition& definition : bundleCatalogue().futures()) {
        const auto& windows = definition.sessions.windows();
        if (windows.empty() || !windows.front().night) continue;
        if (windows.front().startMinuteOfDay + windows.front().lengthMinutes <= 1440) continue;
        if (!best || definition.dealsPerMinute < best->dealsPerMinute) best = &definition;
    }
    EXPECT_NE(best, nullptr) << "the sample market has a night session past midnight";
    return *best;
}

// The stock with the fewest deals.
const ProductDefinition& quietStock() {
    const ProductDefinition* best = nullptr;
    for (const ProductDefinition& definition : bundleCatalogue().stocks()) {
        if (!best || definition.dealsPerMinute < best->dealsPerMinute) best = &definition;
    }
    EXPECT_NE(best, nullptr) << "the sample market has stocks";
    return *best;
}

ProductPtr productOf(const ProductDefinition& definition) {
    auto container = std::make_shared<Period>();
    for (const TradingSessions::Window& w : definition.sessions.windows()) {
        auto window = std::make_shared<Period>();
        window->setStart(hhmm(w.startMinuteOfDay));
        window->setStop(hhmm(w.startMinuteOfDay + w.lengthMinutes));
        container->array().push_back(window);
    }
    auto product = std::make_shared<ProductCodeV3>();
    product->setCodeIndex(static_cast<uint32_t>(definition.codeIndex));
    product->setName(definition.name);
    product->setAlias(definition.alias);
    product->setDot(static_cast<uint32_t>(definition.dot));
    product->setValid(true);
    product->setProductCodeType(definition.productType);
    product->setPeriod(container);
    return product;
}

// The five pages of one product, as the view manager builds them.
struct PageSet {
    explicit PageSet(const ProductPtr& product) : product(product) {
        const QRect frame(0, 0, 1200, 760);
        const auto withPanel = [](ChartPagePartFactory chart) {
            return ChartPageParts{std::move(chart), [](QWidget* p) -> ChartPagePart { return new DetailQuoteView(p); }};
        };
        acm = std::make_unique<APACMView>(frame, nullptr, withPanel([](QWidget* p) -> ChartPagePart { return new TLineView(p); }));
        tick = std::make_unique<APLightningView>(frame, nullptr,
                                                 withPanel([](QWidget* p) -> ChartPagePart { return new TLineSecView(p); }));
        kline = std::make_unique<APKLineView>(frame, nullptr, withPanel([](QWidget* p) -> ChartPagePart { return new KLineView(p); }));
        sellBuy = std::make_unique<SellBuyPriceView>(frame);
        statistics = std::make_unique<TransactionStatisticsView>(frame);
    }
    std::vector<QWidget*> pages() const { return {acm.get(), tick.get(), kline.get(), sellBuy.get(), statistics.get()}; }

    void open() {
        APData::getInstance().setCurrentSelectProductCode(product);
        for (QWidget* page : pages()) page->show();
        for (QWidget* page : {static_cast<QWidget*>(acm.get()), static_cast<QWidget*>(tick.get()),
                              static_cast<QWidget*>(sellBuy.get()), static_cast<QWidget*>(statistics.get())}) {
            dynamic_cast<MainWindowActionDelegate*>(page)->actionPerformed(kActionProductSelected, std::monostate{}, product);
        }
        APKLineEx& catalogue = APKLineEx::getInstance();
        catalogue.setCurrentSelectPeriod(catalogue.findAPKLineByKLinePeriodType(kFifteenMinutes));
        catalogue.setCurrentSelectKLineType(2);
        kline->actionPerformed(kActionKLinePeriod, &catalogue, product);
    }

    DetailQuoteViewController& panel(const ChartPage& page) const {
        return static_cast<DetailQuoteView*>(page.column())->controller();
    }
    TLineView& intraday() const { return *static_cast<TLineView*>(acm->chart()); }
    TLineSecView& tickChart() const { return *static_cast<TLineSecView*>(tick->chart()); }
    KLineView& bars() const { return *static_cast<KLineView*>(kline->chart()); }

    // Every page has its answers and awaits none.
    bool settled() const { return unsettled().empty(); }
    // What the pages still wait for: empty once every load of the set has ended.
    std::string unsettled() const {
        const auto complete = [](const DayTickPage& page) {
            return page.dayTicks().state() == DayTickLoad::State::Complete && page.hasQuote();
        };
        const std::pair<bool, const char*> waits[] = {
            {intraday().awaitingHistory() || intraday().minutes().empty(), "time-sharing minutes"},
            {tickChart().awaitingHistory() || !tickChart().data().dayLoaded() || tickChart().data().awaitingDay(),
             "tick chart"},
            {bars().data().busy() || bars().data().bars().empty(), "K-line bars"},
            {!complete(*sellBuy), "per-price day"},
            {!complete(*statistics), "statistics day"},
            {!panel(*acm).dayTicks().loaded() || panel(*acm).awaitingDay(), "time-sharing panel's deals"},
            {!panel(*tick).dayTicks().loaded() || panel(*tick).awaitingDay(), "tick panel's deals"},
            {!panel(*kline).dayTicks().loaded() || panel(*kline).awaitingDay(), "K-line panel's deals"},
        };
        std::string names;
        for (const auto& [waiting, name] : waits) {
            if (waiting) names += std::string(names.empty() ? "" : ", ") + name;
        }
        return names;
    }
    int64_t marketTime() const { return panel(*acm).currentQuote()._currentHQ().UpdateTime; }

    // Every deal list of the pages begins at or after `from` (none from an earlier day).
    bool dealsFrom(int64_t from) const {
        const auto after = [from](const auto& deals) {
            return !deals.empty() && deals.front().time >= from;
        };
        return after(panel(*acm).dayTicks().ticks()) && after(panel(*tick).dayTicks().ticks()) &&
               after(tickChart().data().ticks()) && after(sellBuy->dayTicks().day().ticks()) &&
               after(statistics->dayTicks().day().ticks());
    }

    // Every page of the set holds the same deals of the day: the deals of one answer and the
    // pushes after it, whatever the server repeated in the answer.
    void expectPagesAgree(const char* which) const {
        SCOPED_TRACE(which);
        const std::vector<_tAcceptDailyHQ> listed = panel(*tick).dayTicks().ticks();
        ASSERT_FALSE(listed.empty());
        EXPECT_EQ(std::vector<_tAcceptDailyHQ>(tickChart().data().ticks()), listed) << "the tick chart";
        EXPECT_EQ(std::vector<_tAcceptDailyHQ>(panel(*acm).dayTicks().ticks()), listed) << "the time-sharing panel";
        EXPECT_EQ(std::vector<_tAcceptDailyHQ>(panel(*kline).dayTicks().ticks()), listed) << "the K-line panel";
        EXPECT_EQ(std::vector<_tAcceptDailyHQ>(sellBuy->dayTicks().day().ticks()), listed) << "the per-price page";
        EXPECT_EQ(std::vector<_tAcceptDailyHQ>(statistics->dayTicks().day().ticks()), listed) << "the statistics";
    }

    ProductPtr product;
    std::unique_ptr<APACMView> acm;
    std::unique_ptr<APLightningView> tick;
    std::unique_ptr<APKLineView> kline;
    std::unique_ptr<SellBuyPriceView> sellBuy;
    std::unique_ptr<TransactionStatisticsView> statistics;
};

// Every page of every set is on screen: the front hands each event to all of them.
class Screen : public ViewDispatchTarget, public Vesk3EventListener, public ConnectionStateListener {
public:
    Vesk3EventListener* currentViewListener() override { return this; }
    void onEvent(std::shared_ptr<Vesk3Event> event) override {
        // A hidden page gets no events, as in the main window.
        for (PageSet* set : sets) {
            for (QWidget* page : set->pages()) {
                if (page->isVisible()) dynamic_cast<Vesk3EventListener*>(page)->onEvent(event);
            }
        }
    }
    void quoteConnectionRestored(int32_t productType) override {
        for (PageSet* set : sets) {
            for (QWidget* page : set->pages()) {
                if (page->isVisible()) dynamic_cast<DaySync*>(page)->resyncAfterReconnect(productType);
            }
        }
    }
    void onConnectionState(const ConnectionStateEvent& event) override {
        if (event.state != ConnectionState::Connected) return;
        if (event.role == ConnectionRole::Futures) ++restored;
        if (event.role == ConnectionRole::Stock) ++stockRestored;
    }
    std::vector<PageSet*> sets;
    int restored = 0;
    int stockRestored = 0;
};

class SimTradingDaysTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerQuoteMessagePrototypes();
        Timing timing;
        timing.backoffInitial = 50ms;
        timing.backoffMax = 300ms;
        timing.keepAliveInterval = 1000ms;
        Timing::set(timing);
        home = std::make_unique<test::TemporaryHome>();
        APData::getInstance().prepareDataDirectory();
    }
    void TearDown() override {
        NetClient& front = NetClient::getInstance();
        front.setViewDispatchTarget(nullptr);
        front.reset();
        QCoreApplication::processEvents();
        live.reset();
        fresh.reset();
        APData::getInstance().setCurrentSelectProductCode(nullptr);
        if (sim) sim->stop();
        Timing::reset();
    }

    // The simulator on the fixture's ports, from `start` at `speed`, then at the
    // speeds of `schedule` ("yyyy-MM-dd HH:mm[:ss]=X": from that market time on).
    // With `holdAt`, the market stands there until releaseHold().
    void runSim(const std::string& start, const std::string& speed, const std::vector<std::string>& schedule = {},
                const std::string& holdAt = {}) {
        if (sim) {
            ASSERT_EQ(sim->stop(), 0) << sim->errorOutput();
        }
        sim = std::make_unique<SimProcess>();
        std::vector<std::string> arguments{"--start", start, "--speed", speed, "--seed", std::to_string(kSeed)};
        arguments.insert(arguments.end(), simOptions.begin(), simOptions.end());
        for (const std::string& change : schedule) {
            arguments.push_back("--speed-at");
            arguments.push_back(change);
        }
        if (!holdAt.empty()) {
            arguments.push_back("--hold-at");
            arguments.push_back(holdAt);
        }
        for (const auto& [flag, port] : std::vector<std::pair<std::string, int>>{
                 {"--boot-port", bootPort.number()},
                 {"--futures-port", futuresPort.number()},
                 {"--stock-port", stockPort.number()}}) {
            arguments.push_back(flag);
            arguments.push_back(std::to_string(port));
        }
        ASSERT_TRUE(sim->start(arguments)) << sim->errorOutput();
        if (!ports) ports = sim->ports();
    }
    // Opens the pages kept open while the market stands at its hold, short of the moment
    // they must be open before, and waits until they hold what they asked for; the test lets
    // the market run on (releaseHold) once it has read them. On a busy machine pages can take
    // longer to load than a running market takes to get to that moment.
    void openLiveAtTheHold(const ProductPtr& product, int64_t before, const char* moment) {
        live = std::make_unique<PageSet>(product);
        screen.sets = {live.get()};
        live->open();
        ASSERT_TRUE(test::waitUntil([&] { return live->settled(); }, kWait));
        ASSERT_LT(live->marketTime(), before) << "the pages were not open before " << moment;
    }
    void logIn() {
        NetClient& front = NetClient::getInstance();
        auto futures = newSimClient(ports->boot);  // boot mode: the boot list names the quote server
        ASSERT_EQ(logOn(futures, std::make_shared<TQuoteUserLogonV3>()), 0);
        auto stock = newSimClient(ports->stock);
        stock->setHost("127.0.0.1", ports->stock);
        auto stockLogon = std::make_shared<TStockUserLogonV3>();
        stockLogon->setPropertyValue("YES", RequestLogin_boot::fieldNotBoot());
        ASSERT_EQ(logOn(stock, stockLogon), 0);
        futures->setListener(front.listener());
        stock->setListener(front.listener());
        front.setNetClient(futures);
        front.setNetStockClient(stock);
        front.setViewDispatchTarget(&screen);
        front.addListener(&screen);
    }
    // Stops the simulator and starts it again from `start`: the pages live through a lost
    // connection and ask again once it is back.
    void reconnectAt(const std::string& start, const std::string& speed, const std::vector<std::string>& schedule = {}) {
        const int before = screen.restored;
        const int stockBefore = screen.stockRestored;
        runSim(start, speed, schedule);
        ASSERT_TRUE(test::waitUntil([&] { return screen.restored > before; }, kWait)) << "no logon after the restart";
        if (live->product->productCodeType() == ProductCodeV3::kStocks) {
            ASSERT_TRUE(test::waitUntil([&] { return screen.stockRestored > stockBefore; }, kWait))
                << "no stock logon after the restart";
        }
        ASSERT_TRUE(test::waitUntil([&] { return live->settled(); }, kWait));
    }
    // Opens pages afresh beside the pages kept open and compares what they show.
    void expectFreshPagesShowTheSame();

    std::unique_ptr<test::TemporaryHome> home;
    std::vector<std::string> simOptions;  // given to every run of the simulator
    // Every run of the simulator listens on these: no one else is given them while it restarts.
    test::ReservedPort bootPort = test::ReservedPort::take();
    test::ReservedPort futuresPort = test::ReservedPort::take();
    test::ReservedPort stockPort = test::ReservedPort::take();
    std::unique_ptr<SimProcess> sim;
    std::optional<SimPorts> ports;
    Screen screen;
    std::unique_ptr<PageSet> live;
    std::unique_ptr<PageSet> fresh;
};

void SimTradingDaysTest::expectFreshPagesShowTheSame() {
    fresh = std::make_unique<PageSet>(live->product);
    screen.sets = {live.get(), fresh.get()};
    fresh->open();
    ASSERT_TRUE(test::waitUntil([&] { return fresh->settled() && live->settled(); }, kWait));
    // A slow run (a sanitizer's) can answer the fresh pages with deals whose pushes are
    // still on their way to the pages kept open: the market stands still, so they arrive.
    // Whatever still differs after the wait is reported by the checks below.
    test::waitUntil(
        [&] {
            const auto& kept = live->bars().data().bars();
            const auto& opened = fresh->bars().data().bars();
            return !kept.empty() && !opened.empty() && kept.back() == opened.back() &&
                   live->panel(*live->tick).dayTicks().ticks() == fresh->panel(*fresh->tick).dayTicks().ticks();
        },
        10000);

    live->expectPagesAgree("the pages kept open");
    fresh->expectPagesAgree("the pages opened afresh");
    EXPECT_EQ(live->panel(*live->acm).dayTicks().ticks(), fresh->panel(*fresh->acm).dayTicks().ticks());
    EXPECT_EQ(live->panel(*live->tick).dayTicks().ticks(), fresh->panel(*fresh->tick).dayTicks().ticks());
    EXPECT_EQ(live->panel(*live->kline).dayTicks().ticks(), fresh->panel(*fresh->kline).dayTicks().ticks());
    EXPECT_EQ(live->tickChart().data().ticks(), fresh->tickChart().data().ticks());
    EXPECT_EQ(live->sellBuy->dayTicks().day().ticks(), fresh->sellBuy->dayTicks().day().ticks());
    EXPECT_EQ(live->sellBuy->rows(), fresh->sellBuy->rows());
    EXPECT_EQ(live->statistics->rows(), fresh->statistics->rows());
    // The buyers' volume of a minute is carried, not shown: pushes do not bring it.
    const auto minutes = [](const PageSet& set) {
        const auto span = set.intraday().minutes().minutes();
        std::vector<_tAcceptMinHQ> shown(span.begin(), span.end());
        for (_tAcceptMinHQ& minute : shown) minute.activeVol = 0;
        return shown;
    };
    EXPECT_EQ(minutes(*live), minutes(*fresh));
    EXPECT_EQ(live->intraday().minutes().basePrice(), fresh->intraday().minutes().basePrice());
    // The K-line kept open holds older bars too; the fresh one's are its newest.
    const std::vector<_tKLine>& kept = live->bars().data().bars();
    const std::vector<_tKLine>& opened = fresh->bars().data().bars();
    ASSERT_FALSE(opened.empty());
    ASSERT_GE(kept.size(), opened.size());
    const std::size_t skipped = kept.size() - opened.size();
    for (std::size_t i = 0; i < opened.size(); ++i) {
        if (kept[skipped + i] == opened[i]) continue;
        ADD_FAILURE() << "bar " << i << " of " << opened.size() << ": kept " << ::testing::PrintToString(kept[skipped + i])
                      << ", opened " << ::testing::PrintToString(opened[i]) << "; newest kept "
                      << ::testing::PrintToString(kept.back()) << ", newest opened " << ::testing::PrintToString(opened.back());
        break;
    }


    // The floating boxes show the same minute, deal and bar.
    for (PageSet* set : {live.get(), fresh.get()}) {
        QTest::keyClick(&set->intraday(), Qt::Key_Right);  // the newest minute
        QTest::mouseClick(&set->tickChart(), Qt::LeftButton, {}, QPoint(set->tickChart().width() - 80, 200));
        const QPointF over(set->bars().width() - 60, 200);
        QMouseEvent move(QEvent::MouseMove, over, set->bars().mapToGlobal(over), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&set->bars(), &move);
    }
    EXPECT_EQ(live->intraday().detailBox()->shownRecord(), fresh->intraday().detailBox()->shownRecord());
    EXPECT_EQ(live->intraday().detailBox()->referencePrice(), fresh->intraday().detailBox()->referencePrice());
    EXPECT_EQ(live->tickChart().detailBox()->shownRecord(), fresh->tickChart().detailBox()->shownRecord());
    ASSERT_GE(live->bars().crossHairBar(), 0);
    EXPECT_EQ(live->bars().barBox()->shownBar(), fresh->bars().barBox()->shownBar());
}

TEST_F(SimTradingDaysTest, PagesKeptOpenFromFridayEveningToMondayShowWhatFreshPagesShow) {
    const ProductDefinition& definition = nightFuture();
    const ProductPtr product = productOf(definition);

    // Friday 20:40, two market minutes a second: the pages open on Friday's day session.
    ASSERT_NO_FATAL_FAILURE(runSim("2026-12-11 20:40:00", "120", {}, "2026-12-11 20:59:00"));
    ASSERT_NO_FATAL_FAILURE(logIn());
    ASSERT_NO_FATAL_FAILURE(openLiveAtTheHold(product, wire(11, 21, 0), "the night session"));
    ASSERT_NE(live->acm->tradingDay().tradingDay(), kMonday);
    ASSERT_TRUE(sim->releaseHold());

    // 21:00 opens Monday's trading day: every page starts it, without Friday's deals.
    ASSERT_TRUE(test::waitUntil([&] { return live->marketTime() >= wire(11, 21, 2) && live->settled(); }, kWait));
    EXPECT_EQ(live->acm->tradingDay().tradingDay(), kMonday);
    EXPECT_TRUE(live->dealsFrom(wire(11, 21, 0)));
    EXPECT_EQ(live->intraday().minutes().minutes().front().time, wire(11, 21, 0));
    EXPECT_EQ(live->intraday().minutes().basePrice(), live->panel(*live->acm).currentQuote()._currentHQ().Fore_Close_Price)
        << "the new day's previous close";
    EXPECT_GE(live->bars().data().bars().back().time, wire(11, 21, 0)) << "the K-line opened the night's bar";

    // Lost at 21:02; back at 23:58, and on past midnight into Saturday's small hours.
    ASSERT_NO_FATAL_FAILURE(reconnectAt("2026-12-11 23:58:00", "600"));
    ASSERT_TRUE(test::waitUntil([&] { return live->marketTime() >= wire(12, 0, 10) && live->settled(); }, kWait));
    EXPECT_EQ(live->acm->tradingDay().tradingDay(), kMonday);
    EXPECT_TRUE(live->dealsFrom(wire(11, 21, 0)));
    EXPECT_GE(live->tickChart().data().ticks().back().time, wire(12, 0, 0)) << "dated Saturday";

    // Lost over the weekend; back on Monday before 09:00, on into the day session.
    ASSERT_NO_FATAL_FAILURE(reconnectAt("2026-12-14 08:59:00", "60"));
    ASSERT_TRUE(test::waitUntil([&] { return live->marketTime() >= wire(14, 9, 5) && live->settled(); }, kWait));
    EXPECT_EQ(live->acm->tradingDay().tradingDay(), kMonday) << "Friday night and Monday are one trading day";
    EXPECT_TRUE(live->dealsFrom(wire(11, 21, 0)));
    EXPECT_GE(live->panel(*live->acm).dayTicks().ticks().back().time, wire(14, 9, 0)) << "dated Monday";
    EXPECT_GE(live->intraday().minutes().minutes().back().time, wire(14, 9, 0));

    // The market stands still at 09:06 (one more lost connection); pages opened now must
    // show what the pages kept open show.
    ASSERT_NO_FATAL_FAILURE(reconnectAt("2026-12-14 09:06:00", "0"));
    expectFreshPagesShowTheSame();
}

// A night-session future kept open across Friday's 21:00 open with no outage: its K-line's
// first bar of Monday's trading day, its tick list, tick chart, per-price and statistics
// follow the night deal by deal; the market stands still at 21:04.
TEST_F(SimTradingDaysTest, AFutureKeptOpenAcrossTheNightOpenWithoutAnOutageShowsWhatFreshPagesShow) {
    const ProductPtr product = productOf(nightFuture());
    ASSERT_NO_FATAL_FAILURE(runSim("2026-12-11 20:50:00", "60", {"2026-12-11 21:04:00=0"}, "2026-12-11 20:59:30"));
    ASSERT_NO_FATAL_FAILURE(logIn());
    ASSERT_NO_FATAL_FAILURE(openLiveAtTheHold(product, wire(11, 21, 0), "the night"));
    const int64_t fridayBars = static_cast<int64_t>(live->bars().data().bars().size());
    ASSERT_TRUE(sim->releaseHold());

    ASSERT_TRUE(test::waitUntil([&] { return live->marketTime() >= wire(11, 21, 3, 30) && live->settled(); }, kWait));
    EXPECT_EQ(live->acm->tradingDay().tradingDay(), kMonday);
    EXPECT_TRUE(live->dealsFrom(wire(11, 21, 0)));
    EXPECT_EQ(static_cast<int64_t>(live->bars().data().bars().size()), fridayBars + 1) << "the night's first bar";
    expectFreshPagesShowTheSame();
}

// A stock kept open from Friday's close to Monday's open, the simulator stopped over the
// weekend and started again before the morning auction; the K-line page is left before the
// close and shown again after the open. The market stands still at 09:33, where pages
// opened afresh must show what the pages kept open show.
TEST_F(SimTradingDaysTest, AStockKeptOpenFromFridaysCloseToMondayAcrossARestartShowsWhatFreshPagesShow) {
    const ProductPtr product = productOf(quietStock());
    ASSERT_NO_FATAL_FAILURE(runSim("2026-12-11 14:56:00", "60", {}, "2026-12-11 14:58:30"));
    ASSERT_NO_FATAL_FAILURE(logIn());
    ASSERT_NO_FATAL_FAILURE(openLiveAtTheHold(product, wire(11, 15, 0), "the close"));
    const int64_t friday = WireClock::dayOfDate(2026, 12, 11);
    EXPECT_EQ(live->acm->tradingDay().tradingDay(), friday);
    ASSERT_TRUE(sim->releaseHold());
    ASSERT_TRUE(test::waitUntil([&] { return live->marketTime() >= wire(11, 14, 59); }, kWait));
    live->kline->hide();

    ASSERT_NO_FATAL_FAILURE(reconnectAt("2026-12-14 09:27:00", "60", {"2026-12-14 09:33:00=0"}));
    EXPECT_EQ(live->acm->tradingDay().tradingDay(), friday) << "Friday's day goes on until the open";
    ASSERT_TRUE(test::waitUntil([&] { return live->marketTime() >= wire(14, 9, 32, 30) && live->settled(); }, kWait));
    EXPECT_EQ(live->acm->tradingDay().tradingDay(), kMonday);
    EXPECT_TRUE(live->dealsFrom(wire(14, 9, 30))) << "a deal of Friday kept on Monday";
    live->kline->show();
    ASSERT_TRUE(test::waitUntil(
        [&] { return live->settled() && WireClock::dayOf(live->bars().data().bars().back().time) == kMonday; }, kWait))
        << "the K-line shown again holds Monday's bars";
    expectFreshPagesShowTheSame();
}

// A stock kept open from Monday afternoon through Tuesday's open with no outage at all: the
// market runs at a minute a second, crosses the night at 3,000 times real time, and stands
// still at 09:33.
TEST_F(SimTradingDaysTest, AStockKeptOpenOvernightWithoutAnOutageShowsWhatFreshPagesShow) {
    const ProductPtr product = productOf(quietStock());
    ASSERT_NO_FATAL_FAILURE(runSim("2026-12-14 14:50:00", "60",
                                   {"2026-12-14 15:00:30=3000", "2026-12-15 09:28:00=60", "2026-12-15 09:33:00=0"},
                                   "2026-12-14 14:59:00"));
    ASSERT_NO_FATAL_FAILURE(logIn());
    ASSERT_NO_FATAL_FAILURE(openLiveAtTheHold(product, wire(14, 15, 0), "the close"));
    EXPECT_EQ(live->acm->tradingDay().tradingDay(), kMonday);
    ASSERT_TRUE(sim->releaseHold());

    ASSERT_TRUE(test::waitUntil([&] { return live->marketTime() >= wire(15, 9, 32, 30) && live->settled(); }, 90000))
        << "market time " << live->marketTime() << " (09:32:30 is " << wire(15, 9, 32, 30) << "); waiting for "
        << live->unsettled();
    EXPECT_EQ(live->acm->tradingDay().tradingDay(), kMonday + 1);
    EXPECT_TRUE(live->dealsFrom(wire(15, 9, 30))) << "a deal of Monday kept on Tuesday";
    expectFreshPagesShowTheSame();
}

// A server of other habits than our own (nuvela-sim --history-fault, --history-counting):
// one that re-sends deals or repeats minute records in every history answer, or answers the
// newest 120 bars with 121. A night-session future kept open across the 21:00 open, a stock
// across the 09:30 open, the market standing still a few minutes after it. The pages kept
// open took that server's answers of both days; they and pages opened afresh must show the
// same deals on every page, the same minutes and the same fifteen-minute bars.
struct RepeatingServerCase {
    const char* name;
    std::vector<std::string> options;
    bool stock;
};

void PrintTo(const RepeatingServerCase& c, std::ostream* out) { *out << c.name; }

class SimRepeatingServerTest : public SimTradingDaysTest, public ::testing::WithParamInterface<RepeatingServerCase> {};

TEST_P(SimRepeatingServerTest, PagesKeptOpenAcrossTheOpenShowWhatFreshPagesShow) {
    const RepeatingServerCase& c = GetParam();
    simOptions = c.options;
    const ProductPtr product = productOf(c.stock ? quietStock() : nightFuture());
    const int64_t open = c.stock ? wire(14, 9, 30) : wire(11, 21, 0);
    if (c.stock)
        ASSERT_NO_FATAL_FAILURE(runSim("2026-12-14 09:27:00", "60", {"2026-12-14 09:33:00=0"}, "2026-12-14 09:29:30"));
    else
        ASSERT_NO_FATAL_FAILURE(runSim("2026-12-11 20:56:00", "60", {"2026-12-11 21:04:00=0"}, "2026-12-11 20:59:30"));
    ASSERT_NO_FATAL_FAILURE(logIn());
    ASSERT_NO_FATAL_FAILURE(openLiveAtTheHold(product, open, "the open"));
    live->expectPagesAgree("the day before the open");
    ASSERT_TRUE(sim->releaseHold());

    ASSERT_TRUE(test::waitUntil([&] { return live->marketTime() >= open + 3 * 60 && live->settled(); }, kWait));
    EXPECT_EQ(live->acm->tradingDay().tradingDay(), kMonday);
    EXPECT_TRUE(live->dealsFrom(open)) << "a deal of the day before kept after the open";
    expectFreshPagesShowTheSame();
}

INSTANTIATE_TEST_SUITE_P(Faults, SimRepeatingServerTest,
                         ::testing::Values(RepeatingServerCase{"FutureLateDeal", {"--history-fault", "late-deal"}, false},
                                           RepeatingServerCase{"StockRepeatedDeals", {"--history-fault", "repeated-deals"}, true},
                                           RepeatingServerCase{"FutureCountingInclusively",
                                                               {"--history-counting", "inclusive"}, false},
                                           RepeatingServerCase{"StockRepeatedMinutesCountingInclusively",
                                                               {"--history-fault", "repeated-minutes",
                                                                "--history-counting", "inclusive"},
                                                               true},
                                           // Servers that cut every range: the day's deals come
                                           // in windows cut short, the K-line's pages too.
                                           RepeatingServerCase{"FutureRangesCutToTheirFirst100",
                                                               {"--history-counting", "first-100"}, false},
                                           RepeatingServerCase{"StockRangesWithoutTheirEnd",
                                                               {"--history-counting", "end-exclusive"}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nuvela::simtest
