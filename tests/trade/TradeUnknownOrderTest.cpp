// An order whose outcome never came back: which order-list rows show it (every term, and an
// order time not before the send, so that an older order of the same terms is never taken
// for it), which order pushes may be it (by the fields the protocol fixes), the growing
// wait between looks at the list, and the question a new order asks meanwhile. Every case runs under TZ=UTC and TZ=Asia/Shanghai:
// times are the exchange's wall clock whatever the machine's zone.
#include "platform/StringsTable.h"
#include "trade/TradeUnknownOrder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace nuvela {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;
using Cells = std::vector<std::string>;

// 2026-12-10 at the exchange's wall-clock time of day (UTC+8).
TradeUnknownOrder::Clock::time_point exchangeTime(hours h, minutes m, seconds s, milliseconds ms = 0ms) {
    return sys_days{2026y / 12 / 10} + h + m + s + ms - 8h;
}

const TradeOrderTerms kBuyCopper{"cu2503", kTradeBuy, kTradeOpen, "1", "76600"};

// An order-list row as the list query gives it (worded cells), with the cells that matter.
Cells listRow(std::string number, std::string time, std::string code = "cu2503", std::string side = "买入",
              std::string openClose = "开仓", std::string price = "76600.00", std::string volume = "1") {
    return {"已报入", std::move(number), "TRADER7731", std::move(code), std::move(openClose), std::move(side),
            std::move(price), std::move(volume), "0", "0", std::move(time), "上期所", "1", "01", "S1", "0001"};
}

TradeReplyTable tableOf(const std::vector<Cells>& rows) {
    TradeReplyTable table;
    for (const Cells& row : rows) table.push_back(TradeReplyRow(row));
    return table;
}

class TradeUnknownOrderTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        if (const char* zone = std::getenv("TZ")) savedZone_ = zone;
        setenv("TZ", GetParam(), 1);
        tzset();
    }
    void TearDown() override {
        if (savedZone_)
            setenv("TZ", savedZone_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> savedZone_;
};

INSTANTIATE_TEST_SUITE_P(Zones, TradeUnknownOrderTest, ::testing::Values("UTC", "Asia/Shanghai"),
                         [](const auto& info) { return info.index == 0 ? "Utc" : "Shanghai"; });

struct RowCase {
    const char* what;
    Cells row;
    bool shows;
};

TEST_P(TradeUnknownOrderTest, AListRowShowsTheOrderOnlyWithEveryTermAndATimeNotBeforeTheSend) {
    // Sent at 10:00:05.900 by the exchange's clock.
    const TradeUnknownOrder order(kBuyCopper, exchangeTime(10h, 0min, 5s, 900ms));
    const std::vector<RowCase> cases = {
        {"taken in the second it was sent", listRow("7", "10:00:05"), true},
        {"taken after a backlog", listRow("7", "10:00:25"), true},
        {"dated, taken later", listRow("7", "20261210 10:00:25"), true},
        {"dated with dashes", listRow("7", "2026-12-10 10:00:06"), true},
        {"time without separators", listRow("7", "100006"), true},
        {"code in capitals, price padded, side as its code", listRow("7", "10:00:06", "CU2503", "1", "1", "076600.0"), true},
        {"cells padded with blanks, full-width ones too", listRow(" 7\t", "10:00:06\u3000", "\u3000cu2503 "), true},
        {"an older order of the same terms", listRow("3", "10:00:04"), false},
        {"an older order of yesterday", listRow("3", "20261209 10:00:06"), false},
        {"last night's session, the same trading day", listRow("3", "21:05:00"), false},
        {"a time that cannot be read", listRow("7", "--"), false},
        {"no time", listRow("7", ""), false},
        {"another product", listRow("7", "10:00:06", "rb2505"), false},
        {"the other side", listRow("7", "10:00:06", "cu2503", "卖出"), false},
        {"a close", listRow("7", "10:00:06", "cu2503", "买入", "平仓"), false},
        {"another price", listRow("7", "10:00:06", "cu2503", "买入", "开仓", "76610.00"), false},
        {"another volume", listRow("7", "10:00:06", "cu2503", "买入", "开仓", "76600.00", "2"), false},
        {"a row too short to hold a time, before any list", Cells{"已报入", "7", "TRADER7731", "cu2503", "开仓", "买入", "76600", "1"}, false},
    };
    for (const RowCase& c : cases) {
        const auto seen = order.sightingsInList(tableOf({c.row}));
        EXPECT_EQ(seen.size(), c.shows ? 1u : 0u) << c.what;
        if (c.shows && !seen.empty()) {
            EXPECT_EQ(seen[0], (TradeUnknownOrder::Sighting{"7", "已报入"})) << c.what;
        }
    }

    // Newest first, as the list comes: the later of two such orders first, the older left out.
    const auto seen = order.sightingsInList(tableOf({listRow("9", "10:00:30"), listRow("8", "10:00:06"),
                                                     listRow("3", "09:59:00")}));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].number, "9");
    EXPECT_EQ(seen[1].number, "8");
}

