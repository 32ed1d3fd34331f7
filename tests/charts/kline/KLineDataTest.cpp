// The data half of the K-line chart without sockets: a scripted sender takes its history
// requests and the test answers them with real reply frames. Three recording panes show the
// order in which the chart feeds them.
#include "charts/kline/KLineData.h"

#include "KLineTestSeries.h"
#include "charts/kline/LiveBar.h"
#include "RecordingPane.h"
#include "quote/Vesk3Client.h"
#include "quote/Vesk3Event.h"
#include "quote/messages/QuoteFieldId.h"
#include "quote/messages/TQuotePriceTableRes.h"
#include "quote/messages/TQuoteZipHQV3.h"
#include "quote/wire/Vesk3Reader.h"
#include "quote/wire/Vesk3StreamBuffer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace nuvela {
namespace {

using kline_test::answerFrom;
using kline_test::answerWith;
using kline_test::PaneSet;
using kline_test::series;
using kline_test::wire;

using kline_test::kCopper;
using kline_test::kFifteenMinutes;
using kline_test::kOneMinute;
using kline_test::kZinc;

class ScriptedSender : public KLineHistorySender {
public:
    bool sendHistory(int32_t productType, std::shared_ptr<TQuoteHisV3> request) override {
        types.push_back(productType);
        if (refuse) return false;
        sent.push_back(std::move(request));
        return true;
    }
    std::vector<std::shared_ptr<TQuoteHisV3>> sent;
    std::vector<int32_t> types;
    bool refuse = false;
};

KLineProduct product(int32_t code, bool nightSession = true) {
    std::vector<std::pair<std::string, std::string>> windows;
    if (nightSession) windows.emplace_back("21:00", "02:30");
    windows.insert(windows.end(), {{"09:00", "10:15"}, {"10:30", "11:30"}, {"13:30", "15:00"}});
    return {code, 0, SessionLayout(windows)};
}

constexpr KLinePeriod kDay{4, 1, 21};

std::unique_ptr<TQuoteZipHQV3> push(int hour, int minute, int second, const std::vector<TSingleHQV3>& items) {
    std::vector<uint8_t> body{static_cast<uint8_t>(hour), static_cast<uint8_t>(minute), static_cast<uint8_t>(second),
                              static_cast<uint8_t>(items.size()), static_cast<uint8_t>(items.size() >> 8)};
    for (const TSingleHQV3& item : items) {
        const auto code = static_cast<uint16_t>(item._codeIndex());
        const auto value = static_cast<uint32_t>(item._value());
        body.insert(body.end(), {static_cast<uint8_t>(code), static_cast<uint8_t>(code >> 8),
                                 static_cast<uint8_t>(item._hqType()), static_cast<uint8_t>(value),
                                 static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
                                 static_cast<uint8_t>(value >> 24)});
    }
    Vesk3Reader reader(Vesk3StreamBuffer::inputBufferWithData(std::move(body)));
    auto message = std::make_unique<TQuoteZipHQV3>();
    message->readBody(reader);
    return message;
}

TCurrentHQ quote(int32_t code, int64_t updateTime, int64_t last, int64_t volume, int64_t money, int64_t hold) {
    _tCurrentHQ record;
    record.CodeIndex = code;
    record.UpdateTime = updateTime;
    record.Last_Price = last;
    record.Accept_Vol = volume;
    record.Accept_Money = money;
    record.Hold_Vol = hold;
    return TCurrentHQ(record);
}

class KLineDataTest : public ::testing::Test {
protected:
    void SetUp() override { data.setPanes(panes.panes()); }

    TQuoteHisV3& lastRequest() { return *sender.sent.back(); }
    // Answers the newest request from the series and hands the answer to the chart.
    void answer(const std::vector<_tKLine>& all) {
        answerFrom(lastRequest(), all);
        data.onHistoryReply(lastRequest());
    }
    // Scrolls back one bar at a time until a page is out (at most `limit` steps).
    bool scrollBackUntilAsked(int limit = 1000) {
        for (int i = 0; i < limit && !data.busy(); ++i) data.scroll(-1);
        return data.busy();
    }
    void snapshot(const TCurrentHQ& record) { data.onSnapshot({record}); }

