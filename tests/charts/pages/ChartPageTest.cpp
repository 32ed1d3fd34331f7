// The three chart pages against the fake futures and stock quote servers over loopback,
// logged on through the fake boot server, shown offscreen: where the chart and the
// column sit, what each page action reaches them in which order, the requests each page
// sends for the selected product (and sends none without one), and how a page comes back
// after a lost connection: the front restores the page on screen, a hidden page asks
// afresh when it is shown again.
#include "AppTestSupport.h"

#include "PageTestParts.h"
#include "SessionTestSupport.h"

#include "charts/APACMView.h"
#include "charts/APKLineView.h"
#include "charts/APLightningView.h"
#include "charts/ChartPageStandIns.h"
#include "foundation/catalogue/APData.h"
#include "foundation/catalogue/ProductCodeV3.h"
#include "quote/Vesk3Context.h"
#include "quote/Vesk3Event.h"
#include "quote/messages/TDateTime.h"
#include "quote/messages/TQuoteHisV3.h"
#include "quote/messages/TQuoteReqPriceTable.h"
#include "quote/session/NetClient.h"
#include "support/FrameReader.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace nuvela {
namespace {

using namespace std::chrono_literals;
using sessiontest::SessionTest;

using page_test::kCopper;
using page_test::kKeepAlive;
using page_test::PageTarget;
constexpr int32_t kBank = 501;    // a stock product
constexpr uint16_t kSnapshot = 123;
constexpr uint16_t kHistory = 110;
constexpr uint16_t kSubscription = 209;
constexpr auto kQuietSpell = 300ms;  // long enough for a stray request to arrive
constexpr double kServerDay = 46362.5;  // the servers' clock: 2026-12-06 12:00 UTC, in days since 1899-12-30

double serverDayOnFront() {
    TDateTime day;
    day.setNSDate(APData::nowDateTime());
    return day._value();
}

ProductPtr makeProduct(int32_t type, int32_t code, const std::string& name) {
    auto product = std::make_shared<ProductCodeV3>();
    product->setCodeIndex(static_cast<uint32_t>(code));
    product->setName(name);
    product->setAlias(name);
    product->setDot(2);
    product->setValid(true);
    product->setProductCodeType(type);
    return product;
}

// What reached a part: a page action, or a quote event (action 0) and its request's class.
struct Delivery {
    std::string part;  // "chart" or "column"
    int32_t action = 0;
    const Vesk3Event* event = nullptr;
    std::string request;  // "snapshot", "history", "other"
    bool operator==(const Delivery&) const = default;
};

std::string requestClass(const Vesk3Event& event) {
    const auto context = event.getContext();
    const auto request = context ? context->getRequest() : nullptr;
    if (dynamic_cast<const TQuoteReqPriceTable*>(request.get())) return "snapshot";
    if (dynamic_cast<const TQuoteHisV3*>(request.get())) return "history";
    return "other";
}

// A chart or column that writes what reaches it into the test's log.
class RecordingPart : public QWidget, public Vesk3EventListener, public MainWindowActionDelegate {
public:
    RecordingPart(std::string name, std::vector<Delivery>& log) : mName(std::move(name)), mLog(log) {}
    void onEvent(std::shared_ptr<Vesk3Event> event) override {
        mLog.push_back({mName, 0, event.get(), requestClass(*event)});
    }
    void actionPerformed(int32_t action, const MainWindowActionObject&, const MainWindowActionObject&) override {
        mLog.push_back({mName, action, nullptr, {}});
    }

private:
    std::string mName;
    std::vector<Delivery>& mLog;
};

// One history request as the server read it.
struct HistoryAsk {
    int32_t code = -1;
    int32_t kind = -1;
    int32_t begin = -1;
    int32_t end = -1;
    double day = 0.0;
    bool operator==(const HistoryAsk&) const = default;
};

HistoryAsk askOf(const InboundFrame& frame) {
    FrameReader reader(frame);
    HistoryAsk ask;
    ask.code = static_cast<int32_t>(reader.readWord());
    ask.kind = static_cast<int32_t>(reader.readByte());
    ask.begin = static_cast<int32_t>(reader.readDWord());
    ask.end = static_cast<int32_t>(reader.readDWord());
    ask.day = reader.readDouble();
    return ask;
}

// The code list of a snapshot or subscription frame.
std::vector<int32_t> codesOf(const InboundFrame& frame) {
    FrameReader reader(frame);
    std::vector<int32_t> codes(reader.readByte());
    for (auto& code : codes) code = static_cast<int32_t>(reader.readWord());
    return codes;
}

struct PageCase {
    const char* name;
    std::function<ChartPage*(const QRect&, ChartPageParts)> make;
    std::vector<int32_t> historyKinds;  // in sending order
    bool columnTakesPeriodAsProductToo;
};

const PageCase kPages[] = {
    {"TimeSharing", [](const QRect& frame, ChartPageParts parts) { return new APACMView(frame, nullptr, std::move(parts)); },
     {1, 0}, false},
    {"KLine", [](const QRect& frame, ChartPageParts parts) { return new APKLineView(frame, nullptr, std::move(parts)); },
     {0}, true},
    {"Tick", [](const QRect& frame, ChartPageParts parts) { return new APLightningView(frame, nullptr, std::move(parts)); },
     {0}, false},
};

void PrintTo(const PageCase& page, std::ostream* out) { *out << page.name; }


class ChartPageTest : public SessionTest, public ::testing::WithParamInterface<PageCase> {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        APData::getInstance().setCurrentSelectProductCode(nullptr);
        futuresMarket->setQuote(quoteOf(kCopper, 70000));
        stockMarket->setQuote(quoteOf(kBank, 1234));
        for (const int32_t kind : {0, 1}) {
            futuresMarket->setHistory(kCopper, kind, std::vector<_tAcceptDailyHQ>{{3974400000, 0, 0, 70000, 0, 0, 0, 0, 0}});
            stockMarket->setHistory(kBank, kind, std::vector<_tAcceptDailyHQ>{{3974400000, 0, 0, 1234, 0, 0, 0, 0, 0}});
        }
        futuresMarket->setClock(kServerDay);
        stockMarket->setClock(kServerDay);
        connectClients();
        // The front keeps the clock of the servers' time-sync answers.
        ASSERT_TRUE(test::waitUntil([] { return std::abs(serverDayOnFront() - kServerDay) < 1e-6; }));
    }