TEST_P(TradeUnknownOrderTest, ANightOrderIsFoundPastMidnightAndACloseTodayAsAClose) {
    const TradeUnknownOrder order({"cu2503", kTradeSell, kTradeCloseToday, "2", "76600"}, exchangeTime(23h, 50min, 0s));
    const auto shows = [&](const Cells& row) { return !order.sightingsInList(tableOf({row})).empty(); };
    EXPECT_TRUE(shows(listRow("7", "00:10:00", "cu2503", "卖出", "平仓", "76600", "2")));
    EXPECT_TRUE(shows(listRow("7", "23:50:00", "cu2503", "卖出", "平今仓", "76600", "2")));
    EXPECT_TRUE(shows(listRow("7", "09:01:00", "cu2503", "2", "4", "76600", "2")));
    EXPECT_FALSE(shows(listRow("3", "21:05:00", "cu2503", "卖出", "平仓", "76600", "2")));
    EXPECT_FALSE(shows(listRow("7", "00:10:00", "cu2503", "卖出", "开仓", "76600", "2")));
}

// A push is read only by the fields the protocol fixes: its open/close (4) and side (5),
// each where it can be read; whatever stands in the other fields, in either broker's order,
// counts for nothing.
TEST_P(TradeUnknownOrderTest, APushMayShowTheOrderByItsOpenCloseAndSideAlone) {
    const TradeUnknownOrder order(kBuyCopper, exchangeTime(10h, 0min, 5s));
    struct PushCase {
        const char* what;
        Cells fields;
        bool may;
    };
    const std::vector<PushCase> cases = {
        // state|number|account|code|open/close|side|volume|price|filled|fill price|date and time
        {"volume before price", {"a", "17", "TRADER7731", "cu2503", "1", "1", "1", "76600.00", "0", "0.00", "20261210 10:00:25"}, true},
        // state|number|account|code|open/close|side|price|volume|filled|time
        {"price before volume", {"a", "17", "TRADER7731", "cu2503", "1", "1", "76600.00", "1", "0", "10:00:25"}, true},
        {"terms the fields left open never rule out", {"c", "3", "TRADER7731", "rb2505", "1", "1", "9", "1.00", "9", "09:00:00"}, true},
        {"worded open and side", {"已成", "17", "TRADER7731", "cu2503", "开仓", "买入"}, true},
        {"five fields: no side to read", {"a", "17", "TRADER7731", "cu2503", "1"}, true},
        {"a side that reads as neither", {"a", "17", "TRADER7731", "cu2503", "1", "x"}, true},
        {"an open/close that reads as neither", {"a", "17", "TRADER7731", "cu2503", "?", "1"}, true},
        {"the other side", {"a", "17", "TRADER7731", "cu2503", "1", "2", "1", "76600.00"}, false},
        {"the other side, worded", {"a", "17", "TRADER7731", "cu2503", "1", "卖出"}, false},
        {"a close", {"a", "17", "TRADER7731", "cu2503", "2", "1", "1", "76600.00"}, false},
        {"a close today", {"a", "17", "TRADER7731", "cu2503", "4", "1", "1", "76600.00"}, false},
    };
    for (const PushCase& c : cases) EXPECT_EQ(order.pushMayShow(c.fields), c.may) << c.what;

    // A close order is matched by a close today's push too; an order of no open/close choice by any.
    const TradeUnknownOrder close({"cu2503", kTradeSell, kTradeClose, "1", "76600"}, exchangeTime(10h, 0min, 5s));
    EXPECT_TRUE(close.pushMayShow({"a", "17", "TRADER7731", "cu2503", "4", "2"}));
    EXPECT_FALSE(close.pushMayShow({"a", "17", "TRADER7731", "cu2503", "1", "2"}));
    const TradeUnknownOrder anyOpenClose({"cu2503", kTradeBuy, 0, "1", "76600"}, exchangeTime(10h, 0min, 5s));
    EXPECT_TRUE(anyOpenClose.pushMayShow({"a", "17", "TRADER7731", "cu2503", "2", "1"}));
}