    ScriptedSender sender;
    PaneSet panes;
    KLineData data{sender};
};

const std::vector<std::string> kClear{"clearData K", "clearData V", "clearData I"};
std::vector<std::string> added(std::size_t n) {
    const std::string count = std::to_string(n);
    return {"addData" + count + " K", "addData" + count + " I", "addData" + count + " V"};
}
std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A long history goes to the panes in parts, each part to the three panes in the chart's
// order before the next; they end with the whole history and its newest bars in view. A
// pane the chart lacks is skipped.
TEST(AppendToPanesTest, TellsALongHistoryInPartsToEveryPaneInTheChartsOrder) {
    const auto all = series(static_cast<int32_t>(2 * kHistoryPart + 5), wire(2026, 3, 2, 9, 0), 60);
    PaneSet panes;
    appendToPanes(panes.panes(), all);
    EXPECT_EQ(panes.takeLog(), concat(concat(added(kHistoryPart), added(kHistoryPart)), added(5)));
    for (const kline_test::RecordingPane* pane : {&panes.price, &panes.indicator, &panes.volume}) {
        EXPECT_EQ(pane->bars(), all);
        EXPECT_EQ(pane->visible(), std::vector<_tKLine>(all.end() - pane->perScreen(), all.end()));
    }

    PaneSet without;
    KLinePanes noIndicator = without.panes();
    noIndicator.indicator = nullptr;
    appendToPanes(noIndicator, std::span(all).first(3));
    EXPECT_EQ(without.takeLog(), (std::vector<std::string>{"addData3 K", "addData3 V"}));
}

TEST_F(KLineDataTest, FirstPageAndTheOffsetExample) {
    const auto all = series(5000, wire(2026, 3, 2, 9, 0), 60);
    data.periodChanged(kOneMinute, product(kCopper));
    EXPECT_EQ(panes.takeLog(), kClear);
    ASSERT_EQ(sender.sent.size(), 1u);
    EXPECT_EQ(lastRequest()._beginIndex(), -1);
    EXPECT_EQ(lastRequest()._endIndex(), 120);
    EXPECT_EQ(lastRequest()._hisKind(), 2);
    EXPECT_EQ(lastRequest()._codeIndex(), kCopper);
    EXPECT_TRUE(data.busy());

    answer(all);  // the newest 120: offset 4880
    EXPECT_FALSE(data.busy());
    // The first older page ends on the oldest item held, whose bar in the answer tells where
    // the page joins.
    EXPECT_EQ(data.reqEnd(), 4880);
    EXPECT_EQ(data.reqBegin(), 4680);
    EXPECT_EQ(panes.takeLog(), concat(kClear, added(120)));
    EXPECT_EQ(data.bars(), std::vector<_tKLine>(all.end() - 120, all.end()));
    EXPECT_EQ(panes.price.firstLineIndex(), 24);
    EXPECT_EQ(sender.sent.size(), 1u) << "24 bars are left of the window: no page yet";

    for (int i = 0; i < 4; ++i) data.scroll(-1);
    EXPECT_EQ(sender.sent.size(), 1u);
    EXPECT_EQ(panes.takeLog().size(), 12u);
    data.scroll(-1);  // the first visible bar is 19
    ASSERT_EQ(sender.sent.size(), 2u);
    EXPECT_EQ(panes.takeLog(), (std::vector<std::string>{"setFirstIndex-1 K", "setFirstIndex-1 I", "setFirstIndex-1 V"}));
    EXPECT_EQ(lastRequest()._beginIndex(), 4680);
    EXPECT_EQ(lastRequest()._endIndex(), 4880);
}

TEST_F(KLineDataTest, ARefreshAsksTheSameProductAfreshAndNoProductAsksNothing) {
    const auto all = series(500, wire(2026, 3, 2, 9, 0), 60);
    data.productSelected(product(kZinc));
    EXPECT_EQ(data.period(), KLinePeriod{}) << "day bars until a period is chosen";
    EXPECT_EQ(lastRequest()._hisKind(), 4);
    answer(all);
    ASSERT_EQ(data.baseBars().size(), 120u);
    panes.takeLog();

    data.refresh();
    EXPECT_EQ(panes.takeLog(), kClear);
    EXPECT_TRUE(data.baseBars().empty());
    ASSERT_EQ(sender.sent.size(), 2u);
    EXPECT_EQ(lastRequest()._codeIndex(), kZinc);
    EXPECT_EQ(lastRequest()._beginIndex(), -1);
    EXPECT_EQ(lastRequest()._endIndex(), 120);

    data.productSelected(std::nullopt);
    data.refresh();
    data.zoom(1);
    EXPECT_EQ(sender.sent.size(), 2u);
    EXPECT_FALSE(data.busy());
}

TEST_F(KLineDataTest, AnOlderPageLandsInFrontAndTheViewStaysOnItsFirstBar) {
    const auto all = series(5000, wire(2026, 3, 2, 9, 0), 60);
    data.periodChanged(kOneMinute, product(kCopper));
    answer(all);
    ASSERT_TRUE(scrollBackUntilAsked());
    const int64_t firstShown = panes.price.visible().front().time;
    panes.takeLog();

    answer(all);  // 4680 .. 4880, 4880 held
    EXPECT_EQ(data.baseBars(), std::vector<_tKLine>(all.begin() + 4680, all.end()));
    // Bar 19 of 120 is bar 219 of 320; the rebuilt panes start at 224 and step back 5.
    EXPECT_EQ(panes.takeLog(), concat(concat(kClear, added(320)), {"setFirstIndex-5 K", "setFirstIndex-5 I",
                                                                   "setFirstIndex-5 V"}));
    for (const auto* pane : {&panes.price, &panes.volume, &panes.indicator}) {
        EXPECT_EQ(pane->visible().front().time, firstShown);
        EXPECT_EQ(pane->bars(), data.bars());
    }
    EXPECT_EQ(data.reqEnd(), 4679);
    EXPECT_EQ(data.reqBegin(), 4479);
}

struct EndCase {
    const char* name;
    int32_t offset;       // of the older page's answer
    std::size_t count;    // bars in it, the newest `count` before the held ones
    bool pagingGoesOn;
};

TEST_F(KLineDataTest, PagingEndsAtBarZeroOnARepeatedOrEmptyPage) {
    const auto all = series(300, wire(2026, 3, 2, 9, 0), 60);
    const EndCase cases[] = {
        {"a page down to bar 1 goes on", 1, 179, true},
        {"a page from bar 0 ends", 0, 180, false},
        {"the first page again ends", 180, 120, false},
        {"an offset above the end asked is no page, asked again", 200, 100, true},
        {"an empty page ends", 0, 0, false},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        data.periodChanged(kOneMinute, product(kCopper));
        answer(all);  // offset 180
        ASSERT_EQ(data.reqEnd(), 180);
        ASSERT_EQ(data.reqBegin(), 0);
        ASSERT_TRUE(scrollBackUntilAsked());
        const std::vector<_tKLine> page(all.begin() + c.offset, all.begin() + c.offset + static_cast<std::ptrdiff_t>(c.count));
        answerWith(lastRequest(), 2, kCopper, c.offset, page);
        data.onHistoryReply(lastRequest());
        EXPECT_EQ(data.pagingOpen(), c.pagingGoesOn);
        // No bar is ever held twice, whatever the server repeats.
        for (std::size_t i = 1; i < data.baseBars().size(); ++i)
            ASSERT_LT(data.baseBars()[i - 1].time, data.baseBars()[i].time) << i;
        if (!c.pagingGoesOn) {
            const std::size_t asked = sender.sent.size();
            for (int i = 0; i < 30; ++i) data.scroll(-1);
            data.zoom(-1);
            EXPECT_EQ(sender.sent.size(), asked);
        }
    }
}

TEST_F(KLineDataTest, OnlyTheAnswerToTheOutstandingRequestIsTaken) {
    const auto all = series(500, wire(2026, 3, 2, 9, 0), 60);
    data.periodChanged(kOneMinute, product(kCopper));
    const auto copperRequest = sender.sent.back();
    data.productSelected(product(kZinc));
    const auto zincRequest = sender.sent.back();
    ASSERT_NE(copperRequest, zincRequest);
    panes.takeLog();

    answerFrom(*copperRequest, all);
    data.onHistoryReply(*copperRequest);  // late: the product changed since
    EXPECT_TRUE(data.baseBars().empty());
    EXPECT_TRUE(panes.takeLog().empty());
    EXPECT_TRUE(data.busy());

    TQuoteHisV3 deals;  // the page's own day deals, another request
    answerWith(deals, 2, kZinc, 0, all);
    data.onHistoryReply(deals);
    EXPECT_TRUE(data.baseBars().empty());

    answerFrom(*zincRequest, all);
    data.onHistoryReply(*zincRequest);
    EXPECT_EQ(data.baseBars().size(), 120u);
    data.onHistoryReply(*zincRequest);  // the same answer twice is taken once
    EXPECT_EQ(data.baseBars().size(), 120u);
    EXPECT_EQ(panes.takeLog(), concat(kClear, added(120)));
}

TEST_F(KLineDataTest, AnAnswerForAnotherProductOrKindIsNotTakenAndIsAskedAgainOnTheNextMove) {
    const auto all = series(500, wire(2026, 3, 2, 9, 0), 60);
    for (const auto& [code, kind] : {std::pair{kZinc, 2}, std::pair{kCopper, 3}}) {
        data.periodChanged(kOneMinute, product(kCopper));
        answerWith(lastRequest(), kind, code, 380, std::vector<_tKLine>(all.end() - 120, all.end()));
        data.onHistoryReply(lastRequest());
        EXPECT_TRUE(data.baseBars().empty());
        EXPECT_FALSE(data.busy());
        const std::size_t asked = sender.sent.size();
        data.zoom(1);
        ASSERT_EQ(sender.sent.size(), asked + 1);
        EXPECT_EQ(lastRequest()._beginIndex(), -1);
    }
}

TEST_F(KLineDataTest, AFailedPageIsAskedAgainOnTheNextScrollOrZoomOnly) {
    const auto all = series(5000, wire(2026, 3, 2, 9, 0), 60);
    data.periodChanged(kOneMinute, product(kCopper));
    answer(all);
    ASSERT_TRUE(scrollBackUntilAsked());
    lastRequest().set_errorCode(Vesk3Request::kTransportFailure);
    data.onHistoryReply(lastRequest());
    EXPECT_FALSE(data.busy());
    EXPECT_EQ(data.baseBars().size(), 120u);
    EXPECT_EQ(sender.sent.size(), 2u) << "no loop of failing requests";

    data.scroll(-1);
    ASSERT_EQ(sender.sent.size(), 3u);
    EXPECT_EQ(lastRequest()._beginIndex(), 4680);
    EXPECT_EQ(lastRequest()._endIndex(), 4880);

    // A request the front could not send (no client yet) is asked again the same way.
    sender.refuse = true;
    data.refresh();
    EXPECT_FALSE(data.busy());
    sender.refuse = false;
    const std::size_t asked = sender.sent.size();
    data.zoom(-1);
    ASSERT_EQ(sender.sent.size(), asked + 1);
    EXPECT_EQ(lastRequest()._beginIndex(), -1);
}

TEST_F(KLineDataTest, ZoomAndScrollReachThePanesInTheirOrder) {
    data.periodChanged(kOneMinute, product(kCopper));
    answer(series(300, wire(2026, 3, 2, 9, 0), 60));
    panes.takeLog();
    data.zoom(1);
    data.zoom(-1);
    data.scroll(-1);
    data.scroll(1);
    EXPECT_EQ(panes.takeLog(), (std::vector<std::string>{
                                   "changeLineNum1 I", "changeLineNum1 K", "changeLineNum1 V",
                                   "changeLineNum-1 I", "changeLineNum-1 K", "changeLineNum-1 V",
                                   "setFirstIndex-1 K", "setFirstIndex-1 I", "setFirstIndex-1 V",
                                   "setFirstIndex1 K", "setFirstIndex1 I", "setFirstIndex1 V"}));
    data.otherAction();
    EXPECT_EQ(panes.takeLog(), kClear);
    EXPECT_TRUE(data.bars().empty());
}

// Five-minute base bars composed to 15 minutes, pages starting in the middle of a bucket.
TEST_F(KLineDataTest, APrependedPageLeavesEveryComposedBarShownUnchanged) {
    const auto all = series(1000, wire(2026, 3, 2, 9, 0), 300);
    const BarComposer composer(BarBucketRule::forPeriod(16), BarComposer::BarTime::FirstMember);
    data.periodChanged(kFifteenMinutes, product(kCopper));
    answer(all);  // bars 880.. : 880 = 3 * 293 + 1, the oldest bucket is cut
    std::vector<_tKLine> shown = data.bars();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front().time % 900, 0) << "an incomplete oldest bucket is not shown";
    while (data.pagingOpen()) {
        ASSERT_TRUE(scrollBackUntilAsked());
        answer(all);
        const auto& now = data.bars();
        ASSERT_GE(now.size(), shown.size());
        EXPECT_EQ(std::vector<_tKLine>(now.end() - static_cast<std::ptrdiff_t>(shown.size()), now.end()), shown);
        shown = now;
    }
    EXPECT_EQ(data.bars(), composer.compose(all)) << "the whole series at the end of paging";
}

