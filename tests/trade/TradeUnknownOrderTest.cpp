// An order whose outcome never came back: which order-list rows show it (every term, a
// number the terminal did not know when it was sent, and an order time not before the send
// by more than a broker's clock may be behind, so that an older order of the same terms the
// terminal knew is never taken for it, whichever way the broker's clock is off), which order
// pushes may be it (by the fields the protocol fixes), the growing wait between looks at the
// list, and how the question a new order asks meanwhile names it. The order numbers known are
// tested apart. Every case runs under TZ=UTC and TZ=Asia/Shanghai: times are the exchange's
// wall clock whatever the machine's zone.
#include "platform/StringsTable.h"
#include "trade/TradeUnknownOrder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <cstdio>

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

// An order sent before any order number became known.
TradeUnknownOrder sentAt(TradeUnknownOrder::Clock::time_point at, const TradeOrderTerms& terms = kBuyCopper) {
    return TradeUnknownOrder(terms, at, TradeKnownOrderNumbers().mark());
}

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

TEST_P(TradeUnknownOrderTest, AListRowShowsTheOrderOnlyWithEveryTermAndATimeNotBeforeTheSendByMoreThanAMinute) {
    // Sent at 10:00:05.900 by the quote server's clock.
    const TradeUnknownOrder order = sentAt(exchangeTime(10h, 0min, 5s, 900ms));
    const TradeKnownOrderNumbers none;
    const std::vector<RowCase> cases = {
        {"taken in the second it was sent", listRow("7", "10:00:05"), true},
        {"taken after a backlog", listRow("7", "10:00:25"), true},
        {"dated, taken later", listRow("7", "20261210 10:00:25"), true},
        {"dated with dashes", listRow("7", "2026-12-10 10:00:06"), true},
        {"time without separators", listRow("7", "100006"), true},
        {"code in capitals, price padded, side as its code", listRow("7", "10:00:06", "CU2503", "1", "1", "076600.0"), true},
        {"cells padded with blanks, full-width ones too", listRow(" 7\t", "10:00:06\u3000", "\u3000cu2503 "), true},
        {"stamped by a broker clock a minute behind", listRow("7", "09:59:05"), true},
        {"dated, by a broker clock a minute behind", listRow("7", "20261210 09:59:05"), true},
        {"older than the send by more than a minute", listRow("3", "09:59:04"), false},
        {"an older order of yesterday", listRow("3", "20261209 10:00:06"), false},
        {"last night's session, the same trading day", listRow("3", "21:05:00"), false},
        {"a time that cannot be read", listRow("7", "--"), false},
        {"no time", listRow("7", ""), false},
        {"no order number", listRow(" ", "10:00:06"), false},
        {"another product", listRow("7", "10:00:06", "rb2505"), false},
        {"the other side", listRow("7", "10:00:06", "cu2503", "卖出"), false},
        {"a close", listRow("7", "10:00:06", "cu2503", "买入", "平仓"), false},
        {"another price", listRow("7", "10:00:06", "cu2503", "买入", "开仓", "76610.00"), false},
        {"another volume", listRow("7", "10:00:06", "cu2503", "买入", "开仓", "76600.00", "2"), false},
        {"a row too short to hold a time, before any list", Cells{"已报入", "7", "TRADER7731", "cu2503", "开仓", "买入", "76600", "1"}, false},
    };
    for (const RowCase& c : cases) {
        const auto seen = order.sightingIn(tableOf({c.row}), none);
        EXPECT_EQ(seen.has_value(), c.shows) << c.what;
        if (c.shows && seen) {
            EXPECT_EQ(*seen, (TradeUnknownOrder::Sighting{"7", "已报入"})) << c.what;
        }
    }
}

// Of several rows that can show it, the earliest: by time, then by number (counted as a
// number), then as the list has them; rows without a readable time come last.
TEST_P(TradeUnknownOrderTest, OfSeveralRowsThatCanShowItTheEarliestIsTaken) {
    TradeUnknownOrder order = sentAt(exchangeTime(10h, 0min, 5s));
    TradeKnownOrderNumbers known;
    order.missedInList(known.mark());  // rows without a time may count from here on
    struct Case {
        const char* what;
        std::vector<Cells> rows;
        const char* taken;
    };
    const std::vector<Case> cases = {
        {"newest first", {listRow("9", "10:00:30"), listRow("8", "10:00:06"), listRow("3", "09:58:00")}, "8"},
        {"oldest first", {listRow("8", "10:00:06"), listRow("9", "10:00:30")}, "8"},
        {"the same second: the smaller number", {listRow("10", "10:00:06"), listRow("9", "10:00:06")}, "9"},
        {"numbers of other lengths and leading zeros", {listRow("0100", "10:00:06"), listRow("99", "10:00:06")}, "99"},
        {"numbers that are not numbers: the list's order", {listRow("B2", "10:00:06"), listRow("A1", "10:00:06")}, "B2"},
        {"a timed row before one without a time", {listRow("5", ""), listRow("9", "10:00:30")}, "9"},
        {"dated and undated", {listRow("9", "20261210 10:00:30"), listRow("8", "10:00:20")}, "8"},
    };
    for (const Case& c : cases) {
        const auto seen = order.sightingIn(tableOf(c.rows), known);
        ASSERT_TRUE(seen.has_value()) << c.what;
        EXPECT_EQ(seen->number, c.taken) << c.what;
    }
}