    void TearDown() override {
        target.page = nullptr;
        page.reset();
        NetClient::getInstance().reset();  // ends the clients before the fakes go
        QCoreApplication::processEvents();
        SessionTest::TearDown();
        APData::getInstance().setCurrentSelectProductCode(nullptr);
    }

    static _tCurrentHQ quoteOf(int32_t code, int64_t last) {
        _tCurrentHQ quote;
        quote.CodeIndex = code;
        quote.UpdateTime = 3974400000;
        quote.Fore_Close_Price = last;
        quote.Last_Price = last;
        return quote;
    }

    void connectClients() {
        NetClient& front = NetClient::getInstance();
        auto futuresLogin = std::make_shared<sessiontest::RecordingListener>();
        auto futuresClient = quoteClient(futuresLogin);
        ASSERT_EQ(bootLogOn(futuresClient, *futuresLogin), 0);
        futuresClient->setListener(front.listener());
        front.setNetClient(futuresClient);
        auto stockLogin = std::make_shared<sessiontest::RecordingListener>();
        auto stockClientOnFront = stockClient(stockLogin);
        ASSERT_EQ(stockLogOn(stockClientOnFront, *stockLogin), 0);
        stockClientOnFront->setListener(front.listener());
        front.setNetStockClient(stockClientOnFront);
        front.setViewDispatchTarget(&target);
        // Handed over once each long connection runs (its keep-alives arrive).
        for (auto* side : {&futures, &stock}) {
            ASSERT_TRUE(keepAliveAfter(*side, lastLogonConnection(side == &futures ? *futuresDesk : *stockDesk), 0));
        }
    }

    // Builds the page with recording parts and shows it with nothing selected, so that
    // showing it asks for nothing.
    void openPage(QSize size = {1000, 600}) {
        ChartPageParts parts{[this](QWidget*) -> ChartPagePart { return chart = new RecordingPart("chart", log); },
                             [this](QWidget*) -> ChartPagePart { return column = new RecordingPart("column", log); }};
        page.reset(GetParam().make(QRect(QPoint(0, 0), size), std::move(parts)));
        target.page = page.get();
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        QCoreApplication::processEvents();
    }

    static void select(const ProductPtr& product) { APData::getInstance().setCurrentSelectProductCode(product); }
    static MainWindowActionObject objectOf(int32_t action, const ProductPtr& product) {
        if (action == kActionRefresh) return {};
        return product;
    }

