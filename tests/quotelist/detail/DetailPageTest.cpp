// The data-detail page against fake quote servers over loopback: each tab's history
// request, the back-fill of composed tabs, the rows and their look, the rows of answers a
// server spoilt by re-sending records, and the answers that must not reach the list
// (another product, another kind, an earlier request, a failed exchange, the day before of a
// server that had not begun the day asked), with and without a selected product.
#include "WireTime.h"

#include "charts/record/IntradayMinutes.h"
#include "foundation/APUtils.h"
#include "foundation/ServerClock.h"
#include "foundation/catalogue/APData.h"
#include "foundation/catalogue/Period.h"
#include "platform/MainThread.h"
#include "platform/Timing.h"
#include "quote/Vesk3Client.h"
#include "quote/Vesk3Context.h"
#include "quote/Vesk3Event.h"
#include "quote/messages/TQuoteHisV3.h"
#include "quote/messages/TQuotePriceTableRes.h"
#include "quote/messages/QuoteFieldId.h"
#include "quote/messages/TQuoteReqPriceTable.h"
#include "quote/messages/TQuoteZipHQV3.h"
#include "quote/wire/Vesk3Reader.h"
#include "quote/wire/Vesk3StreamBuffer.h"
#include "quote/session/NetClient.h"
#include "quote/session/ViewDispatchTarget.h"
#include "quotelist/DetailTabKind.h"
#include "quotelist/DetailTableModel.h"
#include "quotelist/DetailView.h"
#include "quotelist/ExtendsKLine.h"
#include "shell/kit/APLabel.h"
#include "shell/kit/APTableView.h"
#include "shell/kit/TabsView.h"
#include "support/FakeQuoteServer.h"
#include "support/FrameReader.h"
#include "support/Responder.h"
#include "support/protocol/FakeQuoteMarket.h"
#include "support/protocol/HistoryFaults.h"
#include "support/protocol/HistoryKeeping.h"
#include "support/protocol/HistoryRange.h"
#include "support/protocol/QuoteReplyFrames.h"

#include <QColor>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QItemSelectionModel>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace nuvela {
namespace {

using namespace std::chrono_literals;
using test::wire;

// The fields of one history request as the server read them.
struct HistoryAsk {
    int32_t code = -1;
    int32_t kind = -1;
    int32_t begin = 0;
    int32_t end = 0;
    double day = 0.0;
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

ProductPtr product(uint32_t code, const std::string& name, const std::string& alias2, uint32_t dot, int32_t type) {
    auto p = std::make_shared<ProductCodeV3>();
    p->setCodeIndex(code);
    p->setName(name);
    p->setAlias(alias2);
    p->setAlias2(alias2);
    p->setDot(dot);
    p->setValid(true);
    p->setProductCodeType(type);
    return p;
}

std::vector<_tKLine> barSeries(std::size_t count, int64_t start, int64_t step) {
    std::vector<_tKLine> bars;
    for (std::size_t i = 0; i < count; ++i) {
        const auto n = static_cast<int64_t>(i);
        const int64_t close = 70000 + (n % 37) * 10 - 180;
        bars.push_back({start + n * step, close - 10, close + 40, close - 50, close, 1000 + n, 5 + n % 11, 350000 + n,
                        close, 0});
    }
    return bars;
}

// The day's minute records from the session that opens at `open`: the first is the
// reference record carrying the previous close.
std::vector<_tAcceptMinHQ> minuteSeries(std::size_t count, int64_t reference,
                                        int64_t open = wire("2026-03-02 09:00:00")) {
    std::vector<_tAcceptMinHQ> records{{open - 60, 0, 0, reference, 0, 0, 0, 0}};
    for (std::size_t i = 1; i < count; ++i) {
        const auto n = static_cast<int64_t>(i);
        records.push_back({open + 60 * n, 3 + n, 900 + n, reference + 10, -10, 10, 10, 1});
    }
    return records;
}

// The day's deals: the first is the reference record; each deal adds a lot to the day's volume.
std::vector<_tAcceptDailyHQ> tickSeries(std::size_t count, int64_t reference) {
    std::vector<_tAcceptDailyHQ> records{{wire("2026-03-02 08:59:00"), 0, 0, reference, 0, 0, 0, 0, 0}};
    for (std::size_t i = 1; i < count; ++i) {
        const auto n = static_cast<int64_t>(i);
        records.push_back({wire("2026-03-02 09:00:00") + 3 * n, n, 900, reference - 10, 0, 10, 10, 4, 6});
    }
    return records;
}

// Stands in for the view manager: the page is on screen, every quote event the connection
// front hands over goes to it, and the history answers among them are counted (the page
// also asks for the product's snapshot, whose answers come as they come).
class PageOnScreen : public ViewDispatchTarget, public Vesk3EventListener {
public:
    Vesk3EventListener* currentViewListener() override { return this; }
    void onEvent(std::shared_ptr<Vesk3Event> event) override {
        const auto context = event ? event->getContext() : nullptr;
        const bool history = context && dynamic_cast<const TQuoteHisV3*>(context->getRequest().get());
        if (history) ++events;
        if (page) page->onEvent(std::move(event));
        if (history && afterAnswer) afterAnswer();
    }
    DetailView* page = nullptr;
    int events = 0;                    // history answers
    std::function<void()> afterAnswer;  // a look at the page after each history answer
};

class DetailPageTest : public ::testing::Test {
protected:
    static constexpr uint32_t kCopperCode = 301;
    static constexpr uint32_t kZincCode = 302;
    static constexpr uint32_t kStockCode = 501;
    static constexpr int64_t kReference = 70000;
    static constexpr std::size_t kOneMinuteBars = 400;
    static constexpr std::size_t kFiveMinuteBars = 600;
    static constexpr std::size_t kDailyBars = 900;
    static constexpr std::size_t kMinuteRecords = 242;
    static constexpr std::size_t kTicks = 30;