// The broker's clock runs apart from the quote server's, which the send is timed by: an
// older order of the same terms whose number the terminal knew before the send (from its
// answer, a list row or a push) is never taken for the unknown one, and the unknown one,
// stamped by the broker's clock, is recognised all the same, up to a minute either way.
TEST_P(TradeUnknownOrderTest, ABrokerClockUpToAMinuteApartNeitherPassesAKnownOlderOrderNorKeepsTheOrderOut) {
    for (const seconds ahead : {4s, -4s, 60s, -60s, 0s}) {
        for (const bool fromAnswer : {true, false}) {
            SCOPED_TRACE(std::to_string(ahead.count()) + " s ahead, the older order known from " +
                         (fromAnswer ? "its answer" : "a list row or a push"));
            TradeKnownOrderNumbers known;
            if (fromAnswer)
                known.ownAnswer("委托成功,委托号:1001");
            else
                known.learn("1001");
            const auto sent = exchangeTime(10h, 0min, 5s, 300ms);
            const TradeUnknownOrder order(kBuyCopper, sent, known.mark());
            // The broker's stamp on what it took at `at` (by the quote server's clock).
            const auto brokerTime = [&](TradeUnknownOrder::Clock::time_point at) {
                const int64_t wall = floor<seconds>(at + ahead + 8h).time_since_epoch().count();
                char text[16];
                std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(wall / 3600 % 24),
                              static_cast<int>(wall / 60 % 60), static_cast<int>(wall % 60));
                return std::string(text);
            };
            // The older order of the same terms, placed two seconds before this one's send.
            const Cells older = listRow("1001", brokerTime(sent - 2s));
            EXPECT_FALSE(order.sightingIn(tableOf({older}), known).has_value());
            // Carried out at once, or after a backlog: seen under its own number.
            for (const auto taken : {sent + 200ms, sent + 20s}) {
                const auto seen = order.sightingIn(tableOf({older, listRow("1002", brokerTime(taken))}), known);
                ASSERT_TRUE(seen.has_value()) << brokerTime(taken);
                EXPECT_EQ(seen->number, "1002");
            }
        }
    }
}

// The number of an older order of the same terms, known before the send as "41" (from its
// answer, a list row or a push), keeps its row out however the list writes it (padded with
// zeros or blanks); another number is the order's, shown as the broker wrote it.
TEST_P(TradeUnknownOrderTest, ANumberKnownBeforeTheSendKeepsItsRowOutHoweverTheListWritesIt) {
    struct Case {
        const char* written;
        const char* shownAs;  // none: the row is not the order
    };
    const std::vector<Case> cases = {
        {"0000000041", nullptr}, {"041", nullptr},   {" 41\u3000", nullptr},
        {"0000000042", "0000000042"}, {"410", "410"}, {" 042 ", "042"},
    };
    for (const bool fromAnswer : {true, false}) {
        TradeKnownOrderNumbers known;
        if (fromAnswer)
            known.ownAnswer("委托成功,委托号:41");
        else
            known.learn("41");
        const TradeUnknownOrder order(kBuyCopper, exchangeTime(10h, 0min, 5s), known.mark());
        for (const Case& c : cases) {
            const auto seen = order.sightingIn(tableOf({listRow(c.written, "10:00:04")}), known);
            const std::string what = std::string(c.written) + (fromAnswer ? ", 41 answered" : ", 41 listed");
            ASSERT_EQ(seen.has_value(), c.shownAs != nullptr) << what;
            if (seen) {
                EXPECT_EQ(seen->number, c.shownAs) << what;
            }
        }
    }
}