    // True once the connection has sent a keep-alive after `since` frames of it: a
    // connection idles into one, so every request sent on it before is in by then.
    bool keepAliveAfter(FakeQuoteServer& server, int connection, std::size_t since) {
        return server.waitForFrames([&](const std::vector<InboundFrame>& frames) {
            std::size_t seen = 0;
            for (const auto& frame : frames) {
                if (frame.connectionId != connection) continue;
                if (++seen > since && frame.opcode == kKeepAlive) return true;
            }
            return false;
        });
    }
    static std::size_t framesOn(const FakeQuoteServer& server, int connection) {
        return server.framesOnConnection(connection).size();
    }
    static std::vector<HistoryAsk> asks(const FakeQuoteServer& server) {
        std::vector<HistoryAsk> result;
        for (const auto& frame : server.framesWithOpcode(kHistory)) result.push_back(askOf(frame));
        return result;
    }
    static std::vector<std::vector<int32_t>> snapshots(const FakeQuoteServer& server, std::optional<int> connection = {}) {
        std::vector<std::vector<int32_t>> lists;
        for (const auto& frame : server.framesWithOpcode(kSnapshot)) {
            if (!connection || frame.connectionId == *connection) lists.push_back(codesOf(frame));
        }
        return lists;
    }

    // Waits until the server holds one snapshot of the code and the page's history asks,
    // then a quiet spell, and checks that nothing more came.
    void expectOneRequestSet(FakeQuoteServer& server, int32_t code) {
        const std::vector<int32_t> kinds = GetParam().historyKinds;
        ASSERT_TRUE(server.waitForFrames([&](const std::vector<InboundFrame>& frames) {
            std::size_t snapshotCount = 0, historyCount = 0;
            for (const auto& frame : frames) {
                snapshotCount += frame.complete && frame.opcode == kSnapshot;
                historyCount += frame.complete && frame.opcode == kHistory;
            }
            return snapshotCount >= 1 && historyCount >= kinds.size();
        }));
        QTest::qWait(static_cast<int>(kQuietSpell.count()));
        EXPECT_EQ(snapshots(server), (std::vector<std::vector<int32_t>>{{code}}));
        std::vector<HistoryAsk> expected;
        for (const int32_t kind : kinds) expected.push_back({code, kind, 0, 0, 0.0});
        std::vector<HistoryAsk> sent = asks(server);
        for (auto& ask : sent) {
            EXPECT_NEAR(ask.day, kServerDay, 1e-6) << "today's history is asked with the servers' date";
            ask.day = 0.0;
        }
        // Each history request runs on a connection of its own: the arrival order is free.
        const auto byKind = [](const HistoryAsk& a, const HistoryAsk& b) { return a.kind < b.kind; };
        std::sort(sent.begin(), sent.end(), byKind);
        std::sort(expected.begin(), expected.end(), byKind);
        EXPECT_EQ(sent, expected);
        EXPECT_TRUE(server.framesWithOpcode(kSubscription).size() <= 1u) << "a code is subscribed once per connection";
    }

    std::vector<Delivery> actionsIn(const std::vector<Delivery>& deliveries) const {
        std::vector<Delivery> actions;
        std::copy_if(deliveries.begin(), deliveries.end(), std::back_inserter(actions),
                     [](const Delivery& d) { return d.action != 0; });
        return actions;
    }
    std::size_t eventsOf(const std::string& part, const std::string& request) const {
        return static_cast<std::size_t>(std::count_if(log.begin(), log.end(), [&](const Delivery& d) {
            return d.action == 0 && d.part == part && d.request == request;
        }));
    }

    ProductPtr copper = makeProduct(ProductCodeV3::kFutures, kCopper, "沪铜2603");
    ProductPtr bank = makeProduct(ProductCodeV3::kStocks, kBank, "平安银行");
    PageTarget target;
    std::unique_ptr<ChartPage> page;
    RecordingPart* chart = nullptr;
    RecordingPart* column = nullptr;
    std::vector<Delivery> log;
};