    void SetUp() override {
        Timing timing;
        timing.connectTimeout = 2000ms;
        timing.exchangeDeadline = 5000ms;
        timing.idlePoll = 10ms;
        Timing::set(timing);
        // Events reach the GUI thread through a queue of our own rather than Qt's, so that
        // ThreadSanitizer sees the hand-off; the page is driven without being painted.
        gui.install();
        ASSERT_TRUE(futures.start());
        ASSERT_TRUE(stock.start());
        futuresMarket = std::make_unique<FakeQuoteMarket>(futures);
        stockMarket = std::make_unique<FakeQuoteMarket>(stock);
        for (const uint32_t code : {kCopperCode, kZincCode}) fillHistory(*futuresMarket, code);
        fillHistory(*stockMarket, kStockCode);

        NetClient& front = NetClient::getInstance();
        front.setNetClient(clientOf(futures));
        front.setNetStockClient(clientOf(stock));
        APData::getInstance().setFore_Close_Price(0);
        APData::getInstance().setCurrentSelectProductCode(copper);
        page = std::make_unique<DetailView>(QRect(0, 0, 1200, 700));
        screen.page = page.get();
        front.setViewDispatchTarget(&screen);
    }

    void TearDown() override {
        NetClient::getInstance().reset();  // ends both clients, forgets the screen
        gui.runPending();
        page.reset();
        futuresMarket.reset();
        stockMarket.reset();
        futures.stop();
        stock.stop();
        APData::getInstance().setCurrentSelectProductCode(nullptr);
        APData::getInstance().setFore_Close_Price(0);
        Timing::reset();
    }

    static std::shared_ptr<Vesk3Client> clientOf(FakeQuoteServer& server) {
        auto client = Vesk3Client::newClient();
        client->setHost("127.0.0.1", server.port());  // history needs no logon
        client->setListener(NetClient::getInstance().listener());
        return client;
    }

    static void fillHistory(FakeQuoteMarket& market, uint32_t code) {
        const auto c = static_cast<int32_t>(code);
        market.setHistory(c, 0, tickSeries(kTicks, kReference));
        market.setHistory(c, 1, minuteSeries(kMinuteRecords, kReference));
        market.setHistory(c, 2, barSeries(kOneMinuteBars, wire("2026-03-02 09:00"), 60));
        market.setHistory(c, 3, barSeries(kFiveMinuteBars, wire("2026-02-20 09:00"), 300));
        market.setHistory(c, 4, barSeries(kDailyBars, wire("2023-09-01 15:00"), 86400));
    }

    std::vector<HistoryAsk> asks(FakeQuoteServer& server, std::size_t count, Millis timeout = 5000ms) {
        std::vector<HistoryAsk> result;
        for (const auto& frame : server.waitForFrames(count, 110, timeout)) result.push_back(askOf(frame));
        return result;
    }

    // Runs the GUI thread's posted work and Qt's events until the condition holds.
    bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000) {
        QElapsedTimer clock;
        clock.start();
        while (!condition()) {
            if (clock.elapsed() > timeoutMs) return false;
            if (gui.runUntil(condition, 10ms)) break;
            QCoreApplication::processEvents();
        }
        return true;
    }

    int rows() const { return page->model()->rowCount(); }
    std::string cellText(int row, int column) const { return page->model()->cellModel(row, column).stringValue(); }
    uint32_t cellColor(int row, int column) const { return page->model()->cellModel(row, column).color(); }
    bool lastRowSelected() const {
        const auto selected = page->tableView()->selectionModel()->selectedRows();
        return selected.size() == 1 && selected.front().row() == rows() - 1;
    }
    // Waits until the page has been handed `count` events in all.
    bool eventsHandled(int count) { return waitUntil([&] { return screen.events >= count; }); }

    // A snapshot answer or a push, handed to the page as the front hands it over (the
    // clients here hold no long connection).
    void deliver(const Bytes& frame, const std::shared_ptr<Vesk3Request>& message) {
        auto context = std::make_shared<Vesk3Context>();
        context->set_reader(std::make_shared<Vesk3Reader>(Vesk3StreamBuffer::inputBufferWithData(frame)));
        context->set_request(message);
        message->receiveContext(context);
        page->onEvent(std::make_shared<Vesk3Event>(context));
    }
    // The minute tab of a night-session future on Monday afternoon, with its minutes listed
    // and its snapshot taken; the snapshot's quote.
    _tCurrentHQ openNightMinutes() {
        ProductPtr night = product(kCopperCode, "沪铜2603", "CU2603", 1, ProductCodeV3::kFutures);
        auto sessions = std::make_shared<Period>();
        for (const auto& [start, stop] : {std::pair{"21:00", "01:00"}, std::pair{"09:00", "10:15"},
                                          std::pair{"10:30", "11:30"}, std::pair{"13:30", "15:00"}}) {
            auto window = std::make_shared<Period>();
            window->setStart(start);
            window->setStop(stop);
            sessions->array().push_back(window);
        }
        night->setPeriod(sessions);
        APData::getInstance().setCurrentSelectProductCode(night);
        // The server's clock says the afternoon, as its time-sync answers would.
        ServerClock::getInstance().set(
            APUtils::timeIntervalSince1900ToDate(1, static_cast<double>(wire("2026-03-02 14:30:00")), 0));
        _tCurrentHQ quote;
        quote.CodeIndex = kCopperCode;
        quote.UpdateTime = wire("2026-03-02 14:30:00");
        quote.Fore_Close_Price = kReference;
        page->tabView()->clickAction(1);
        EXPECT_TRUE(eventsHandled(1));
        deliver(QuoteReplyFrames::snapshotReply({quote}), std::make_shared<TQuoteReqPriceTable>());
        EXPECT_TRUE(page->productQuote().hasQuote());
        return quote;
    }

