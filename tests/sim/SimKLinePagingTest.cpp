// The K-line chart's history against the real nuvela-sim, whichever way it counts a page
// (--history-counting): the newest items as asked, or one more (the newest 120 answered
// with 121 bars); a range's first 100 items only, or without its end item, or both. Paged
// back to the oldest bar, the chart holds the whole series the server gives when asked for
// it at once, every bar once, and the fifteen-minute and day bars are those made from it;
// every item was answered and none asked more than twice. The market stands still, so
// every answer is of one moment.
#include "KLinePagingChecks.h"
#include "KLineServerClient.h"
#include "SimClients.h"
#include "RecordingPane.h"
#include "SimProcess.h"
#include "SimTestSupport.h"
#include "charts/kline/KLineData.h"
#include "quote/Vesk3Client.h"
#include "quote/Vesk3Context.h"
#include "quote/messages/QuoteMessagePrototypes.h"
#include "quote/messages/TQuoteSetCodeV3.h"
#include "quote/messages/TQuoteZipHQV3.h"
#include "quote/session/TQuoteUserLogonV3.h"
#include "marketday/WireClock.h"
#include "support/RecordPrinting.h"
#include "support/protocol/HistoryRange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <cstdio>
#include <string>

namespace nuvela {
namespace {

using namespace std::chrono_literals;
using kline_test::ClientSender;
using kline_test::EventQueue;
using kline_test::PaneSet;
using simtest::SimProcess;

std::string hhmm(int minuteOfDay) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", minuteOfDay / 60 % 24, minuteOfDay % 60);
    return text;
}

KLineProduct chartProduct(const ProductDefinition& definition) {
    std::vector<std::pair<std::string, std::string>> windows;
    for (const TradingSessions::Window& w : definition.sessions.windows())
        windows.emplace_back(hhmm(w.startMinuteOfDay), hhmm(w.startMinuteOfDay + w.lengthMinutes));
    return {definition.codeIndex, definition.productType, SessionLayout(windows)};
}

struct PagingCase {
    HistoryCounting counting;
    int32_t productType;
    const char* alias;
    KLinePeriod period;
    const char* periodName;
};

void PrintTo(const PagingCase& c, std::ostream* out) {
    *out << c.alias << ", " << c.periodName << ", " << c.counting;
}

// A chart's data half paged against the real nuvela-sim over the test's own connection.
class SimChartTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (client) client->shutdown();
        if (sim.pid() > 0) {
            EXPECT_EQ(sim.stop(), 0) << sim.errorOutput();
        }
    }
    bool settle(KLineData& data) { return kline_test::settle(data, *events, 10s); }
    // The whole series of the kind, asked at once.
    std::vector<_tKLine> wholeSeries(int32_t code, int32_t kind) {
        auto request = std::make_shared<TQuoteHisV3>();
        request->set_codeIndex(code);
        request->set_hisKind(kind);
        client->sendRequest(request);
        std::vector<_tKLine> bars;
        for (auto event = events->next(10s); event; event = events->next(10s)) {
            if (event->getContext()->getRequest() != request) continue;
            for (const TKLine& bar : request->_resp_klines()) bars.push_back(bar._data());
            break;
        }
        return bars;
    }

    SimProcess sim;
    std::shared_ptr<Vesk3Client> client;
    std::shared_ptr<EventQueue> events = std::make_shared<EventQueue>();
};

class SimKLinePagingTest : public SimChartTest, public ::testing::WithParamInterface<PagingCase> {};