TEST_P(ChartPageTest, TheChartFillsTheLeftAndTheColumnTheRight316Pixels) {
    page.reset(GetParam().make(QRect(0, 0, 1000, 600), {}));  // nothing installed: the stand-ins
    ASSERT_NE(dynamic_cast<EmptyChartFrame*>(page->chart()), nullptr);
    ASSERT_NE(dynamic_cast<PlainColumn*>(page->column()), nullptr);
    EXPECT_EQ(page->chart()->geometry(), QRect(0, 0, 684, 600));
    EXPECT_EQ(page->column()->geometry(), QRect(684, 0, 316, 600));
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    EXPECT_TRUE(page->chart()->isVisible());
    EXPECT_TRUE(page->column()->isVisible());

    page->resize(1400, 800);
    EXPECT_EQ(page->chart()->geometry(), QRect(0, 0, 1084, 800));
    EXPECT_EQ(page->column()->geometry(), QRect(1084, 0, 316, 800));

    // A part installed later takes the place and the size of the one before, which goes.
    QPointer<QWidget> standIn = page->chart();
    auto* installed = new RecordingPart("chart", log);
    page->installChart(installed);
    EXPECT_EQ(page->chart(), installed);
    EXPECT_EQ(installed->parentWidget(), page.get());
    EXPECT_EQ(installed->geometry(), QRect(0, 0, 1084, 800));
    EXPECT_TRUE(installed->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(standIn.isNull());
    page->resize(900, 500);
    EXPECT_EQ(installed->geometry(), QRect(0, 0, 584, 500));
    page->installColumn({});  // an empty part: the plain column again
    EXPECT_NE(dynamic_cast<PlainColumn*>(page->column()), nullptr);
    EXPECT_EQ(page->column()->geometry(), QRect(584, 0, 316, 500));
}

TEST_P(ChartPageTest, EachActionReachesTheChartThenTheColumnAndAsksForThePagesRequestSet) {
    openPage();
    EXPECT_EQ(chart->geometry(), QRect(0, 0, 684, 600));
    EXPECT_EQ(column->geometry(), QRect(684, 0, 316, 600));
    select(copper);
    for (const int32_t action : {kActionKLinePeriod, kActionProductSelected, kActionRefresh}) {
        SCOPED_TRACE(action);
        futures.clearFrames();
        log.clear();
        page->actionPerformed(action, {}, objectOf(action, copper));

        std::vector<Delivery> expected{{"chart", action, nullptr, {}}, {"column", action, nullptr, {}}};
        if (action == kActionKLinePeriod && GetParam().columnTakesPeriodAsProductToo) {
            expected.push_back({"column", kActionProductSelected, nullptr, {}});
        }
        EXPECT_EQ(actionsIn(log), expected);
        expectOneRequestSet(futures, kCopper);
        EXPECT_TRUE(futuresMarket->waitForSubscriptions({kCopper}));
        EXPECT_TRUE(stock.framesWithOpcode(kSnapshot).empty());
        EXPECT_TRUE(stock.framesWithOpcode(kHistory).empty());
    }

    // The answers reach the chart first and the column right after it.
    ASSERT_TRUE(test::waitUntil([&] { return eventsOf("column", "history") >= GetParam().historyKinds.size(); }));
    std::vector<Delivery> events;
    std::copy_if(log.begin(), log.end(), std::back_inserter(events), [](const Delivery& d) { return d.action == 0; });
    ASSERT_EQ(events.size() % 2, 0u);
    for (std::size_t i = 0; i < events.size(); i += 2) {
        EXPECT_EQ(events[i].part, "chart");
        EXPECT_EQ(events[i + 1].part, "column");
        EXPECT_EQ(events[i].event, events[i + 1].event);
    }
    EXPECT_EQ(eventsOf("chart", "snapshot"), 1u);
}

TEST_P(ChartPageTest, AStockIsAskedOfTheStockServerOnly) {
    openPage();
    select(bank);
    page->actionPerformed(kActionProductSelected, {}, bank);
    expectOneRequestSet(stock, kBank);
    EXPECT_TRUE(stockMarket->waitForSubscriptions({kBank}));
    EXPECT_TRUE(futures.framesWithOpcode(kSnapshot).empty());
    EXPECT_TRUE(futures.framesWithOpcode(kHistory).empty());
    EXPECT_TRUE(futures.framesWithOpcode(kSubscription).empty());
}

TEST_P(ChartPageTest, WithoutAProductTheActionsArePassedOnAndNothingIsSent) {
    openPage();
    // No product, and a product of a type no quote server serves.
    for (const ProductPtr& selected : {ProductPtr{}, makeProduct(7, kCopper, "未知")}) {
        select(selected);
        log.clear();
        for (const int32_t action : {kActionKLinePeriod, kActionProductSelected, kActionRefresh}) {
            page->actionPerformed(action, {}, objectOf(action, selected));
        }
        EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const Delivery& d) { return d.part == "chart"; }), 3);
    }
    QTest::qWait(static_cast<int>(kQuietSpell.count()));
    for (FakeQuoteServer* server : {&futures, &stock}) {
        for (const uint16_t opcode : {kSnapshot, kHistory, kSubscription}) {
            EXPECT_TRUE(server->framesWithOpcode(opcode).empty()) << opcode;
        }
    }
}

