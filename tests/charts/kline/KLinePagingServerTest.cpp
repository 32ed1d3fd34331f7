// The K-line chart's history paging against the fake quote server over real sockets, also
// when the server re-sends records. The quote client delivers its events on worker
// threads; the test thread takes them from a queue and hands them to the chart one at a
// time, as the GUI thread does.
#include "charts/kline/KLineData.h"

#include "KLinePagingChecks.h"
#include "KLineServerClient.h"
#include "KLineTestSeries.h"
#include "RecordingPane.h"
#include "foundation/APKLineEx.h"
#include "quote/Vesk3Client.h"
#include "support/FakeQuoteServer.h"
#include "support/FrameReader.h"
#include "support/protocol/FakeQuoteMarket.h"
#include "support/RecordPrinting.h"
#include "support/protocol/HistoryFaults.h"
#include "support/protocol/HistoryKeeping.h"
#include "support/protocol/HistoryRange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>

namespace nuvela {
namespace {

using namespace std::chrono_literals;
using kline_test::ClientSender;
using kline_test::EventQueue;
using kline_test::PaneSet;
using kline_test::series;
using kline_test::wire;

using kline_test::kCopper;
using kline_test::kFifteenMinutes;
using kline_test::kOneMinute;
using kline_test::kZinc;

class KLinePagingServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.start());
        market = std::make_unique<FakeQuoteMarket>(server);
        client->setHost("127.0.0.1", server.port());  // history needs no logon
        client->setListener(events);
        data.setPanes(panes.panes());
    }
    void TearDown() override {
        client->shutdown();
        market.reset();
        server.stop();
    }

    bool settle() { return kline_test::settle(data, *events, 5s); }
    void pageToBarZero() {
        while (data.pagingOpen()) {
            for (int i = 0; i < 1000 && !data.busy(); ++i) data.scroll(-1);
            ASSERT_TRUE(data.busy());
            ASSERT_TRUE(settle());
        }
    }

    FakeQuoteServer server;
    std::unique_ptr<FakeQuoteMarket> market;
    std::shared_ptr<Vesk3Client> client = Vesk3Client::newClient();
    std::shared_ptr<EventQueue> events = std::make_shared<EventQueue>();
    ClientSender sender{client};
    PaneSet panes;
    KLineData data{sender};
};

// A product traded in one day session, 09:00 to 15:00.
KLineProduct daySessionProduct(int32_t code) {
    const std::vector<std::pair<std::string, std::string>> day{{"09:00", "15:00"}};
    return {code, 0, SessionLayout(day)};
}

TEST_F(KLinePagingServerTest, FiveThousandBarsPageBackToBarZeroWithoutGapOrRepeat) {
    const auto all = series(5000, wire(2026, 1, 5, 9, 0), 60);
    market->setHistory(kCopper, 2, HistorySeries(all));
    data.periodChanged(kOneMinute, daySessionProduct(kCopper));
    ASSERT_TRUE(settle());
    EXPECT_EQ(data.reqEnd(), 4880);
    EXPECT_EQ(data.reqBegin(), 4680);
    EXPECT_EQ(data.bars().size(), 120u);

    pageToBarZero();
    EXPECT_EQ(data.baseBars(), all);
    EXPECT_EQ(panes.volume.bars(), all);
    ASSERT_EQ(sender.asked.size(), 26u);  // the newest 120, one page of 200 and the held item, 23 of 201 and one of 57
    EXPECT_EQ(sender.asked.front(), std::make_pair(-1, 120));
    for (std::size_t i = 2; i < sender.asked.size(); ++i)
        EXPECT_EQ(sender.asked[i].second, sender.asked[i - 1].first - 1) << i;
    EXPECT_EQ(sender.asked.back().first, 0);
}