TEST_P(SimKLinePagingTest, PagedBackToTheOldestBarTheChartHoldsTheWholeSeries) {
    const PagingCase& c = GetParam();
    ASSERT_TRUE(sim.start({"--seed", "11", "--speed", "0", "--start", "2026-12-14 10:40:00", "--history-counting",
                           std::string(nameOf(c.counting))}))
        << sim.errorOutput();
    const ProductDefinition& definition = simtest::product(c.productType, c.alias);
    client = Vesk3Client::newClient();
    client->setHost("127.0.0.1", c.productType == 0 ? sim.ports().futures : sim.ports().stock);  // history needs no logon
    client->setListener(events);

    ClientSender sender(client);
    PaneSet panes;
    KLineData data(sender);
    data.setPanes(panes.panes());
    data.periodChanged(c.period, chartProduct(definition));
    ASSERT_TRUE(settle(data));
    while (data.pagingOpen()) {
        for (int i = 0; i < 1000 && !data.busy(); ++i) data.scroll(-1);
        ASSERT_TRUE(data.busy());
        ASSERT_TRUE(settle(data));
    }

    const std::vector<_tKLine> whole = wholeSeries(definition.codeIndex, c.period.hisKind);
    ASSERT_GT(whole.size(), static_cast<std::size_t>(KLineData::kFirstPageBars));
    EXPECT_EQ(data.baseBars().size(), whole.size());
    EXPECT_EQ(data.baseBars(), whole);
    const BarComposer composer(BarBucketRule::forPeriod(c.period.periodType), BarComposer::BarTime::FirstMember);
    EXPECT_EQ(data.bars(), composer.compose(whole));

    kline_test::expectEveryItemAnsweredAndFewAsked(sender.asked, whole.size(), c.counting);

    // The requests and what each answer held, for a reader of the test's output.
    std::string pages;
    for (const auto& [begin, end] : sender.asked) {
        const HistoryRange held = HistoryRange::select(whole.size(), begin, end, c.counting);
        pages += " (" + std::to_string(begin) + ", " + std::to_string(end) + ")->" + std::to_string(held.offset) + ".." +
                 std::to_string(held.offset + held.count - 1);
    }
    RecordProperty("asked", pages);
    RecordProperty("held", std::to_string(data.baseBars().size()) + " of " + std::to_string(whole.size()));
}

constexpr KLinePeriod kFifteenMinutes{3, 3, 16};
constexpr KLinePeriod kDays{4, 1, 21};

const HistoryCounting kFirst100 = HistoryCounting::firstItems(100);
const HistoryCounting kFirst100EndExclusive{false, 100, true};

const PagingCase kCases[] = {
    {kFirst100, 0, "rb2505", kFifteenMinutes, "15 minutes"},
    {kFirst100, 0, "rb2505", kDays, "days"},
    {HistoryCounting::EndExclusive, 0, "rb2505", kFifteenMinutes, "15 minutes"},
    {HistoryCounting::EndExclusive, 0, "rb2505", kDays, "days"},
    {kFirst100EndExclusive, 0, "rb2505", kFifteenMinutes, "15 minutes"},
    {kFirst100EndExclusive, 0, "rb2505", kDays, "days"},
    {kFirst100EndExclusive, 1, "600519", kFifteenMinutes, "15 minutes"},
    {kFirst100EndExclusive, 1, "600519", kDays, "days"},
    {HistoryCounting::Inclusive, 0, "rb2505", kFifteenMinutes, "15 minutes"},
    {HistoryCounting::Inclusive, 0, "rb2505", kDays, "days"},
    {HistoryCounting::Inclusive, 1, "600519", kFifteenMinutes, "15 minutes"},
    {HistoryCounting::Inclusive, 1, "600519", kDays, "days"},
    {HistoryCounting::AsAsked, 0, "rb2505", kFifteenMinutes, "15 minutes"},
    {HistoryCounting::AsAsked, 1, "600519", kDays, "days"},
};

INSTANTIATE_TEST_SUITE_P(Counting, SimKLinePagingTest, ::testing::ValuesIn(kCases), [](const auto& info) {
    const PagingCase& c = info.param;
    std::string name = c.counting.caseName() + (c.productType == 0 ? "Future" : "Stock") +
                       (c.period.periodType == kDays.periodType ? "Days" : "FifteenMinutes");
    return name;
});