    ProductPtr copper = product(kCopperCode, "沪铜2603", "CU2603", 1, ProductCodeV3::kFutures);
    ProductPtr zinc = product(kZincCode, "沪锌2604", "ZN2604", 0, ProductCodeV3::kFutures);
    ProductPtr bank = product(kStockCode, "平安银行", "PAYH", 2, ProductCodeV3::kStocks);
    MainThreadQueue gui;
    FakeQuoteServer futures;
    FakeQuoteServer stock;
    std::unique_ptr<FakeQuoteMarket> futuresMarket;
    std::unique_ptr<FakeQuoteMarket> stockMarket;
    PageOnScreen screen;
    std::unique_ptr<DetailView> page;
};

struct TabCase {
    int tab;
    int32_t kind;
    int32_t begin;
    int32_t end;
    bool dated;          // ticks and minute records name today's trading day
    const char* title;   // the title line after the product's name and English name
    std::size_t series;  // items the server holds for the kind
};

const TabCase kTabCases[] = {
    {0, 0, 0, 0, true, "分笔明细", 30},
    {1, 1, 0, 0, true, "分时明细", 242},
    {2, 2, -1, 255, false, "1分钟K线明细", 400},
    {3, 2, -1, 255, false, "3分钟K线明细", 400},
    {4, 3, -1, 255, false, "5分钟K线明细", 600},
    {5, 3, -1, 255, false, "10分钟K线明细", 600},
    {6, 3, -1, 255, false, "15分钟K线明细", 600},
    {7, 3, -1, 255, false, "30分钟K线明细", 600},
    {8, 3, -1, 255, false, "60分钟K线明细", 600},
    {9, 3, -1, 255, false, "120分钟K线明细", 600},
    {10, 3, -1, 255, false, "180分钟K线明细", 600},
    {11, 4, -1, 255, false, "日K线明细", 900},
    {12, 4, -1, 255, false, "周K线明细", 900},
    {13, 4, -1, 255, false, "月K线明细", 900},
    {14, 4, -1, 255, false, "年K线明细", 900},
};

// Every tab, clicked on the strip: its request for the selected product, the back-fill of
// the older base bars when it composes, and its rows oldest first with the newest selected.
TEST_F(DetailPageTest, EachTabAsksForItsHistoryAndListsTheAnswer) {
    for (const TabCase& c : kTabCases) {
        SCOPED_TRACE(c.tab);
        futures.clearFrames();
        const int eventsBefore = screen.events;
        page->tabView()->clickAction(c.tab);
        EXPECT_EQ(page->tabSelectIndex(), c.tab);
        EXPECT_EQ(page->titleText().toStdString(), std::string("沪铜2603  CU2603 ") + c.title);

        const DetailTabKind& kind = *DetailTabKind::of(c.tab);
        const std::size_t expectedAsks = kind.isComposed() ? 2 : 1;
        ASSERT_TRUE(eventsHandled(eventsBefore + static_cast<int>(expectedAsks)));
        const auto sent = asks(futures, expectedAsks);
        ASSERT_EQ(sent.size(), expectedAsks);
        EXPECT_EQ(sent[0].code, static_cast<int32_t>(kCopperCode));
        EXPECT_EQ(sent[0].kind, c.kind);
        EXPECT_EQ(sent[0].begin, c.begin);
        EXPECT_EQ(sent[0].end, c.end);
        EXPECT_EQ(sent[0].day != 0.0, c.dated);

        std::vector<std::string> expectedTimes;
        if (c.kind <= 1) {
            // The reference record is not a row.
            ASSERT_EQ(static_cast<std::size_t>(rows()), c.series - 1);
            EXPECT_EQ(cellText(0, 0), c.kind == 0 ? "2026-03-02 09:00:03" : "2026-03-02 09:01:00");
        } else if (!kind.isComposed()) {
            ASSERT_EQ(rows(), 255);
        } else {
            // The back-fill asks the items before the newest 255, down to their oldest, and the
            // page composes all.
            const auto offset = static_cast<int32_t>(c.series) - 255;
            EXPECT_EQ(sent[1].kind, c.kind);
            EXPECT_EQ(sent[1].begin, std::max(offset - 2000, 0));
            EXPECT_EQ(sent[1].end, offset);
            const auto start = c.kind == 2 ? wire("2026-03-02 09:00") : c.kind == 3 ? wire("2026-02-20 09:00")
                                                                                     : wire("2023-09-01 15:00");
            const auto step = c.kind == 2 ? 60 : c.kind == 3 ? 300 : 86400;
            std::vector<TKLine> all;
            for (const auto& bar : barSeries(c.series, start, step)) all.emplace_back(bar);
            const auto composed = ExtendsKLine::composeKLine(c.kind, kind.composeType, all);
            ASSERT_EQ(static_cast<std::size_t>(rows()), composed.size());
            const HistoryCellContext context{1, 8, 0};
            EXPECT_EQ(cellText(0, 0),
                      HistoryCell::time(composed.front()._data().time, HistoryCell::kMinutesPattern, context)
                          .stringValue());
            EXPECT_EQ(cellText(rows() - 1, 0),
                      HistoryCell::time(composed.back()._data().time, HistoryCell::kMinutesPattern, context)
                          .stringValue());
        }
        EXPECT_EQ(page->model()->columnCount(), c.kind == 0 || c.kind == 1 ? 7 : 8);
        EXPECT_TRUE(lastRowSelected());
    }
}

// The back-fill of a composed tab reaches up to 2,000 items before the first answer, is
// asked once, and not at all when the first answer starts at the first item.
TEST_F(DetailPageTest, ComposedTabsAskOnceForTheBaseBarsBeforeTheirFirstAnswer) {
    struct Case {
        std::size_t series;
        std::optional<std::pair<int32_t, int32_t>> backFill;
    };
    const Case cases[] = {{2755, {{500, 2500}}}, {1255, {{0, 1000}}}, {200, std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.series);
        futuresMarket->setHistory(kCopperCode, 3, barSeries(c.series, wire("2025-12-01 09:00"), 300));
        futures.clearFrames();
        const int eventsBefore = screen.events;
        page->tabView()->clickAction(6);  // 15 minutes from five-minute bars
        ASSERT_TRUE(eventsHandled(eventsBefore + (c.backFill ? 2 : 1)));
        const auto sent = asks(futures, 3, 300ms);  // never a third
        ASSERT_EQ(sent.size(), c.backFill ? 2u : 1u);
        if (c.backFill) {
            EXPECT_EQ(sent[1].kind, 3);
            EXPECT_EQ(std::make_pair(sent[1].begin, sent[1].end), *c.backFill);
        }
        // The rows are the bars from the first item fetched on, composed at once.
        const auto all = barSeries(c.series, wire("2025-12-01 09:00"), 300);
        const auto first = static_cast<std::ptrdiff_t>(c.backFill ? c.backFill->first : 0);
        std::vector<TKLine> fetched(all.begin() + first, all.end());
        const auto composed = ExtendsKLine::composeKLine(3, kCompose15Minutes, fetched);
        ASSERT_EQ(static_cast<std::size_t>(rows()), composed.size());
        EXPECT_EQ(cellText(0, 5), std::to_string(composed.front()._data().acceptVol));
    }
}

// Minute records and ticks: the first record of the day's series is the reference, which
// colours the rows and becomes the product's reference price.
TEST_F(DetailPageTest, TheDaysSeriesGivesItsReferenceAndNotARow) {
    APData::getInstance().setFore_Close_Price(1);
    page->tabView()->clickAction(1);
    ASSERT_TRUE(eventsHandled(1));
    ASSERT_EQ(rows(), 241);
    EXPECT_EQ(APData::getInstance().Fore_Close_Price(), kReference);
    EXPECT_EQ(cellText(0, 1), "7001.0");
    EXPECT_EQ(cellColor(0, 1), HistoryCell::kYellow) << "the minute price column is not coloured";
    EXPECT_EQ(cellColor(0, 2), HistoryCell::kWhite) << "bid 70000 equals the reference";
    EXPECT_EQ(cellColor(0, 3), HistoryCell::kRed);
    EXPECT_EQ(cellColor(0, 6), HistoryCell::kWhite);
    // What the table view reads: the same text and colour, right-aligned.
    const QModelIndex ask = page->model()->index(0, 3);
    EXPECT_EQ(page->model()->data(ask, Qt::DisplayRole).toString(), QString::fromStdString(cellText(0, 3)));
    EXPECT_EQ(page->model()->data(ask, Qt::ForegroundRole).value<QColor>(), QColor(0xFF, 0x00, 0x00));
    EXPECT_TRUE(page->model()->data(ask, Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
    EXPECT_EQ(page->model()->headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), QString("卖一价"));

    futuresMarket->setHistory(kCopperCode, 0, tickSeries(2, kReference));
    page->tabView()->clickAction(0);
    ASSERT_TRUE(eventsHandled(2));
    ASSERT_EQ(rows(), 1);
    EXPECT_EQ(cellText(0, 1), "6999.0");
    EXPECT_EQ(cellColor(0, 1), HistoryCell::kGreen);

    // One record is only the reference: the answer is ignored.
    futuresMarket->setHistory(kCopperCode, 1, minuteSeries(1, kReference));
    page->tabView()->clickAction(1);
    ASSERT_TRUE(eventsHandled(3));
    EXPECT_EQ(rows(), 0);
}

// ---- answers of a server that re-sends records ----------------------------------------------

// The day's deals and the bars as such a server sends them (HistoryFaults): the tick tab
// lists the clean answer's deals and takes its previous close, the bar tabs list the clean
// answer's bars, composed or not, back-filled or not.
TEST_F(DetailPageTest, EveryTabListsTheRowsOfTheCleanAnswerWhateverTheServerResent) {
    struct Case {
        int tab;
        std::vector<HistoryFault> faults;
    };
    const Case cases[] = {
        {0, HistoryFaults::dealFaults()},
        {1, HistoryFaults::minuteFaults()},
        {2, HistoryFaults::barFaults()},   // one minute, as sent
        {6, HistoryFaults::barFaults()},   // fifteen minutes from five-minute bars, back-filled
        {11, HistoryFaults::barFaults()},  // days, as sent
        {12, HistoryFaults::barFaults()},  // weeks from days, back-filled
    };
    futuresMarket->setHistory(kCopperCode, 0, tickSeries(300, kReference));
    // Every cell of the list as the table shows it.
    const auto shown = [&] {
        std::vector<std::pair<std::string, uint32_t>> cells;
        for (int row = 0; row < rows(); ++row) {
            for (int column = 0; column < page->model()->columnCount(); ++column)
                cells.emplace_back(cellText(row, column), cellColor(row, column));
        }
        return cells;
    };
    const auto showTab = [&](int tab) {
        APData::getInstance().setFore_Close_Price(1);
        const int eventsBefore = screen.events;
        page->tabView()->clickAction(tab);
        return eventsHandled(eventsBefore + (DetailTabKind::of(tab)->isComposed() ? 2 : 1));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        futuresMarket->setHistoryFault(std::nullopt);
        ASSERT_TRUE(showTab(c.tab));
        const auto clean = shown();
        const int cleanRows = rows();
        ASSERT_GT(cleanRows, 10);
        for (const HistoryFault fault : c.faults) {
            SCOPED_TRACE(HistoryFaults::name(fault));
            futuresMarket->setHistoryFault(fault);
            ASSERT_TRUE(showTab(c.tab));
            ASSERT_EQ(rows(), cleanRows);
            EXPECT_EQ(shown(), clean);
            if (c.tab <= 1) {
                EXPECT_EQ(APData::getInstance().Fore_Close_Price(), kReference);
            }
            EXPECT_TRUE(lastRowSelected());
        }
    }
}

// The minute tab lists the minutes the intraday chart lays from the same answer, whatever the
// server repeated: the same records from the first minute the answer holds (the chart also
// stands that minute for the minutes of the session before it).
TEST_F(DetailPageTest, TheMinuteTabListsTheIntradayChartsMinutesWhateverTheServerRepeated) {
    const std::vector<_tAcceptMinHQ> day = minuteSeries(kMinuteRecords, kReference);
    std::vector<std::optional<HistoryFault>> faults{std::nullopt};
    faults.insert(faults.end(), HistoryFaults::minuteFaults().begin(), HistoryFaults::minuteFaults().end());
    for (const std::optional<HistoryFault>& fault : faults) {
        SCOPED_TRACE(fault ? HistoryFaults::name(fault.value()) : "as the series holds them");
        futuresMarket->setHistoryFault(fault);
        APData::getInstance().setFore_Close_Price(1);
        const int eventsBefore = screen.events;
        page->tabView()->clickAction(1);
        ASSERT_TRUE(eventsHandled(eventsBefore + 1));

        std::vector<_tAcceptMinHQ> listed;
        for (const TAcceptMinHQ& row : std::get<std::vector<TAcceptMinHQ>>(page->model()->rows()))
            listed.push_back(row._data());
        const std::vector<_tAcceptMinHQ> sent = fault ? HistoryFaults::minutes(*fault, day, {0, day.size()}) : day;
        IntradayMinutes chart{SessionLayout(std::vector<std::pair<std::string, std::string>>{{"09:00", "15:00"}})};
        ASSERT_TRUE(chart.loadHistory(sent, 0));
        ASSERT_FALSE(listed.empty());
        std::vector<_tAcceptMinHQ> laid;
        for (const _tAcceptMinHQ& minute : chart.minutes()) {
            if (minute.time >= listed.front().time) laid.push_back(minute);
        }
        EXPECT_EQ(listed.size(), kMinuteRecords - 1);
        EXPECT_EQ(listed, laid);
        EXPECT_EQ(listed.back(), day.back()) << "the newest minute last";
        EXPECT_EQ(APData::getInstance().Fore_Close_Price(), chart.basePrice());
        EXPECT_EQ(chart.basePrice(), kReference);
    }
}

// However a server counts a page (the newest 255 answered with 255 bars, or with 256 from
// the item 255 places before the newest; a range whole, its first 100 items only, without
// its end item, or both), every bar tab lists every bar it sent: a tab of base bars lists
// the newest page whole; a composed tab back-fills the items before that page's first and
// composes them all. After every answer the base bars of a composed tab are the newest of
// the series with no hole, and its rows are composed from them: a back-fill answer that
// came short waits for the rest. No item is asked more than twice (a third time at most of
// a server of both habits), and the whole series ("0, 0") never.
TEST_F(DetailPageTest, EveryBarTabListsEveryBarSentWhicheverWayTheServerCounts) {
    const auto barsOf = [&] {
        std::vector<_tKLine> bars;
        for (const TKLine& row : std::get<std::vector<TKLine>>(page->model()->rows())) bars.push_back(row._data());
        return bars;
    };
    const auto composedOf = [](const TabCase& c, const std::vector<TKLine>& base) {
        std::vector<_tKLine> composed;
        for (const TKLine& bar : ExtendsKLine::composeKLine(c.kind, DetailTabKind::of(c.tab)->composeType, base))
            composed.push_back(bar._data());
        return composed;
    };
    for (const HistoryCounting& counting : HistoryCounting::everyWay(100)) {
        futuresMarket->setHistoryCounting(counting);
        for (const TabCase& c : kTabCases) {
            if (c.kind <= 1) continue;
            SCOPED_TRACE(::testing::Message() << counting << ", tab " << c.tab);
            futures.clearFrames();
            const DetailTabKind& kind = *DetailTabKind::of(c.tab);
            const auto start = c.kind == 2 ? wire("2026-03-02 09:00") : c.kind == 3 ? wire("2026-02-20 09:00")
                                                                                     : wire("2023-09-01 15:00");
            const auto all = barSeries(c.series, start, c.kind == 2 ? 60 : c.kind == 3 ? 300 : 86400);
            std::vector<TKLine> whole(all.begin(), all.end());
            const HistoryRange newest = HistoryRange::select(all.size(), -1, DetailView::kNewestBars, counting);
            if (!kind.isComposed()) {
                const int eventsBefore = screen.events;
                page->tabView()->clickAction(c.tab);
                ASSERT_TRUE(eventsHandled(eventsBefore + 1));
                EXPECT_EQ(barsOf(), std::vector<_tKLine>(all.begin() + static_cast<std::ptrdiff_t>(newest.offset), all.end()));
                continue;
            }
            int holes = 0;
            screen.afterAnswer = [&] {
                const std::vector<TKLine>& base = page->baseBars();
                const auto same = [](const TKLine& a, const TKLine& b) { return a._data() == b._data(); };
                const bool tail = base.size() <= whole.size() &&
                                  std::equal(base.begin(), base.end(), whole.end() - static_cast<std::ptrdiff_t>(base.size()), same);
                if (!tail || barsOf() != composedOf(c, base)) ++holes;
            };
            page->tabView()->clickAction(c.tab);
            const std::vector<_tKLine> composed = composedOf(c, whole);
            EXPECT_TRUE(waitUntil([&] { return barsOf() == composed; })) << page->baseBars().size() << " base bars of " << all.size() << ", asked " << futures.framesWithOpcode(110).size();
            screen.afterAnswer = nullptr;
            EXPECT_EQ(holes, 0) << "rows that do not join the newest bars";

            std::vector<int> asked(all.size(), 0);
            for (const auto& frame : futures.framesWithOpcode(110)) {
                const HistoryAsk ask = askOf(frame);
                EXPECT_FALSE(ask.begin == 0 && ask.end == 0) << "the whole series asked";
                const HistoryRange named = HistoryRange::asked(all.size(), ask.begin, ask.end);
                for (std::size_t item = named.offset; item < named.offset + named.count; ++item) ++asked[item];
            }
            const int most = counting.firstItemsOnly && counting.endExclusive ? 3 : 2;
            EXPECT_LE(*std::max_element(asked.begin(), asked.end()), most);
            if (counting.firstItemsOnly || counting.endExclusive) continue;
            const auto both = asks(futures, 2);
            ASSERT_EQ(both.size(), 2u);
            EXPECT_EQ(both[1].end, static_cast<int32_t>(newest.offset)) << "the first answer's oldest item";
            EXPECT_EQ(both[1].begin, 0);
        }
    }
}

// A server that keeps only its newest 1,200 bars (600 day bars) and numbers them from the
// oldest it keeps, while a bar opens after every answer: each answer of the back-fill numbers
// every bar lower than the answer before it did. However the server counts a page, a
// composed tab's base bars are every bar from the oldest the server kept at its last answer
// to the newest of its first answer, with no hole, and its rows are composed from them.
TEST_F(DetailPageTest, AComposedTabBackFillsASeriesThatMovesWithNoHole) {
    constexpr std::size_t kBars = 1500;
    constexpr std::size_t kAhead = 100;  // bars that open while the page asks
    const HistoryKeeping keeping{1200, kAhead, 1};
    const auto bars = [](const std::vector<TKLine>& rows) {
        std::vector<_tKLine> data;
        for (const TKLine& row : rows) data.push_back(row._data());
        return data;
    };
    for (const HistoryCounting& counting : HistoryCounting::everyWay(100)) {
        futuresMarket->setHistoryCounting(counting);
        for (const TabCase& c : kTabCases) {
            const DetailTabKind& kind = *DetailTabKind::of(c.tab);
            if (c.kind <= 1 || !kind.isComposed()) continue;
            SCOPED_TRACE(::testing::Message() << counting << ", tab " << c.tab);
            const auto start = c.kind == 2 ? wire("2026-03-02 09:00") : c.kind == 3 ? wire("2026-02-20 09:00")
                                                                                     : wire("2019-09-02 15:00");
            const auto all = barSeries(kBars, start, c.kind == 2 ? 60 : c.kind == 3 ? 300 : 86400);
            futuresMarket->setHistory(kCopperCode, c.kind, all);
            futuresMarket->setHistoryKeeping(keeping);
            futures.clearFrames();
            const int eventsBefore = screen.events;
            page->tabView()->clickAction(c.tab);
            ASSERT_TRUE(waitUntil([&] { return screen.events >= eventsBefore + 2 && !page->awaitingHistory(); }));

            const std::size_t answers = futures.framesWithOpcode(110).size();
            const HistoryKeeping::Kept last = keeping.kept(c.kind, kBars - kAhead + std::min(kAhead, answers - 1));
            const std::vector<TKLine> held(all.begin() + static_cast<std::ptrdiff_t>(last.first), all.end() - kAhead);
            EXPECT_EQ(bars(page->baseBars()), bars(held));
            EXPECT_EQ(bars(std::get<std::vector<TKLine>>(page->model()->rows())),
                      bars(ExtendsKLine::composeKLine(c.kind, kind.composeType, held)));
        }
    }
}

// A back-fill answered with items of another range (items 100 to 199 for the range 500 to
// 2500) takes none of them: the same range is asked again, and the base bars join the newest
// with no hole.
TEST_F(DetailPageTest, ABackFillAnswerOfAnotherRangeIsAskedAgain) {
    const auto all = barSeries(2755, wire("2025-12-01 09:00"), 300);
    auto strays = std::make_shared<std::atomic<int>>(1);
    futures.onOpcode(110, [all, strays](const InboundFrame& frame, Responder& responder) {
        const HistoryAsk ask = askOf(frame);
        HistoryRange range = HistoryRange::select(all.size(), ask.begin, ask.end);
        if (ask.begin >= 0 && strays->fetch_sub(1) > 0) range = {100, 100};
        const std::vector<_tKLine> page(all.begin() + static_cast<std::ptrdiff_t>(range.offset),
                                        all.begin() + static_cast<std::ptrdiff_t>(range.offset + range.count));
        responder.send(QuoteReplyFrames::historyReply(ask.kind, 0, ask.code, static_cast<int32_t>(range.offset),
                                                      HistorySeries(page)));
    });
    futures.clearFrames();
    page->tabView()->clickAction(6);  // 15 minutes from five-minute bars
    ASSERT_TRUE(waitUntil([&] { return screen.events >= 3 && !page->awaitingHistory(); }));
    std::vector<HistoryAsk> sent;  // all there are: no request is outstanding
    for (const auto& frame : futures.framesWithOpcode(110)) sent.push_back(askOf(frame));
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(std::make_pair(sent[1].begin, sent[1].end), std::make_pair(500, 2500));
    EXPECT_EQ(std::make_pair(sent[2].begin, sent[2].end), std::make_pair(500, 2500)) << "the range asked again";
    std::vector<_tKLine> base;
    for (const TKLine& bar : page->baseBars()) base.push_back(bar._data());
    EXPECT_EQ(base, std::vector<_tKLine>(all.begin() + 500, all.end()));
}

// Answers that are not the one the page waits for never reach the list.
TEST_F(DetailPageTest, AnswersForAnotherProductOrKindAreDropped) {
    struct Case {
        const char* name;
        int32_t answerCode;  // -1: the code asked
        int32_t answerKind;  // -1: the kind asked
    };
    const Case cases[] = {{"another product", kZincCode, -1}, {"another kind", -1, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        futures.onOpcode(110, [c](const InboundFrame& frame, Responder& responder) {
            const HistoryAsk ask = askOf(frame);
            const int32_t code = c.answerCode < 0 ? ask.code : c.answerCode;
            const int32_t kind = c.answerKind < 0 ? ask.kind : c.answerKind;
            responder.send(QuoteReplyFrames::historyReply(kind, 0, code, 0,
                                                          barSeries(20, wire("2026-03-02 09:00"), 60)));
        });
        const int eventsBefore = screen.events;
        page->tabView()->clickAction(2);
        ASSERT_TRUE(eventsHandled(eventsBefore + 1));
        EXPECT_EQ(rows(), 0);
        EXPECT_TRUE(page->loadFailedLabel()->isHidden()) << "an answer for someone else is no failure of ours";
    }

    // A failed exchange (the server hangs up) leaves the list as it is.
    futures.onOpcode(110, [](const InboundFrame&, Responder& responder) { responder.close(); });
    const int eventsBefore = screen.events;
    page->tabView()->clickAction(11);
    ASSERT_TRUE(eventsHandled(eventsBefore + 1));
    EXPECT_EQ(rows(), 0);
}

// A history exchange that fails or passes its deadline leaves one line saying the data
// could not be loaded instead of an empty list; the next tab pick or refresh asks again.
TEST_F(DetailPageTest, AFailedOrLateExchangeSaysTheDataCouldNotBeLoadedUntilAskedAgain) {
    Timing timing = Timing::current();
    timing.exchangeDeadline = 800ms;
    Timing::set(timing);
    const auto saysFailed = [this] { return !page->loadFailedLabel()->isHidden(); };
    const auto answerTwentyBars = [](const InboundFrame& frame, Responder& responder) {
        const HistoryAsk ask = askOf(frame);
        responder.send(
            QuoteReplyFrames::historyReply(ask.kind, 0, ask.code, 0, barSeries(20, wire("2026-03-02 09:00"), 60)));
    };
    struct Case {
        const char* name;
        FrameHandler failure;
        std::function<void()> askAgain;
    };
    const Case cases[] = {
        {"the server hangs up", [](const InboundFrame&, Responder& responder) { responder.close(); },
         [this] { page->actionPerformed(kActionRefresh, {}, {}); }},
        {"no answer before the deadline", [](const InboundFrame&, Responder&) {},
         [this] { page->tabView()->clickAction(12); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        futures.onOpcode(110, c.failure);
        int eventsBefore = screen.events;
        page->tabView()->clickAction(11);
        EXPECT_FALSE(saysFailed()) << "nothing is known yet";
        ASSERT_TRUE(eventsHandled(eventsBefore + 1));
        EXPECT_EQ(rows(), 0);
        EXPECT_TRUE(saysFailed());
        EXPECT_FALSE(page->loadFailedLabel()->text().isEmpty());
        EXPECT_GT(page->loadFailedLabel()->geometry().top(), page->tableView()->geometry().top())
            << "the line sits in the list's place";

        futures.onOpcode(110, answerTwentyBars);
        eventsBefore = screen.events;
        c.askAgain();
        EXPECT_FALSE(saysFailed()) << "asked again";
        ASSERT_TRUE(eventsHandled(eventsBefore + 1));
        EXPECT_GT(rows(), 0);
        EXPECT_FALSE(saysFailed());
    }
}

// An answer still on its way when the user picks another tab or product is dropped, even
// when the new tab asks the same kind; rows of the new request keep their own product.
TEST_F(DetailPageTest, AnAnswerToAnEarlierRequestIsDropped) {
    struct Case {
        const char* name;
        int firstTab;
        std::function<void()> change;
        int32_t expectedCode;
        int expectedRows;
    };
    const Case cases[] = {
        {"same kind, another tab", 3, [this] { page->tabView()->clickAction(2); }, kCopperCode,
         255},
        {"another product", 11,
         [this] {
             APData::getInstance().setCurrentSelectProductCode(zinc);
             page->actionPerformed(kActionProductSelected, {}, zinc);
         },
         kZincCode, 255},
        {"refresh", 12, [this] { page->actionPerformed(kActionRefresh, {}, {}); }, kCopperCode, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        APData::getInstance().setCurrentSelectProductCode(copper);
        futures.clearFrames();
        futures.stallNextConnections(1);
        const int connectionsBefore = futures.connectionCount();
        page->tabView()->clickAction(c.firstTab);
        ASSERT_TRUE(futures.waitForConnections(connectionsBefore + 1));
        const int held = connectionsBefore + 1;

        const int eventsBefore = screen.events;
        c.change();
        const auto answered = eventsBefore + (DetailTabKind::of(page->tabSelectIndex())->isComposed() ? 2 : 1);
        ASSERT_TRUE(eventsHandled(answered));
        const int shown = rows();
        ASSERT_GT(shown, 0);
        if (c.expectedRows > 0) {
            EXPECT_EQ(shown, c.expectedRows);
        }
        const std::string firstTime = cellText(0, 0);

        futures.resume(held);
        ASSERT_TRUE(eventsHandled(answered + 1)) << "the held answer arrives";
        EXPECT_EQ(rows(), shown);
        EXPECT_EQ(cellText(0, 0), firstTime);
        for (const auto& ask : asks(futures, 1)) EXPECT_TRUE(ask.code == kCopperCode || ask.code == c.expectedCode);
        EXPECT_EQ(page->requestedProduct()->CodeIndex(), static_cast<uint32_t>(c.expectedCode));
    }
}

// Rows keep the decimals and reference of the product they were asked for when the
// selection moves on before the answer or after it.
TEST_F(DetailPageTest, RowsKeepTheProductOfTheirRequest) {
    APData::getInstance().setFore_Close_Price(70000);
    futures.stallNextConnections(1);
    page->tabView()->clickAction(11);
    ASSERT_TRUE(futures.waitForConnections(1));
    APData::getInstance().setCurrentSelectProductCode(zinc);  // dot 0, not yet announced
    APData::getInstance().setFore_Close_Price(1);
    futures.resume(1);
    ASSERT_TRUE(eventsHandled(1));
    ASSERT_EQ(rows(), 255);
    EXPECT_EQ(page->titleText().toStdString(), "沪铜2603  CU2603 日K线明细");
    const _tKLine lastBar = barSeries(kDailyBars, wire("2023-09-01 15:00"), 86400).back();
    EXPECT_EQ(cellText(254, 4), APUtils::getDotString(lastBar.closePrice, 1));
    EXPECT_EQ(cellColor(254, 4), HistoryCell::priceColor(lastBar.closePrice, 70000));
    EXPECT_NE(cellColor(254, 4), HistoryCell::kRed) << "the close is compared with copper's reference";

    // Announcing the new product asks again, with its own decimals.
    page->actionPerformed(kActionProductSelected, {}, zinc);
    ASSERT_TRUE(eventsHandled(2));
    EXPECT_EQ(page->titleText().toStdString(), "沪锌2604  ZN2604 日K线明细");
    EXPECT_EQ(cellText(254, 4), std::to_string(lastBar.closePrice));
}

// Without a product (or with a product of no client) nothing is sent and the title is
// empty; the page still works once a product is selected. Stocks go to the stock server.
TEST_F(DetailPageTest, WithoutAProductNothingIsSent) {
    APData::getInstance().setCurrentSelectProductCode(nullptr);
    for (int tab = 0; tab < DetailTabKind::kCount; ++tab) {
        page->tabView()->clickAction(tab);
        EXPECT_TRUE(page->titleText().isEmpty()) << tab;
        EXPECT_EQ(page->model()->columnCount(), tab <= 1 ? 7 : 8) << tab;
    }
    page->actionPerformed(kActionProductSelected, {}, {});
    page->actionPerformed(kActionRefresh, {}, {});
    page->requestData(15);  // no such tab: only empties the list
    APData::getInstance().setCurrentSelectProductCode(product(900, "指数", "IDX", 2, 2));
    page->actionPerformed(kActionRefresh, {}, {});
    EXPECT_EQ(rows(), 0);

    APData::getInstance().setCurrentSelectProductCode(bank);
    page->tabView()->clickAction(11);
    ASSERT_TRUE(eventsHandled(1));
    EXPECT_EQ(rows(), 255);
    EXPECT_EQ(cellText(0, 1), APUtils::getDotString(barSeries(kDailyBars, 0, 1)[kDailyBars - 255].openPrice, 2));
    const auto stockAsks = asks(stock, 1);
    ASSERT_EQ(stockAsks.size(), 1u);
    EXPECT_EQ(stockAsks[0].code, static_cast<int32_t>(kStockCode));
    EXPECT_TRUE(futures.framesWithOpcode(110).empty());
    EXPECT_EQ(screen.events, 1);
}


// Kept open on the minutes of a night-session future, the page asks its tab again when the
// product begins a later trading day (the whole quote the server pushes at 21:00) and after
// the good logon that ends an outage of the futures connection; never for the stocks'.
TEST_F(DetailPageTest, TheDaysTabsAskAgainAtANewTradingDayAndAfterAnOutage) {
    _tCurrentHQ quote = openNightMinutes();
    EXPECT_EQ(rows(), static_cast<int>(kMinuteRecords) - 1);

    // 21:00: the day of Tuesday begins; its minutes hold the opening minute alone.
    const int64_t nightOpen = wire("2026-03-02 21:00:00");
    futuresMarket->setHistory(static_cast<int32_t>(kCopperCode), 1, minuteSeries(2, kReference + 40, nightOpen));
    quote.UpdateTime = wire("2026-03-02 21:00:00");
    deliver(QuoteReplyFrames::priceTablePush({quote}), std::make_shared<TQuotePriceTableRes>());
    ASSERT_TRUE(eventsHandled(2)) << "the new day's minutes were asked for";
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(asks(futures, 2).back().kind, 1);

    // Back after an outage with more minutes; an outage of the stocks' connection asks nothing.
    futuresMarket->setHistory(static_cast<int32_t>(kCopperCode), 1, minuteSeries(6, kReference + 40, nightOpen));
    page->resyncAfterReconnect(ProductCodeV3::kStocks);
    page->resyncAfterReconnect(ProductCodeV3::kFutures);
    ASSERT_TRUE(eventsHandled(3));
    EXPECT_EQ(rows(), 5);
    gui.runPending();
    QCoreApplication::processEvents();
    EXPECT_EQ(futures.framesWithOpcode(110).size(), 3u);
}


// A server that had not begun the new day yet answers the minute tab's request for it with the
// day before's minutes. That is no answer of the new day: the page asks again with the next
// push of the product, and lists the night's minutes that the server then holds.
TEST_F(DetailPageTest, ANewDayAnsweredWithTheDayBeforeIsAskedAgainWithTheNextPush) {
    _tCurrentHQ quote = openNightMinutes();
    ASSERT_FALSE(HasFailure());

    // 21:00: the whole quote begins Tuesday's day; the server's history still holds Monday's.
    quote.UpdateTime = wire("2026-03-02 21:00:00");
    deliver(QuoteReplyFrames::priceTablePush({quote}), std::make_shared<TQuotePriceTableRes>());
    ASSERT_TRUE(eventsHandled(2)) << "the new day's minutes were asked for";
    EXPECT_EQ(rows(), 0) << "Monday's minutes listed as Tuesday's";

    // The page's snapshot is answered; the server begins the night; its first deal is pushed.
    deliver(QuoteReplyFrames::snapshotReply({quote}), std::make_shared<TQuoteReqPriceTable>());
    const int64_t nightOpen = wire("2026-03-02 21:00:00");
    futuresMarket->setHistory(static_cast<int32_t>(kCopperCode), 1, minuteSeries(2, kReference + 40, nightOpen));
    deliver(QuoteReplyFrames::fieldPush(21, 0, 5, {TSingleHQV3(static_cast<int32_t>(kCopperCode), QuoteFieldId::kVolume, 4)}),
            std::make_shared<TQuoteZipHQV3>());
    ASSERT_TRUE(eventsHandled(3)) << "the night asked again";
    EXPECT_EQ(asks(futures, 3).back().kind, 1);
    ASSERT_EQ(rows(), 1);
    EXPECT_EQ(cellText(0, 0), "2026-03-02 21:01:00");
}

}  // namespace
}  // namespace nuvela
