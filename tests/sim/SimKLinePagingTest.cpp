// The K-line chart's history against the real nuvela-sim, whichever way it counts a page
// (--history-counting): the newest items as asked, or one more (the newest 120 answered
// with 121 bars); a range's first 100 items only, or without its end item, or both. Paged
// back to the oldest bar, the chart holds the whole series the server gives when asked for
// it at once, every bar once, and the fifteen-minute and day bars are those made from it;
// every item was answered and none asked more than twice. The market stands still, so
// every answer is of one moment.
#include "KLinePagingChecks.h"
#include "KLineServerClient.h"
#include "RecordingPane.h"
#include "SimProcess.h"
#include "SimTestSupport.h"
#include "charts/kline/KLineData.h"
#include "quote/Vesk3Client.h"
#include "quote/Vesk3Context.h"
#include "support/RecordPrinting.h"
#include "support/protocol/HistoryRange.h"

#include <gtest/gtest.h>

#include <chrono>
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

class SimKLinePagingTest : public ::testing::TestWithParam<PagingCase> {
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

}  // namespace
}  // namespace nuvela