// ---- the live last bar ---------------------------------------------------------------------

TEST_F(KLineDataTest, AfterAReconnectTheNewestPageIsMergedOverTheBarsHeld) {
    const auto all = series(5000, wire(2026, 3, 2, 9, 0), 60);
    const std::vector<_tKLine> beforeOutage(all.begin(), all.end() - 30);
    data.periodChanged(kOneMinute, product(kCopper));
    answer(beforeOutage);
    ASSERT_TRUE(scrollBackUntilAsked());
    answer(beforeOutage);  // an older page: 320 bars held, the view where the user put it
    ASSERT_EQ(data.baseBars().size(), 320u);
    const int64_t firstShown = panes.price.visible().front().time;
    const int32_t reqEnd = data.reqEnd();
    panes.takeLog();

    // Thirty minutes traded while the connection was down; the newest bar held was short.
    data.resync();
    ASSERT_TRUE(data.busy());
    EXPECT_EQ(lastRequest()._beginIndex(), -1);
    EXPECT_EQ(lastRequest()._endIndex(), 120);
    answer(all);
    EXPECT_EQ(data.baseBars(), std::vector<_tKLine>(all.end() - 350, all.end()));
    EXPECT_EQ(data.bars(), data.baseBars());
    EXPECT_EQ(panes.price.bars(), data.bars());
    EXPECT_EQ(panes.price.visible().front().time, firstShown) << "the view stays where the user put it";
    EXPECT_EQ(data.reqEnd(), reqEnd) << "older paging goes on from where it was";

    // A history whose first page never came is started afresh.
    data.productSelected(product(kZinc));
    sender.refuse = true;
    data.productSelected(product(kZinc));
    sender.refuse = false;
    ASSERT_FALSE(data.busy());
    data.resync();
    ASSERT_TRUE(data.busy());
    EXPECT_EQ(lastRequest()._codeIndex(), kZinc);
    answer(all);
    EXPECT_EQ(data.baseBars(), std::vector<_tKLine>(all.end() - 120, all.end()));
}