TEST_P(TradeUnknownOrderTest, ANightOrderIsFoundPastMidnightAndACloseTodayAsAClose) {
    const TradeUnknownOrder order = sentAt(exchangeTime(23h, 50min, 0s), {"cu2503", kTradeSell, kTradeCloseToday, "2", "76600"});
    const auto shows = [&](const Cells& row) { return order.sightingIn(tableOf({row}), {}).has_value(); };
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
    const TradeUnknownOrder order = sentAt(exchangeTime(10h, 0min, 5s));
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
    const TradeUnknownOrder close = sentAt(exchangeTime(10h, 0min, 5s), {"cu2503", kTradeSell, kTradeClose, "1", "76600"});
    EXPECT_TRUE(close.pushMayShow({"a", "17", "TRADER7731", "cu2503", "4", "2"}));
    EXPECT_FALSE(close.pushMayShow({"a", "17", "TRADER7731", "cu2503", "1", "2"}));
    const TradeUnknownOrder anyOpenClose = sentAt(exchangeTime(10h, 0min, 5s), {"cu2503", kTradeBuy, 0, "1", "76600"});
    EXPECT_TRUE(anyOpenClose.pushMayShow({"a", "17", "TRADER7731", "cu2503", "2", "1"}));
}

// A broker whose list carries no time that can be read: an order the first list without
// this one did not hold is taken for it, never one that list held, and nothing is before
// such a list came.
TEST_P(TradeUnknownOrderTest, WithoutReadableTimesAnOrderNewerThanTheFirstListWithoutItShowsIt) {
    TradeUnknownOrder order = sentAt(exchangeTime(10h, 0min, 5s));
    TradeKnownOrderNumbers known;
    const Cells older = listRow("3", "");
    const Cells ours = listRow("7", "--");
    EXPECT_FALSE(order.sightingIn(tableOf({ours, older}), known)) << "no list to tell it from";

    // The first list without it: its numbers are learned, then the miss is marked.
    known.learn("3");
    order.missedInList(known.mark());
    const auto seen = order.sightingIn(tableOf({ours, older}), known);
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(seen->number, "7");

    // Only the first list without it counts: a later one holding it changes nothing.
    known.learn("7");
    order.missedInList(known.mark());
    EXPECT_TRUE(order.sightingIn(tableOf({ours}), known).has_value());
    // A readable time still rules: an order older than the send by more than a minute is never it.
    EXPECT_FALSE(order.sightingIn(tableOf({listRow("8", "09:58:00")}), known));
}

TEST_P(TradeUnknownOrderTest, TheListIsAskedAgainAtGrowingIntervalsUpToTheCap) {
    TradeUnknownOrder order = sentAt(exchangeTime(10h, 0min, 5s));
    const Timing timing;  // 2 s doubling, up to a minute
    std::vector<Millis> waits;
    for (int miss = 0; miss < 8; ++miss) {
        order.missedInList(1);
        waits.push_back(order.nextCheckDelay(timing));
    }
    EXPECT_EQ(waits, (std::vector<Millis>{2s, 4s, 8s, 16s, 32s, 60s, 60s, 60s}));
    EXPECT_EQ(order.listsWithoutIt(), 8);
    for (int miss = 0; miss < 100; ++miss) order.missedInList(1);
    EXPECT_EQ(order.nextCheckDelay(timing), 60s) << "no overflow after a long day";

    Timing scaled;
    scaled.orderRecheckFirst = 100ms;
    scaled.orderRecheckMax = 350ms;
    TradeUnknownOrder fast = sentAt(exchangeTime(10h, 0min, 5s));
    std::vector<Millis> scaledWaits;
    for (int miss = 0; miss < 4; ++miss) {
        fast.missedInList(1);
        scaledWaits.push_back(fast.nextCheckDelay(scaled));
    }
    EXPECT_EQ(scaledWaits, (std::vector<Millis>{100ms, 200ms, 350ms, 350ms}));
}

TEST_P(TradeUnknownOrderTest, ItIsNamedByItsTermsAndSendingTimeWithNothingReadAsAFormat) {
    const TradeUnknownOrder order = sentAt(exchangeTime(9h, 5min, 7s, 999ms), {"cu%1%s", kTradeSell, kTradeOpen, "3", "76600"});
    EXPECT_EQ(order.sentAtText(), "09:05:07");
    const std::string colon = "：";
    EXPECT_EQ(order.description(), StringsTable::localized("product") + colon + "cu%1%s\n" +
                                       StringsTable::localized("buySellTip") + colon + StringsTable::localized("btSell") + "\n" +
                                       StringsTable::localized("vol") + colon + "3\n" +
                                       StringsTable::localized("unknownOrderSentAt") + colon + "09:05:07");
    EXPECT_NE(StringsTable::localized("unknownOrderSentAt"), "") << "the bundle's text, not a missing key";
}

}  // namespace
}  // namespace nuvela