// A broker whose list carries no time that can be read: an order the first list without
// this one did not hold is taken for it, never one that list held, and nothing is before
// such a list came.
TEST_P(TradeUnknownOrderTest, WithoutReadableTimesAnOrderNewerThanTheFirstListWithoutItShowsIt) {
    TradeUnknownOrder order(kBuyCopper, exchangeTime(10h, 0min, 5s));
    const Cells older = listRow("3", "");
    const Cells ours = listRow("7", "--");
    EXPECT_TRUE(order.sightingsInList(tableOf({ours, older})).empty()) << "no list to tell it from";

    order.missedInList(tableOf({older}));
    const auto seen = order.sightingsInList(tableOf({ours, older}));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].number, "7");

    // Only the first list without it counts: a later one holding it changes nothing.
    order.missedInList(tableOf({ours, older}));
    EXPECT_EQ(order.sightingsInList(tableOf({ours})).size(), 1u);
    // A readable time still rules: an order older than the send is never it.
    EXPECT_TRUE(order.sightingsInList(tableOf({listRow("8", "09:59:00")})).empty());
}

TEST_P(TradeUnknownOrderTest, TheListIsAskedAgainAtGrowingIntervalsUpToTheCap) {
    TradeUnknownOrder order(kBuyCopper, exchangeTime(10h, 0min, 5s));
    const Timing timing;  // 2 s doubling, up to a minute
    std::vector<Millis> waits;
    for (int miss = 0; miss < 8; ++miss) {
        order.missedInList({});
        waits.push_back(order.nextCheckDelay(timing));
    }
    EXPECT_EQ(waits, (std::vector<Millis>{2s, 4s, 8s, 16s, 32s, 60s, 60s, 60s}));
    EXPECT_EQ(order.listsWithoutIt(), 8);
    for (int miss = 0; miss < 100; ++miss) order.missedInList({});
    EXPECT_EQ(order.nextCheckDelay(timing), 60s) << "no overflow after a long day";

    Timing scaled;
    scaled.orderRecheckFirst = 100ms;
    scaled.orderRecheckMax = 350ms;
    TradeUnknownOrder fast(kBuyCopper, exchangeTime(10h, 0min, 5s));
    std::vector<Millis> scaledWaits;
    for (int miss = 0; miss < 4; ++miss) {
        fast.missedInList({});
        scaledWaits.push_back(fast.nextCheckDelay(scaled));
    }
    EXPECT_EQ(scaledWaits, (std::vector<Millis>{100ms, 200ms, 350ms, 350ms}));
}

TEST_P(TradeUnknownOrderTest, TheQuestionNamesTheOrderAndItsSendingTimeAndReadsNothingAsAFormat) {
    const TradeUnknownOrder order({"cu%1%s", kTradeSell, kTradeOpen, "3", "76600"}, exchangeTime(9h, 5min, 7s, 999ms));
    EXPECT_EQ(order.sentAtText(), "09:05:07");
    const std::string asked = order.confirmationText();
    const std::string colon = "：";
    for (const std::string& part :
         {StringsTable::localized("unknownOrderAsk"), StringsTable::localized("product") + colon + "cu%1%s\n",
          StringsTable::localized("buySellTip") + colon + StringsTable::localized("btSell") + "\n",
          StringsTable::localized("vol") + colon + "3\n",
          StringsTable::localized("unknownOrderSentAt") + colon + "09:05:07\n\n",
          StringsTable::localized("unknownOrderGoOn") + "？"})
        EXPECT_NE(asked.find(part), std::string::npos) << part << " in " << asked;
    EXPECT_NE(StringsTable::localized("unknownOrderAsk"), "") << "the bundle's text, not a missing key";
    EXPECT_EQ(asked.find(StringsTable::localized("btBuy")), std::string::npos);
}

}  // namespace
}  // namespace nuvela