TEST_F(KLinePagingServerTest, AServerThatRepeatsAPageEndsThePaging) {
    const auto all = series(5000, wire(2026, 1, 5, 9, 0), 60);
    const std::vector<_tKLine> newest(all.end() - 120, all.end());
    server.onOpcode(110, [newest](const InboundFrame&, Responder& responder) {
        responder.send(QuoteReplyFrames::historyReply(2, 0, kCopper, 4880, HistorySeries(newest)));
    });
    data.periodChanged(kOneMinute, daySessionProduct(kCopper));
    ASSERT_TRUE(settle());
    for (int i = 0; i < 10 && !data.busy(); ++i) data.scroll(-1);
    ASSERT_TRUE(settle());
    EXPECT_FALSE(data.pagingOpen());
    EXPECT_EQ(data.baseBars(), newest);
    for (int i = 0; i < 30; ++i) data.scroll(-1);
    EXPECT_FALSE(data.busy());
    EXPECT_EQ(server.framesWithOpcode(110).size(), 2u);
}

TEST_F(KLinePagingServerTest, ALatePageAfterAProductChangeIsDropped) {
    const auto copper = series(3000, wire(2026, 1, 5, 9, 0), 60);
    const auto zinc = series(3000, wire(2025, 6, 2, 9, 0), 60);
    market->setHistory(kCopper, 2, HistorySeries(copper));
    market->setHistory(kZinc, 2, HistorySeries(zinc));
    data.periodChanged(kOneMinute, daySessionProduct(kCopper));
    ASSERT_TRUE(server.waitForFrame(110).has_value());
    data.productSelected(daySessionProduct(kZinc));
    ASSERT_EQ(server.waitForFrames(2, 110).size(), 2u);
    ASSERT_TRUE(settle());
    // Both answers arrive; only zinc's was asked for what the chart shows now.
    while (const auto event = events->next(200ms)) data.onEvent(*event);
    EXPECT_EQ(data.baseBars(), std::vector<_tKLine>(zinc.end() - 120, zinc.end()));
    EXPECT_EQ(panes.price.bars(), data.baseBars());
}

TEST_F(KLinePagingServerTest, PrependedPagesLeaveEveryComposedBarShownUnchanged) {
    // Five-minute bars from 09:05: every page boundary falls inside a 15-minute bucket.
    const auto all = series(1500, wire(2026, 1, 5, 9, 5), 300);
    market->setHistory(kCopper, 3, HistorySeries(all));
    data.periodChanged(kFifteenMinutes, daySessionProduct(kCopper));
    ASSERT_TRUE(settle());
    std::vector<_tKLine> shown = data.bars();
    while (data.pagingOpen()) {
        for (int i = 0; i < 1000 && !data.busy(); ++i) data.scroll(-1);
        ASSERT_TRUE(settle());
        const auto& now = data.bars();
        ASSERT_GE(now.size(), shown.size());
        ASSERT_EQ(std::vector<_tKLine>(now.end() - static_cast<std::ptrdiff_t>(shown.size()), now.end()), shown);
        shown = now;
    }
    const BarComposer composer(BarBucketRule::forPeriod(16), BarComposer::BarTime::FirstMember);
    EXPECT_EQ(data.bars(), composer.compose(all));
    EXPECT_EQ(panes.indicator.bars(), data.bars());
}

