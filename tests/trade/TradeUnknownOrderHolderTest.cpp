// The trade session's unknown order: what ends it and what keeps it (the lists, the trader,
// the session it was sent in), when the next look at the list is due, and which pushes ask
// for a look at once.
#include "trade/TradeUnknownOrderHolder.h"

#include <gtest/gtest.h>

#include <functional>

namespace nuvela {
namespace {

using namespace std::chrono_literals;
using Cells = std::vector<std::string>;
using Phase = TradeUnknownOrderHolder::Phase;
using Look = TradeUnknownOrderHolder::Look;

const TradeSessionId kSession{"hs", "10.0.0.5", 8003, "http", "TRADER7731"};
const TradeOrderTerms kSentTerms{"cu2503", kTradeBuy, kTradeOpen, "1", "76600"};

TradeUnknownOrder sentOrder() {
    // Sent at 10:00:05 exchange wall-clock (02:00:05 UTC) on 2026-12-10.
    return TradeUnknownOrder(kSentTerms, std::chrono::sys_days{2026y / 12 / 10} + 2h + 5s);
}

TradeUnknownOrderHolder holding() {
    TradeUnknownOrderHolder holder;
    holder.hold(sentOrder(), kSession, "network error");
    return holder;
}

TradeReplyTable rowsOf(const std::vector<Cells>& rows) {
    TradeReplyTable table;
    for (const Cells& row : rows) table.push_back(TradeReplyRow(row));
    return table;
}

// An order-list row of the terms, at the time.
Cells orderRow(std::string number, std::string time) {
    return {"已报入", std::move(number), "TRADER7731", "cu2503", "开仓", "买入",
            "76600.00", "1", "0", "0", std::move(time), "上期所"};
}

TEST(TradeUnknownOrderHolderTest, ALoginToTheSameServerAndAccountKeepsItAnyOtherEndsIt) {
    const auto with = [](const std::function<void(TradeSessionId&)>& change) {
        TradeSessionId session = kSession;
        change(session);
        return session;
    };
    struct Case {
        const char* what;
        std::optional<TradeSessionId> now;
        bool follows;
        bool kept;
    };
    const std::vector<Case> cases = {
        {"the login it was sent in, or a new one to the same server and account", kSession, true, true},
        {"no login in force (one under way, or one that failed)", std::nullopt, false, true},
        {"another account", with([](auto& s) { s.user = "TRADER0002"; }), false, false},
        {"another host", with([](auto& s) { s.host = "10.0.0.6"; }), false, false},
        {"another port", with([](auto& s) { s.port = 8004; }), false, false},
        {"the same broker type over TCP", with([](auto& s) { s.protocol = "tcp"; }), false, false},
        {"another broker type", with([](auto& s) { s.brokerType = "xh"; }), false, false},
    };
    for (const Case& c : cases) {
        TradeUnknownOrderHolder holder = holding();
        EXPECT_EQ(holder.follow(c.now), c.follows) << c.what;
        EXPECT_EQ(holder.order() != nullptr, c.kept) << c.what;
        // Kept through a time without a login, it is followed again once the same login is in force.
        if (c.kept) {
            EXPECT_TRUE(holder.follow(kSession)) << c.what;
        }
    }
    // Nothing held: nothing followed.
    TradeUnknownOrderHolder none;
    EXPECT_FALSE(none.follow(kSession));
}

TEST(TradeUnknownOrderHolderTest, ListsMoveItOnAndEndItOnlyWhenOneShowsIt) {
    TradeUnknownOrderHolder holder = holding();
    EXPECT_EQ(holder.phase(), Phase::Checking);
    EXPECT_EQ(holder.cause(), "network error");
    holder.listAsked();
    holder.listUnanswered();
    EXPECT_EQ(holder.phase(), Phase::Checking) << "no list has answered: no order may go";
    EXPECT_EQ(holder.lastLook(), Look::NoAnswer);

    holder.listAsked();
    EXPECT_TRUE(holder.listAnswered(rowsOf({orderRow("3", "09:59:00")})).empty()) << "an older order of its terms";
    EXPECT_EQ(holder.phase(), Phase::NotFoundYet);
    EXPECT_EQ(holder.lastLook(), Look::Missing);
    holder.listAsked();
    holder.listUnanswered();
    EXPECT_EQ(holder.phase(), Phase::NotFoundYet) << "a list has answered: a later silence takes nothing back";
    holder.listAsked();
    holder.listRefused();
    EXPECT_EQ(holder.lastLook(), Look::Refused);
    EXPECT_EQ(holder.looks(), 4);

    const auto seen = holder.listAnswered(rowsOf({orderRow("7", "10:00:25"), orderRow("3", "09:59:00")}));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], (TradeUnknownOrder::Sighting{"7", "已报入"}));
    EXPECT_EQ(holder.order(), nullptr);
    EXPECT_EQ(holder.phase(), Phase::None);
    EXPECT_EQ(holder.looks(), 0);