// The minutes the market's pushes moved through, as a logged-on client subscribed to one
// product is pushed them, waited for without asking. Minutes are counted as they change, not
// compared by time of day, so that the count goes on across the night into the next day.
class PushedMinutes : public Vesk3EventListener {
public:
    void onEvent(std::shared_ptr<Vesk3Event> event) override {
        const auto* push = dynamic_cast<const TQuoteZipHQV3*>(event->getContext()->getRequest().get());
        if (!push || push->_hqs().empty()) return;
        std::lock_guard lock(mutex_);
        const int minute = push->_hour() * 60 + push->_minute();
        if (minute == minute_) return;
        minute_ = minute;
        ++count_;
        changed_.notify_all();
    }
    int count() {
        std::lock_guard lock(mutex_);
        return count_;
    }
    // True once the pushes moved through `count` minutes; false when no push came for longer
    // than the market's longest pause at the test's speed (the night, ten market hours, is a
    // minute at 600 times real speed): the market stopped.
    bool waitFor(int count) {
        std::unique_lock lock(mutex_);
        while (count_ < count) {
            if (changed_.wait_for(lock, 90s) == std::cv_status::timeout) return false;
        }
        return true;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int minute_ = -1;
    int count_ = 0;
};

// A quote server keeping only its newest 1,200 one-minute bars (600 day bars), numbered from
// the oldest it keeps (--history-keep), on a market that runs. Before each older page of
// one-minute bars, and before the first older page of day bars (the night session's 21:00
// open begins the next trading day), the test waits until the series holds a bar newer
// than the last it saw, so that every item moved since the request before. Paged back, the
// chart holds every bar from the oldest the server kept, as the whole series asked at once
// after it holds them (but the newest bar held, still open when it came), whatever each
// answer numbered them. The requests and what each answer held are recorded.
struct MovingCase {
    const char* name;
    KLinePeriod period;
    const char* start;
    bool opensBeforeEveryPage;  // else before the first older page only
};

void PrintTo(const MovingCase& c, std::ostream* out) { *out << c.name; }

class SimMovingKLinePagingTest : public SimChartTest, public ::testing::WithParamInterface<MovingCase> {
protected:
    void TearDown() override {
        if (pushes) pushes->shutdown();
        SimChartTest::TearDown();
    }
    // Hands the chart its history answers until no request is out, noting what each held.
    bool settleNoting(KLineData& data) {
        while (data.busy()) {
            const auto event = events->next(10s);
            if (!event) return false;
            if (const auto* answer = dynamic_cast<const TQuoteHisV3*>(event->getContext()->getRequest().get()))
                note(*answer);
            data.onEvent(*event);
        }
        return true;
    }
    // The newest bar of the kind, asked while the chart has no request out.
    std::optional<_tKLine> newestBar(int32_t code, int32_t kind) {
        auto request = std::make_shared<TQuoteHisV3>();
        request->set_codeIndex(code);
        request->set_hisKind(kind);
        request->set_beginIndex(-1);
        request->set_endIndex(1);
        client->sendRequest(request);
        for (auto event = events->next(10s); event; event = events->next(10s)) {
            if (event->getContext()->getRequest() != request) continue;
            if (request->_resp_klines().empty()) return std::nullopt;
            return request->_resp_klines().back()._data();
        }
        return std::nullopt;
    }
    // Waits until the series holds a bar newer than `than`, asking its newest bar after each
    // minute the market's pushes reach.
    std::optional<_tKLine> barAfter(int32_t code, int32_t kind, int64_t than) {
        while (pushedMinutes->waitFor(pushedMinutes->count() + 1)) {
            const auto newest = newestBar(code, kind);
            if (!newest || newest->time > than) return newest;
        }
        return std::nullopt;  // the market stopped
    }
    void note(const TQuoteHisV3& answer) {
        const auto& bars = answer._resp_klines();
        pages += "(" + std::to_string(answer._beginIndex()) + ", " + std::to_string(answer._endIndex()) + ") -> ";
        if (bars.empty()) {
            pages += "none\n";
            return;
        }
        pages += std::to_string(answer._resp_offset()) + ".." +
                 std::to_string(answer._resp_offset() + static_cast<int32_t>(bars.size()) - 1) + ", " +
                 text(bars.front()._data().time) + " .. " + text(bars.back()._data().time) + "\n";
    }
    static std::string text(int64_t wireTime) {
        const WireClock::Date date = WireClock::dateOfDay(WireClock::dayOf(wireTime));
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %s", date.year, date.month, date.day,
                      hhmm(WireClock::minuteOfDay(wireTime)).c_str());
        return buffer;
    }