// A chart just opened on a composed period fills its window with the newest bars: older
// pages follow the first one on their own until the window is full (with the bars kept
// ahead of it) or history ends. The window keeps showing the newest bars until the user
// moves it; after that, a page that lands keeps the first visible bar.
TEST_F(KLinePagingServerTest, AComposedPeriodOpensWithTheWindowFullOfTheNewestBars) {
    struct Case {
        const char* name;
        KLinePeriod period;
        std::size_t baseBars;
        int64_t step;  // seconds between base bars
        bool fills;    // history holds more than a window
    };
    const Case cases[] = {
        {"15 minutes", kFifteenMinutes, 1500, 300, true},
        {"hours", {3, 12, 18}, 3000, 300, true},
        {"weeks", {4, 5, 22}, 1200, 86400, true},
        {"15 minutes, short history", kFifteenMinutes, 150, 300, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto all = series(c.baseBars, wire(2026, 1, 5, 9, 5), c.step);
        market->setHistory(kCopper, c.period.hisKind, HistorySeries(all));
        const std::size_t askedBefore = sender.asked.size();
        data.periodChanged(c.period, daySessionProduct(kCopper));
        ASSERT_TRUE(settle());  // the first page and every page that followed it
        EXPECT_GT(sender.asked.size() - askedBefore, 1u) << "older pages without a scroll";

        const BarComposer composer(BarBucketRule::forPeriod(c.period.periodType), BarComposer::BarTime::FirstMember);
        const auto composed = composer.compose(all);
        const auto& shown = data.bars();
        ASSERT_FALSE(shown.empty());
        ASSERT_LE(shown.size(), composed.size());
        EXPECT_EQ(shown, std::vector<_tKLine>(composed.end() - static_cast<std::ptrdiff_t>(shown.size()), composed.end()));
        const int32_t perScreen = panes.price.perScreen();
        if (c.fills) {
            EXPECT_GE(panes.price.firstLineIndex(), KLineData::kPageAheadBars) << "full, with bars to scroll to";
            EXPECT_EQ(panes.price.visible().size(), static_cast<std::size_t>(perScreen));
        } else {
            EXPECT_FALSE(data.pagingOpen()) << "history ended";
            EXPECT_EQ(shown, composed);
            EXPECT_EQ(panes.price.firstLineIndex(), 0);
        }
        for (const auto* pane : {&panes.price, &panes.volume, &panes.indicator}) {
            ASSERT_FALSE(pane->visible().empty());
            EXPECT_EQ(pane->visible().back(), shown.back()) << "the newest bar is the last one shown";
            EXPECT_EQ(pane->firstLineIndex(), panes.price.firstLineIndex());
        }
    }

    // Moved by the user, the window stays on its bars while the next page lands.
    const auto all = series(1500, wire(2026, 1, 5, 9, 5), 300);
    market->setHistory(kCopper, 3, HistorySeries(all));
    data.periodChanged(kFifteenMinutes, daySessionProduct(kCopper));
    ASSERT_TRUE(settle());
    for (int i = 0; i < 1000 && !data.busy(); ++i) data.scroll(-1);
    ASSERT_TRUE(data.busy());
    const int64_t firstShown = panes.price.visible().front().time;
    ASSERT_TRUE(settle());
    EXPECT_EQ(panes.price.visible().front().time, firstShown);
}


// A server that sends bars twice: a stale copy ahead of every seventh bar and every
// eleventh bar twice in a row inside each page, and each page reaching five bars into the
// newer page already held. The chart holds one bar per time, the later copy of a page.
TEST_F(KLinePagingServerTest, BarsSentTwiceInsideAPageOrOnTwoPagesAreHeldOnce) {
    struct Case {
        const char* name;
        KLinePeriod period;
        int64_t step;
    };
    for (const Case& c : {Case{"one minute", kOneMinute, 60}, Case{"day", {4, 1, 21}, 86400}}) {
        SCOPED_TRACE(c.name);
        const auto all = series(700, wire(2024, 1, 5, 9, 0), c.step);
        server.onOpcode(110, [all](const InboundFrame& frame, Responder& responder) {
            FrameReader request(frame);
            const auto code = static_cast<int32_t>(request.readWord());
            const auto kind = static_cast<int32_t>(request.readByte());
            const auto begin = static_cast<int32_t>(request.readDWord());
            const auto end = static_cast<int32_t>(request.readDWord());
            const HistoryRange range = HistoryRange::select(all.size(), begin, end);
            std::vector<_tKLine> page;
            for (std::size_t i = range.offset; i < std::min(all.size(), range.offset + range.count + 5); ++i) {
                if (i % 7 == 0) {
                    _tKLine stale = all[i];
                    stale.closePrice = stale.highPrice = 1;
                    page.push_back(stale);
                }
                page.push_back(all[i]);
                if (i % 11 == 0) page.push_back(all[i]);
            }
            responder.send(QuoteReplyFrames::historyReply(kind, 0, code, static_cast<int32_t>(range.offset),
                                                          HistorySeries(page)));
        });
        data.periodChanged(c.period, daySessionProduct(kCopper));
        ASSERT_TRUE(settle());
        EXPECT_EQ(data.baseBars(), std::vector<_tKLine>(all.end() - 120, all.end())) << "the newest 120, once each";
        pageToBarZero();
        EXPECT_EQ(data.baseBars(), all);
        EXPECT_EQ(panes.price.bars(), data.bars());
        const BarComposer composer(BarBucketRule::forPeriod(c.period.periodType), BarComposer::BarTime::FirstMember);
        EXPECT_EQ(data.bars(), composer.compose(all));
    }
}

// A server that re-sends records (HistoryFaults: a bar twice in every page, or stray bars of
// an older range at the end of the newest page). A chart opened on fifteen-minute bars asks
// the pages it asks of a clean server and fills its window with the same bars; paged back,
// it reaches the oldest bar with every bar once.
class ResentKLinePagesTest : public KLinePagingServerTest, public ::testing::WithParamInterface<HistoryFault> {};

TEST_P(ResentKLinePagesTest, TheChartAsksTheCleanPagesAndPagesBackToTheOldestBar) {
    const auto all = series(1500, wire(2026, 1, 5, 9, 5), 300);
    market->setHistory(kCopper, 3, HistorySeries(all));
    data.periodChanged(kFifteenMinutes, daySessionProduct(kCopper));
    ASSERT_TRUE(settle());
    const auto cleanAsked = sender.asked;
    const std::vector<_tKLine> cleanShown = data.bars();
    ASSERT_GT(cleanAsked.size(), 2u) << "the window fills from more than one older page";

    market->setHistoryFault(GetParam());
    sender.asked.clear();
    data.periodChanged(kFifteenMinutes, daySessionProduct(kCopper));
    ASSERT_TRUE(settle());
    EXPECT_EQ(sender.asked, cleanAsked);
    EXPECT_EQ(data.bars(), cleanShown);
    EXPECT_EQ(panes.price.bars(), cleanShown);

    pageToBarZero();
    EXPECT_EQ(data.baseBars(), all);
    const BarComposer composer(BarBucketRule::forPeriod(kFifteenMinutes.periodType), BarComposer::BarTime::FirstMember);
    EXPECT_EQ(data.bars(), composer.compose(all));
    for (std::size_t i = 2; i < sender.asked.size(); ++i)
        EXPECT_EQ(sender.asked[i].second, sender.asked[i - 1].first - 1) << "no range skipped, " << i;
}

INSTANTIATE_TEST_SUITE_P(KLinePagingServerTest, ResentKLinePagesTest, ::testing::ValuesIn(HistoryFaults::barFaults()),
                         [](const auto& info) { return std::string(HistoryFaults::caseName(info.param)); });

// However a server counts a page (the newest items as asked or one more; a range whole, its
// first 100 items only, without its end item, or both), the chart of every period the
// K-line offers, composed or not, pages back to the oldest bar holding every bar of the
// series once, and shows the bars made from the whole series at once.
struct CountedPeriod {
    HistoryCounting counting;
    APKLine period;
};

void PrintTo(const CountedPeriod& c, std::ostream* out) {
    *out << c.counting << ", period " << c.period.klinePeriodType();
}

class CountedKLinePagesTest : public KLinePagingServerTest, public ::testing::WithParamInterface<CountedPeriod> {};

TEST_P(CountedKLinePagesTest, EveryBarOfTheSeriesIsHeldOnceAndNoItemSkipped) {
    const HistoryCounting& counting = GetParam().counting;
    const KLinePeriod period = KLinePeriod::of(GetParam().period);
    const int64_t step = period.hisKind == 2 ? 60 : period.hisKind == 3 ? 300 : 86400;
    // 322 bars: counted as asked, the oldest item is all that is left after one older page.
    for (const std::size_t size : {1234u, 322u}) {
        SCOPED_TRACE(std::to_string(size) + " bars");
        const auto all = series(size, wire(2024, 1, 5, 9, 5), step);
        market->setHistory(kCopper, period.hisKind, HistorySeries(all));
        market->setHistoryCounting(counting);
        sender.asked.clear();
        data.periodChanged(period, daySessionProduct(kCopper));
        ASSERT_TRUE(settle());
        pageToBarZero();

        EXPECT_EQ(data.baseBars(), all);
        const BarComposer composer(BarBucketRule::forPeriod(period.periodType), BarComposer::BarTime::FirstMember);
        EXPECT_EQ(data.bars(), composer.compose(all));
        EXPECT_EQ(panes.price.bars(), data.bars());
        kline_test::expectEveryItemAnsweredAndFewAsked(sender.asked, all.size(), counting);
    }
}

std::vector<CountedPeriod> countedPeriods() {
    std::vector<CountedPeriod> cases;
    for (const HistoryCounting& counting : HistoryCounting::everyWay(100)) {
        for (const APKLine& period : APKLineEx::getInstance().apKLineDataSource()) cases.push_back({counting, period});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(KLinePagingServerTest, CountedKLinePagesTest, ::testing::ValuesIn(countedPeriods()),
                         [](const auto& info) {
                             return info.param.counting.caseName() + "Period" +
                                    std::to_string(info.param.period.klinePeriodType());
                         });


// A server that keeps only its newest 1,200 bars (600 day bars) and numbers them from the
// oldest it keeps, while a bar opens after every answer, or after every third: each bar
// that opens numbers every bar one lower between two requests. However it counts a page,
// the chart of every period pages back to the oldest bar the server kept when paging
// ended, holds every bar from there to the newest of its first page once, and shows the bars
// made from them; no bar was named by more than two requests (a third time at most of a
// server that both caps a range and leaves out its end), and the whole series never.
struct MovingPeriod {
    HistoryCounting counting;
    APKLine period;
    std::size_t opensEvery;
};

void PrintTo(const MovingPeriod& c, std::ostream* out) {
    *out << c.counting << ", period " << c.period.klinePeriodType() << ", a bar opening after every " << c.opensEvery
         << " answers";
}

class MovingKLinePagesTest : public KLinePagingServerTest, public ::testing::WithParamInterface<MovingPeriod> {};

TEST_P(MovingKLinePagesTest, EveryBarFromTheOldestKeptIsHeldOnce) {
    const HistoryCounting& counting = GetParam().counting;
    const KLinePeriod period = KLinePeriod::of(GetParam().period);
    const int64_t step = period.hisKind == 2 ? 60 : period.hisKind == 3 ? 300 : 86400;
    constexpr std::size_t kBars = 1500;
    constexpr std::size_t kAhead = 100;  // bars that open while the chart pages
    const HistoryKeeping keeping{1200, kAhead, GetParam().opensEvery};
    const auto all = series(kBars, wire(2024, 1, 5, 9, 5), step);
    market->setHistory(kCopper, period.hisKind, HistorySeries(all));
    market->setHistoryCounting(counting);
    market->setHistoryKeeping(keeping);
    data.periodChanged(period, daySessionProduct(kCopper));
    ASSERT_TRUE(settle());
    pageToBarZero();

    // The bars the server kept when it gave its answer to request `i`.
    const auto keptAt = [&](std::size_t i) {
        const std::size_t opened = std::min(kAhead, i / keeping.opensEvery);
        return keeping.kept(period.hisKind, kBars - kAhead + opened);
    };
    const HistoryKeeping::Kept last = keptAt(sender.asked.size() - 1);
    const std::vector<_tKLine> held(all.begin() + static_cast<std::ptrdiff_t>(last.first), all.end() - kAhead);
    EXPECT_EQ(data.baseBars(), held);
    const BarComposer composer(BarBucketRule::forPeriod(period.periodType), BarComposer::BarTime::FirstMember);
    EXPECT_EQ(data.bars(), composer.compose(held));
    EXPECT_EQ(panes.price.bars(), data.bars());

    std::vector<int> asked(all.size(), 0);
    for (std::size_t i = 0; i < sender.asked.size(); ++i) {
        const auto [begin, end] = sender.asked[i];
        EXPECT_FALSE(begin == 0 && end == 0) << "the whole series asked";
        const HistoryKeeping::Kept kept = keptAt(i);
        const HistoryRange named = HistoryRange::asked(kept.size, begin, end);
        for (std::size_t item = named.offset; item < named.offset + named.count; ++item) ++asked[kept.first + item];
    }
    const int most = counting.firstItemsOnly && counting.endExclusive ? 3 : 2;
    for (std::size_t bar = 0; bar < all.size(); ++bar) EXPECT_LE(asked[bar], most) << "bar " << bar;
}

std::vector<MovingPeriod> movingPeriods() {
    std::vector<MovingPeriod> cases;
    for (const HistoryCounting& counting : HistoryCounting::everyWay(100)) {
        for (const APKLine& period : APKLineEx::getInstance().apKLineDataSource()) {
            for (const std::size_t every : {1u, 3u}) cases.push_back({counting, period, every});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(KLinePagingServerTest, MovingKLinePagesTest, ::testing::ValuesIn(movingPeriods()),
                         [](const auto& info) {
                             return info.param.counting.caseName() + "Period" +
                                    std::to_string(info.param.period.klinePeriodType()) + "OpeningEvery" +
                                    std::to_string(info.param.opensEvery);
                         });

// A server that answers one older page with items of another range (items 100 to 199 for
// the first range asked): the chart takes none of them, asks the same range again and
// pages back to the oldest bar with every bar held, no hole where that answer came.
TEST_F(KLinePagingServerTest, AnAnswerOfAnotherRangeIsAskedAgainAndLeavesNoHole) {
    const auto all = series(600, wire(2026, 1, 5, 9, 0), 60);
    auto strays = std::make_shared<std::atomic<int>>(1);
    server.onOpcode(110, [all, strays](const InboundFrame& frame, Responder& responder) {
        FrameReader request(frame);
        const auto code = static_cast<int32_t>(request.readWord());
        const auto kind = static_cast<int32_t>(request.readByte());
        const auto begin = static_cast<int32_t>(request.readDWord());
        const auto end = static_cast<int32_t>(request.readDWord());
        HistoryRange range = HistoryRange::select(all.size(), begin, end);
        if (begin >= 0 && strays->fetch_sub(1) > 0) range = {100, 100};
        const std::vector<_tKLine> page(all.begin() + static_cast<std::ptrdiff_t>(range.offset),
                                        all.begin() + static_cast<std::ptrdiff_t>(range.offset + range.count));
        responder.send(QuoteReplyFrames::historyReply(kind, 0, code, static_cast<int32_t>(range.offset), HistorySeries(page)));
    });
    data.periodChanged(kOneMinute, daySessionProduct(kCopper));
    ASSERT_TRUE(settle());
    pageToBarZero();
    EXPECT_EQ(data.baseBars(), all);
    EXPECT_EQ(panes.price.bars(), data.bars());
    ASSERT_GE(sender.asked.size(), 3u);
    EXPECT_EQ(sender.asked[2], sender.asked[1]) << "the range asked again";
}

}  // namespace
}  // namespace nuvela