TEST_P(ChartPageTest, AfterACutThePageOnScreenGetsItsSnapshotAndPushesBackWithoutAsking) {
    openPage();
    select(copper);
    page->actionPerformed(kActionProductSelected, {}, copper);
    expectOneRequestSet(futures, kCopper);
    ASSERT_TRUE(futuresMarket->waitForSubscriptions({kCopper}));
    ASSERT_TRUE(test::waitUntil([&] { return eventsOf("column", "snapshot") == 1; }));

    const int firstConnection = lastLogonConnection(*futuresDesk);
    const std::size_t historyBefore = futures.framesWithOpcode(kHistory).size();
    futuresMarket->setQuote(quoteOf(kCopper, 70500));
    futures.closeConnection(firstConnection);
    ASSERT_TRUE(futuresDesk->waitForLogons(2, 10s));
    const int secondConnection = lastLogonConnection(*futuresDesk);
    ASSERT_NE(secondConnection, firstConnection);

    ASSERT_TRUE(test::waitUntil([&] { return futuresMarket->subscriptions(secondConnection).count(kCopper) == 1; }));
    ASSERT_TRUE(test::waitUntil([&] { return !snapshots(futures, secondConnection).empty(); }));
    EXPECT_EQ(snapshots(futures, secondConnection), (std::vector<std::vector<int32_t>>{{kCopper}}));
    // The answer to the restored snapshot reaches both parts like the first one did.
    EXPECT_TRUE(test::waitUntil([&] { return eventsOf("column", "snapshot") == 2; }));
    EXPECT_EQ(eventsOf("chart", "snapshot"), 2u);
    EXPECT_EQ(futures.framesWithOpcode(kHistory).size(), historyBefore) << "the page asked nothing itself";
    EXPECT_TRUE(actionsIn(log) == (std::vector<Delivery>{{"chart", 2, nullptr, {}}, {"column", 2, nullptr, {}}}));
}

TEST_P(ChartPageTest, AHiddenPageIsNotRestoredByACutAndAsksAfreshWhenShownAgain) {
    openPage();
    select(copper);
    page->actionPerformed(kActionProductSelected, {}, copper);
    expectOneRequestSet(futures, kCopper);
    ASSERT_TRUE(futuresMarket->waitForSubscriptions({kCopper}));

    // Hidden, the page gets no events: a snapshot sent again for it would serve nobody.
    page->hide();
    const int firstConnection = lastLogonConnection(*futuresDesk);
    futures.closeConnection(firstConnection);
    ASSERT_TRUE(futuresDesk->waitForLogons(2, 10s));
    const int secondConnection = lastLogonConnection(*futuresDesk);
    // The subscription comes back (none is ever withdrawn), then the connection idles.
    ASSERT_TRUE(test::waitUntil([&] { return futuresMarket->subscriptions(secondConnection).count(kCopper) == 1; }));
    ASSERT_TRUE(keepAliveAfter(futures, secondConnection, framesOn(futures, secondConnection)));
    EXPECT_TRUE(snapshots(futures, secondConnection).empty());

    // Shown again with no action: it refreshes itself.
    futures.clearFrames();
    log.clear();
    page->show();
    ASSERT_TRUE(test::waitUntil([&] { return actionsIn(log).size() == 2; }));
    EXPECT_EQ(actionsIn(log), (std::vector<Delivery>{{"chart", kActionRefresh, nullptr, {}},
                                                     {"column", kActionRefresh, nullptr, {}}}));
    expectOneRequestSet(futures, kCopper);

    // Shown and sent an action at once, as the view manager does: the action alone asks.
    page->hide();
    futures.clearFrames();
    log.clear();
    page->show();
    page->actionPerformed(kActionProductSelected, {}, copper);
    expectOneRequestSet(futures, kCopper);
    EXPECT_EQ(actionsIn(log), (std::vector<Delivery>{{"chart", kActionProductSelected, nullptr, {}},
                                                     {"column", kActionProductSelected, nullptr, {}}}));
}

INSTANTIATE_TEST_SUITE_P(Pages, ChartPageTest, ::testing::ValuesIn(kPages),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nuvela