    // A refused list lets orders go after the question, as a list without it does.
    TradeUnknownOrderHolder refused = holding();
    refused.listRefused();
    EXPECT_EQ(refused.phase(), Phase::NotFoundYet);

    // The trader going on knowingly, and a logout, end it.
    for (const auto& end : std::vector<std::function<void(TradeUnknownOrderHolder&)>>{
             [](TradeUnknownOrderHolder& h) { h.wentOnKnowingly(); },
             [](TradeUnknownOrderHolder& h) { h.sessionEnded(); }}) {
        TradeUnknownOrderHolder ended = holding();
        end(ended);
        EXPECT_EQ(ended.phase(), Phase::None);
        EXPECT_FALSE(ended.follow(kSession));
        EXPECT_FALSE(ended.pushMayBeIt({"a", "17", "TRADER7731", "cu2503", "1", "1"}));
    }
}

TEST(TradeUnknownOrderHolderTest, TheNextLookComesSoonWhileTheBrokerIsSilentAndLaterWithEachListWithoutIt) {
    Timing timing;  // 1 s while silent; 2 s, doubling up to a minute, after a list without it
    TradeUnknownOrderHolder holder = holding();
    EXPECT_EQ(holder.nextLookIn(timing), 1s) << "no list answered yet";
    holder.listUnanswered();
    EXPECT_EQ(holder.nextLookIn(timing), 1s);
    holder.listRefused();
    EXPECT_EQ(holder.nextLookIn(timing), 2s);
    std::vector<Millis> waits;
    for (int list = 0; list < 7; ++list) {
        holder.listAnswered({});
        waits.push_back(holder.nextLookIn(timing));
    }
    EXPECT_EQ(waits, (std::vector<Millis>{2s, 4s, 8s, 16s, 32s, 60s, 60s}));
    holder.listUnanswered();
    EXPECT_EQ(holder.nextLookIn(timing), 1s) << "a silent broker is asked again soon, whatever came before";
}

// A push asks for a look only when it can be the order's by the fields the protocol fixes:
// the session's account (2), the open/close (4) and the side (5). Prices, volumes, times and
// codes stand where each broker puts them, so they are never read.
TEST(TradeUnknownOrderHolderTest, APushOfTheAccountWhoseOpenCloseAndSideCanBeTheOrdersAsksForALook) {
    const TradeUnknownOrderHolder holder = holding();
    struct Case {
        const char* what;
        Cells fields;
        bool asks;
    };
    const std::vector<Case> cases = {
        {"the simulator's order (volume, price, date and time at 10)",
         {"a", "17", "TRADER7731", "cu2503", "1", "1", "1", "76600.00", "0", "0.00", "20261210 10:00:25"}, true},
        {"the order list's order (price, volume, time at 9)",
         {"a", "17", "TRADER7731", "cu2503", "1", "1", "76600.00", "1", "0", "10:00:25"}, true},
        {"an older fill of the same terms: the list tells it apart",
         {"c", "3", "TRADER7731", "cu2503", "1", "1", "1", "76600.00", "1", "76600.00", "20261210 09:58:00"}, true},
        {"another account", {"a", "17", "TRADER0002", "cu2503", "1", "1", "1", "76600.00"}, false},
        {"the account in other letters", {"a", "17", "trader7731", "cu2503", "1", "1"}, false},
        {"the other side", {"a", "17", "TRADER7731", "cu2503", "1", "2", "1", "76600.00"}, false},
        {"a close", {"a", "17", "TRADER7731", "cu2503", "2", "1", "1", "76600.00"}, false},
        {"too short to name an account", {"a", "17"}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(holder.pushMayBeIt(c.fields), c.asks) << c.what;
}

}  // namespace
}  // namespace nuvela