    std::shared_ptr<Vesk3Client> pushes;
    std::shared_ptr<PushedMinutes> pushedMinutes = std::make_shared<PushedMinutes>();
    std::string pages;
};

TEST_P(SimMovingKLinePagingTest, PagedBackTheChartHoldsEveryBarFromTheOldestKept) {
    const MovingCase& c = GetParam();
    ASSERT_TRUE(sim.start({"--seed", "11", "--speed", "600", "--start", c.start, "--history-keep", "1200"}))
        << sim.errorOutput();
    const ProductDefinition& definition = simtest::product(0, "rb2505");
    const int32_t code = definition.codeIndex;
    const int32_t kind = c.period.hisKind;
    registerQuoteMessagePrototypes();  // the pushes' parsers
    pushes = simtest::newSimClient(sim.ports().boot);  // the boot list names the quote server
    // Kept alive as the terminal keeps its own: on a slow machine the paging can outlast the
    // session, and the pause after it is longer than the connection waits for a frame.
    pushes->setKeepAliveEnabled(true);
    ASSERT_EQ(simtest::logOn(pushes, std::make_shared<TQuoteUserLogonV3>()), 0);
    pushes->setListener(pushedMinutes);
    auto subscription = std::make_shared<TQuoteSetCodeV3>();
    subscription->addCode(code);
    pushes->sendRequest(subscription);
    client = Vesk3Client::newClient();
    client->setHost("127.0.0.1", sim.ports().futures);  // history needs no logon
    client->setListener(events);

    ClientSender sender(client);
    PaneSet panes;
    KLineData data(sender);
    data.setPanes(panes.panes());
    data.periodChanged(c.period, chartProduct(definition));
    ASSERT_TRUE(settleNoting(data));
    ASSERT_FALSE(data.baseBars().empty());
    const int64_t newestFirst = data.baseBars().back().time;
    int64_t newestSeen = newestFirst;
    for (bool first = true; data.pagingOpen(); first = false) {
        if (first || c.opensBeforeEveryPage) {
            const auto opened = barAfter(code, kind, newestSeen);
            ASSERT_TRUE(opened) << "the market stopped after these pages:\n" << pages;
            newestSeen = opened->time;
        }
        for (int i = 0; i < 1000 && !data.busy(); ++i) data.scroll(-1);
        ASSERT_TRUE(data.busy());
        ASSERT_TRUE(settleNoting(data));
    }
    RecordProperty("pages", pages);

    const std::vector<_tKLine>& held = data.baseBars();
    const std::vector<_tKLine> whole = wholeSeries(code, kind);
    ASSERT_GE(held.size(), 2u);
    ASSERT_FALSE(whole.empty());
    EXPECT_GT(whole.back().time, newestFirst) << "a bar opened while the chart paged";
    EXPECT_LE(held.front().time, whole.front().time) << "paged back to the oldest bar the server keeps";
    // Every bar of the series the server keeps now, up to the newest held, once and as it is.
    std::vector<_tKLine> heldKept;
    for (const _tKLine& bar : held) {
        if (bar.time >= whole.front().time && bar.time < held.back().time) heldKept.push_back(bar);
    }
    std::vector<_tKLine> wholeHeld;
    for (const _tKLine& bar : whole) {
        if (bar.time < held.back().time) wholeHeld.push_back(bar);
    }
    EXPECT_EQ(heldKept, wholeHeld) << pages;
    RecordProperty("held", std::to_string(held.size()) + " bars from " + text(held.front().time) + " to " +
                               text(held.back().time) + "; the series now " + std::to_string(whole.size()) +
                               " bars from " + text(whole.front().time) + " to " + text(whole.back().time));
}

const MovingCase kMovingCases[] = {
    {"one-minute bars from 13:35", {2, 1, 11}, "2026-12-14 13:35:00", true},
    {"day bars across the 21:00 open", kDays, "2026-12-14 20:59:00", false},
};

INSTANTIATE_TEST_SUITE_P(Keeping1200, SimMovingKLinePagingTest, ::testing::ValuesIn(kMovingCases),
                         [](const auto& info) { return info.index == 0 ? "OneMinuteBars" : "DayBarsAcrossTheNightOpen"; });

}  // namespace
}  // namespace nuvela