// Pages that hold bars of one time more than once, or out of order: the store keeps one
// bar per time, oldest first, the later in the page of a time's bars, and across pages
// the bars held.
TEST(KLineBarStore, HoldsOneBarPerTime) {
    const auto bar = [](int64_t time, int64_t close) { return _tKLine{time, close, close, close, close, 0, 1, 0, 0, 0}; };
    const auto times = [](const std::vector<_tKLine>& bars) {
        std::vector<std::pair<int64_t, int64_t>> kept;
        for (const _tKLine& b : bars) kept.emplace_back(b.time, b.closePrice);
        return kept;
    };
    using Kept = std::vector<std::pair<int64_t, int64_t>>;
    struct Case {
        const char* name;
        std::vector<_tKLine> page;
        Kept kept;
    };
    const Case cases[] = {
        {"side by side", {bar(60, 1), bar(120, 2), bar(120, 3), bar(180, 4)}, {{60, 1}, {120, 3}, {180, 4}}},
        {"apart", {bar(60, 1), bar(120, 2), bar(180, 3), bar(60, 4)}, {{60, 4}, {120, 2}, {180, 3}}},
        {"thrice", {bar(60, 1), bar(60, 2), bar(60, 3)}, {{60, 3}}},
        {"newest first", {bar(180, 3), bar(120, 2), bar(60, 1)}, {{60, 1}, {120, 2}, {180, 3}}},
        {"empty", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KLineBarStore store;
        store.replace(c.page);
        EXPECT_EQ(times(store.bars()), c.kept);
        KLineBarStore merged;
        merged.replace(std::vector<_tKLine>{bar(0, 9)});
        merged.mergeNewest(c.page);
        Kept expected{{0, 9}};
        expected.insert(expected.end(), c.kept.begin(), c.kept.end());
        EXPECT_EQ(times(merged.bars()), expected);
    }

    KLineBarStore store;
    store.replace(std::vector<_tKLine>{bar(300, 5), bar(360, 6)});
    // An older page that repeats its own bars and reaches into the bars held.
    EXPECT_EQ(store.prepend(std::vector<_tKLine>{bar(180, 1), bar(240, 2), bar(180, 3), bar(300, 0), bar(360, 0)}), 2u);
    EXPECT_EQ(times(store.bars()), (Kept{{180, 3}, {240, 2}, {300, 5}, {360, 6}}));
    // A push that opens a bar of the newest one's time changes that bar.
    store.appendNewest(bar(360, 7));
    store.appendNewest(bar(420, 8));
    EXPECT_EQ(times(store.bars()), (Kept{{180, 3}, {240, 2}, {300, 5}, {360, 7}, {420, 8}}));
}

class LiveBarTest : public KLineDataTest {
protected:
    // One-minute bars up to `newest`, a snapshot a little later.
    void startMinuteChart(int64_t newest, const TCurrentHQ& snap) {
        data.periodChanged(kOneMinute, product(kCopper));
        answer(series(300, newest - 299 * 60, 60));
        snapshot(snap);
        panes.takeLog();
    }
};

TEST_F(LiveBarTest, PushesBeforeTheFirstSnapshotAreIgnored) {
    data.periodChanged(kOneMinute, product(kCopper));
    answer(series(300, wire(2026, 3, 2, 9, 0), 60));
    const auto before = data.bars();
    panes.takeLog();
    data.onPush(*push(14, 0, 0, {TSingleHQV3(kCopper, QuoteFieldId::kLast, 1)}));
    EXPECT_EQ(data.bars(), before);
    EXPECT_TRUE(panes.takeLog().empty());
    EXPECT_EQ(data.lastQuote().Last_Price, 0);
}

// Events as the page hands them over: a whole-quote push of the product is a snapshot, and
// a field push read off the wire moves the bar.
TEST_F(LiveBarTest, AWholeQuotePushCountsAsASnapshot) {
    const int64_t newest = wire(2026, 3, 2, 10, 0);
    data.periodChanged(kOneMinute, product(kCopper));
    answer(series(300, newest - 299 * 60, 60));
    const auto deliver = [this](std::shared_ptr<Vesk3Request> message, const Bytes& frame,
                                std::shared_ptr<Vesk3Client> client = nullptr) {
        auto context = std::make_shared<Vesk3Context>();
        context->set_client(std::move(client));
        context->set_reader(std::make_shared<Vesk3Reader>(Vesk3StreamBuffer::inputBufferWithData(frame)));
        context->set_request(message);
        message->receiveContext(context);
        data.onEvent(Vesk3Event(context));
    };
    const std::vector<TSingleHQV3> lastPrice{TSingleHQV3(kCopper, QuoteFieldId::kLast, 3600)};
    deliver(std::make_shared<TQuoteZipHQV3>(), QuoteReplyFrames::fieldPush(10, 0, 30, lastPrice));
    EXPECT_NE(data.bars().back().closePrice, 3600) << "no snapshot yet";

    _tCurrentHQ zinc = quote(kZinc, newest + 10, 1, 1, 1, 1)._currentHQ();
    _tCurrentHQ copper = quote(kCopper, newest + 10, 3500, 1000, 50000, 700)._currentHQ();
    deliver(std::make_shared<TQuotePriceTableRes>(), QuoteReplyFrames::priceTablePush({zinc, copper}));
    EXPECT_EQ(data.lastQuote().Last_Price, 3500);
    deliver(std::make_shared<TQuoteZipHQV3>(), QuoteReplyFrames::fieldPush(10, 0, 30, lastPrice));
    EXPECT_EQ(data.bars().back().closePrice, 3600);

    // The front holds no futures client here: a client it does not hold (a stock client
    // with the same code index, or one replaced after a new logon) moves nothing.
    const std::shared_ptr<Vesk3Client> stranger = Vesk3Client::newClient();
    const std::vector<TSingleHQV3> strangerPrice{TSingleHQV3(kCopper, QuoteFieldId::kLast, 3700)};
    deliver(std::make_shared<TQuoteZipHQV3>(), QuoteReplyFrames::fieldPush(10, 0, 40, strangerPrice), stranger);
    EXPECT_EQ(data.bars().back().closePrice, 3600);
    stranger->shutdown();
}

// The night's bars (19:00 to 23:59 held, the night begins at 21:00) count the night's totals.
struct NightTotals {
    int32_t volume = 0;
    int32_t money = 0;
};
NightTotals nightTotals(const std::vector<_tKLine>& bars, int64_t nightStart) {
    NightTotals totals;
    for (const _tKLine& bar : bars) {
        if (bar.time < nightStart) continue;
        totals.volume += static_cast<int32_t>(bar.acceptVol);
        totals.money += static_cast<int32_t>(bar.acceptMoney);
    }
    return totals;
}

TEST_F(LiveBarTest, MinuteBarsChangeInTheirBucketAndOpenInTheNextAcrossMidnight) {
    const int64_t newest = wire(2026, 3, 2, 23, 59);
    const NightTotals night = nightTotals(series(300, newest - 299 * 60, 60), wire(2026, 3, 2, 21, 0));
    startMinuteChart(newest, quote(kCopper, newest + 30, 3500, night.volume, night.money, 700));
    const _tKLine old = data.bars().back();

    data.onPush(*push(23, 59, 40, {TSingleHQV3(kCopper, QuoteFieldId::kLast, 3521),
                                   TSingleHQV3(kCopper, QuoteFieldId::kVolume, night.volume + 12),
                                   TSingleHQV3(kCopper, QuoteFieldId::kTurnover, night.money + 600),
                                   TSingleHQV3(kZinc, QuoteFieldId::kLast, 9)}));
    _tKLine changed = old;
    changed.closePrice = 3521;
    changed.highPrice = std::max<int64_t>(old.highPrice, 3521);
    changed.lowPrice = std::min<int64_t>(old.lowPrice, 3521);
    changed.acceptVol += 12;
    changed.acceptMoney += 600;
    changed.holdVol = 700;  // the quote's open interest
    EXPECT_EQ(data.bars().back(), changed);
    EXPECT_EQ(panes.takeLog(), (std::vector<std::string>{"updateLastData K", "updateLastData I", "updateLastData V"}));

    data.onPush(*push(0, 0, 5, {TSingleHQV3(kCopper, QuoteFieldId::kVolume, night.volume + 20)}));  // no last price
    const _tKLine opened = data.bars().back();
    EXPECT_EQ(opened.time, wire(2026, 3, 3, 0, 0));
    EXPECT_EQ((std::vector<int64_t>{opened.openPrice, opened.highPrice, opened.lowPrice, opened.closePrice}),
              (std::vector<int64_t>(4, 3521))) << "the close before";
    EXPECT_EQ(opened.acceptVol, 8);
    EXPECT_EQ(opened.holdVol, changed.holdVol);
    EXPECT_EQ(panes.takeLog(), added(1));
    EXPECT_EQ(panes.price.bars().back(), opened);
    EXPECT_EQ(data.lastQuote().UpdateTime, wire(2026, 3, 3, 0, 0, 5));

    // The same second again is a push of its own; an earlier one moves no bar.
    data.onPush(*push(0, 0, 5, {TSingleHQV3(kCopper, QuoteFieldId::kLast, 3530)}));
    EXPECT_EQ(data.bars().back().closePrice, 3530);
    const auto bars = data.bars();
    data.onPush(*push(0, 0, 4, {TSingleHQV3(kCopper, QuoteFieldId::kLast, 1)}));
    EXPECT_EQ(data.bars(), bars);
}

// The bars a push opens after a history (the first one included) join the bars held where
// they are: neither the base bars nor the composed ones are copied to a new store.
TEST_F(LiveBarTest, BarsOpenedAfterTheHistoryMoveNoBarHeld) {
    for (const KLinePeriod& period : {kOneMinute, kFifteenMinutes}) {
        SCOPED_TRACE(period.periodType);
        const int64_t step = LiveBar::barSeconds(period.hisKind);
        const int64_t newest = wire(2026, 3, 2, 10, 0);
        data.periodChanged(period, product(kCopper));
        answer(series(300, newest - 299 * step, step));
        snapshot(quote(kCopper, newest + 10, 3500, 1000, 50000, 700));
        const _tKLine* base = data.baseBars().data();
        const _tKLine* composed = data.bars().data();
        const std::size_t held = data.baseBars().size();
        for (int n = 1; n <= 100; ++n) {
            const int64_t at = newest + n * step;
            data.onPush(*push(static_cast<int>(at / 3600 % 24), static_cast<int>(at / 60 % 60), 1,
                              {TSingleHQV3(kCopper, QuoteFieldId::kVolume, 1000 + n)}));
        }
        ASSERT_EQ(data.baseBars().size(), held + 100);
        EXPECT_EQ(data.baseBars().data(), base);
        EXPECT_EQ(data.bars().data(), composed);
    }
}

// The bars' answer came after the quote was taken, and deals were made between: a push adds
// only what the night's bars do not count yet, and one made before the answer moves nothing.
TEST_F(LiveBarTest, PushesAddOnlyWhatTheBarsDoNotCountYet) {
    const int64_t newest = wire(2026, 3, 2, 21, 30);  // the first page reaches back before 21:00
    const NightTotals night = nightTotals(series(300, newest - 299 * 60, 60), wire(2026, 3, 2, 21, 0));
    startMinuteChart(newest, quote(kCopper, newest + 1, 3500, night.volume - 40, night.money - 4000, 700));
    const _tKLine old = data.bars().back();
    data.onPush(*push(21, 30, 20, {TSingleHQV3(kCopper, QuoteFieldId::kVolume, night.volume - 10)}));
    EXPECT_EQ(data.bars().back().acceptVol, old.acceptVol) << "made before the answer";
    EXPECT_EQ(data.bars().back().closePrice, old.closePrice);
    data.onPush(*push(21, 30, 30, {TSingleHQV3(kCopper, QuoteFieldId::kLast, 3525),
                                   TSingleHQV3(kCopper, QuoteFieldId::kVolume, night.volume + 7),
                                   TSingleHQV3(kCopper, QuoteFieldId::kTurnover, night.money + 350)}));
    EXPECT_EQ(data.bars().back().acceptVol, old.acceptVol + 7);
    EXPECT_EQ(data.bars().back().acceptMoney, old.acceptMoney + 350);
    EXPECT_EQ(data.bars().back().closePrice, 3525);
}

TEST_F(LiveBarTest, APriceOnlyPushKeepsTheVolumeAndTotalsAreTakenIn64Bits) {
    const int64_t newest = wire(2026, 3, 2, 10, 0);
    startMinuteChart(newest, quote(kCopper, newest + 10, 3500, 1000, 50000, 700));
    const _tKLine old = data.bars().back();
    data.onPush(*push(10, 0, 20, {TSingleHQV3(kCopper, QuoteFieldId::kLast, 3400)}));
    EXPECT_EQ(data.bars().back().acceptVol, old.acceptVol);
    EXPECT_EQ(data.bars().back().lowPrice, std::min<int64_t>(old.lowPrice, 3400));

    // A change above 2^31 stays a positive 64-bit change.
    data.onPush(*push(10, 0, 30, {TSingleHQV3(kCopper, QuoteFieldId::kVolume, static_cast<int32_t>(4000000000u))}));
    EXPECT_EQ(data.bars().back().acceptVol, old.acceptVol + 3999999000);
    EXPECT_EQ(data.lastQuote().Accept_Vol, 4000000000);

    // A day total below the one counted was made before it, late: it moves nothing.
    const _tKLine counted = data.bars().back();
    data.onPush(*push(10, 0, 40, {TSingleHQV3(kCopper, QuoteFieldId::kLast, 3300),
                                  TSingleHQV3(kCopper, QuoteFieldId::kVolume, 1004)}));
    EXPECT_EQ(data.bars().back(), counted);
}

TEST_F(LiveBarTest, ANightPushOpensTheNextTradingDaysBar) {
    struct NightCase {
        const char* name;
        int64_t newestDay;     // the day bar's time
        int64_t snapshotTime;
        int pushHour, pushMinute;
        int64_t openedDay;     // time of the bar the push opens
    };
    const NightCase cases[] = {
        {"Monday night opens Tuesday", wire(2026, 3, 2), wire(2026, 3, 2, 15, 0), 21, 5, wire(2026, 3, 3)},
        {"Friday night opens Monday", wire(2026, 3, 6), wire(2026, 3, 6, 15, 0), 21, 5, wire(2026, 3, 9)},
    };
    for (const NightCase& c : cases) {
        SCOPED_TRACE(c.name);
        data.periodChanged(kDay, product(kCopper));
        answer(series(50, c.newestDay - 49 * 86400, 86400));
        snapshot(quote(kCopper, c.snapshotTime, 3500, 90000, 1000000, 700));
        panes.takeLog();
        data.onPush(*push(c.pushHour, c.pushMinute, 0, {TSingleHQV3(kCopper, QuoteFieldId::kLast, 3510),
                                                        TSingleHQV3(kCopper, QuoteFieldId::kVolume, 120)}));
        ASSERT_EQ(data.bars().size(), 51u);
        EXPECT_EQ(data.bars().back().time, c.openedDay);
        EXPECT_EQ(data.bars().back().closePrice, 3510);
        EXPECT_EQ(data.bars().back().acceptVol, 120) << "the new day's total";
        EXPECT_EQ(panes.takeLog(), added(1));
        // Later the same night the new day's bar follows the day totals.
        data.onPush(*push(c.pushHour, c.pushMinute + 1, 0, {TSingleHQV3(kCopper, QuoteFieldId::kVolume, 150)}));
        EXPECT_EQ(data.bars().size(), 51u);
        EXPECT_EQ(data.bars().back().acceptVol, 150);
    }
    // A product without a night session keeps the push's own date.
    data.periodChanged(kDay, product(kZinc, false));
    answer(series(50, wire(2026, 3, 2) - 49 * 86400, 86400));
    snapshot(quote(kZinc, wire(2026, 3, 2, 15, 0), 3500, 90000, 1000000, 700));
    data.onPush(*push(21, 5, 0, {TSingleHQV3(kZinc, QuoteFieldId::kLast, 3510)}));
    EXPECT_EQ(data.bars().size(), 50u);
    EXPECT_EQ(data.bars().back().closePrice, 3510);
}

// The whole quote of the new day comes before its first field push: the night's first
// minute bar takes the new day's whole volume, none of the day before.
TEST_F(LiveBarTest, TheFirstBarOfANewTradingDayTakesItsWholeVolume) {
    const int64_t close = wire(2026, 3, 2, 15, 0);
    startMinuteChart(close, quote(kCopper, close + 20, 3500, 90000, 4000000, 700));
    const std::size_t bars = data.bars().size();
    snapshot(quote(kCopper, wire(2026, 3, 2, 21, 0, 0), 3510, 30, 1500, 710));  // opened with 30 lots
    data.onPush(*push(21, 0, 30, {TSingleHQV3(kCopper, QuoteFieldId::kLast, 3512),
                                  TSingleHQV3(kCopper, QuoteFieldId::kVolume, 36),
                                  TSingleHQV3(kCopper, QuoteFieldId::kTurnover, 1800)}));
    ASSERT_EQ(data.bars().size(), bars + 1);
    EXPECT_EQ(data.bars().back().time, wire(2026, 3, 2, 21, 0));
    EXPECT_EQ(data.bars().back().acceptVol, 36);
    EXPECT_EQ(data.bars().back().acceptMoney, 1800);
    // Later pushes of the night add their own volume only.
    data.onPush(*push(21, 0, 50, {TSingleHQV3(kCopper, QuoteFieldId::kVolume, 40)}));
    EXPECT_EQ(data.bars().back().acceptVol, 40);
}

// A server sends the new day's quote whole, its first deals already in it: the kept chart
// opens the day's bar from it; a whole quote of the new day before any deal opens none.
TEST_F(LiveBarTest, AWholeQuoteThatBeginsADayWithDealsOpensItsFirstBar) {
    const int64_t close = wire(2026, 3, 2, 15, 0);
    startMinuteChart(close, quote(kCopper, close + 20, 3500, 90000, 4000000, 700));
    const std::size_t bars = data.bars().size();
    snapshot(quote(kCopper, wire(2026, 3, 2, 20, 59, 30), 3500, 0, 0, 700));
    snapshot(quote(kCopper, wire(2026, 3, 2, 21, 0, 0), 3500, 0, 0, 700));
    EXPECT_EQ(data.bars().size(), bars) << "no deal yet";

    snapshot(quote(kCopper, wire(2026, 3, 2, 21, 1, 10), 3508, 44, 2200, 712));
    ASSERT_EQ(data.bars().size(), bars + 1);
    const _tKLine& opened = data.bars().back();
    EXPECT_EQ(opened.time, wire(2026, 3, 2, 21, 1));
    EXPECT_EQ(opened.closePrice, 3508);
    EXPECT_EQ(opened.acceptVol, 44);
    EXPECT_EQ(opened.acceptMoney, 2200);
    // The pushes after it add their own lots only.
    data.onPush(*push(21, 1, 30, {TSingleHQV3(kCopper, QuoteFieldId::kVolume, 50)}));
    EXPECT_EQ(data.bars().back().acceptVol, 50);
}

TEST_F(LiveBarTest, LiveBarsSurviveAnOlderPage) {
    for (const KLinePeriod& period : {kOneMinute, kFifteenMinutes}) {
        SCOPED_TRACE(period.periodType);
        const int64_t step = period.hisKind == 2 ? 60 : 300;
        const auto all = series(2000, wire(2026, 3, 2, 13, 0) - 1999 * step, step);
        data.periodChanged(period, product(kCopper));
        answer(all);
        snapshot(quote(kCopper, wire(2026, 3, 2, 13, 0, 10), 3500, 1000, 50000, 700));
        data.onPush(*push(13, 0, 30, {TSingleHQV3(kCopper, QuoteFieldId::kLast, 20000)}));
        data.onPush(*push(13, 20, 30, {TSingleHQV3(kCopper, QuoteFieldId::kLast, 20500)}));
        const auto live = std::vector<_tKLine>(data.bars().end() - 2, data.bars().end());
        EXPECT_EQ(live[0].closePrice, 20000);
        EXPECT_EQ(live[1].closePrice, 20500);

        ASSERT_TRUE(scrollBackUntilAsked());
        answer(all);
        ASSERT_GT(data.baseBars().size(), 200u);
        EXPECT_EQ(std::vector<_tKLine>(data.bars().end() - 2, data.bars().end()), live);
        EXPECT_EQ(std::vector<_tKLine>(panes.indicator.bars().end() - 2, panes.indicator.bars().end()), live);
    }
}

}  // namespace
}  // namespace nuvela
