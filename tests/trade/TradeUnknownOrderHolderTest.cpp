// The account's unknown orders: what ends them and what keeps them (the lists, the account
// they were sent to), how several of the same terms are each accounted for by a row of
// their own, which order numbers are known before a send (the account's, over every login
// to it, until a new trading day), when the next look at the list is due, and which pushes
// ask for a look at once.
#include "trade/TradeUnknownOrderHolder.h"

#include <gtest/gtest.h>

#include <functional>

namespace nuvela {
namespace {

using namespace std::chrono_literals;
using Cells = std::vector<std::string>;
using Phase = TradeUnknownOrderHolder::Phase;
using Look = TradeUnknownOrderHolder::Look;

const TradeSessionId kSession{"hs", "TRADER7731"};
// 10:00 exchange wall-clock (02:00 UTC) on Thursday 2026-12-10, the day of the orders sent.
const TradeUnknownOrder::Clock::time_point kMorning = std::chrono::sys_days{2026y / 12 / 10} + 2h;
const TradeOrderTerms kSentTerms{"cu2503", kTradeBuy, kTradeOpen, "1", "76600"};

// Sent at 10:00:05 exchange wall-clock (02:00:05 UTC) on 2026-12-10, or `later` after that,
// with the order numbers the holder knew then.
TradeUnknownOrder sentOrder(const TradeUnknownOrderHolder& holder, std::chrono::seconds later = 0s) {
    return TradeUnknownOrder(kSentTerms, std::chrono::sys_days{2026y / 12 / 10} + 2h + 5s + later, holder.sendMark());
}

TradeUnknownOrderHolder holding() {
    TradeUnknownOrderHolder holder;
    holder.hold(sentOrder(holder), kSession, "network error");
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

TEST(TradeUnknownOrderHolderTest, ALoginToTheSameBrokerTypeAndAccountKeepsItOverAnyLineAnyOtherEndsIt) {
    struct Case {
        const char* what;
        std::optional<TradeSessionId> now;
        bool follows;
        bool kept;
    };
    // The account is the broker type and the account: which server (HTTP or TCP, which host
    // or port) the login reached is not part of it.
    const std::vector<Case> cases = {
        {"a new login to the same broker type and account, over any of its servers", kSession, true, true},
        {"no login in force (one under way, or one that failed)", std::nullopt, false, true},
        {"another account", TradeSessionId{"hs", "TRADER0002"}, false, false},
        {"another broker type", TradeSessionId{"xh", "TRADER7731"}, false, false},
    };
    for (const Case& c : cases) {
        TradeUnknownOrderHolder holder;
        holder.follow(kSession, kMorning);
        holder.orderAnswered("委托成功,委托号:41");
        holder.hold(sentOrder(holder), kSession, "network error");
        EXPECT_EQ(holder.follow(c.now, kMorning), c.follows) << c.what;
        EXPECT_EQ(holder.orders().size(), c.kept ? 1u : 0u) << c.what;
        EXPECT_EQ(holder.numbers().owned("41"), c.kept) << c.what << ": what was known at its send is kept with it";
        // Kept through a time without a login, it is followed again once the account is in force.
        if (c.kept) {
            EXPECT_TRUE(holder.follow(kSession, kMorning)) << c.what;
        }
    }
}

// The order numbers known are the account's: with no order held, every new login to the
// same broker type and account keeps them (over any of its servers, after a time without a
// login or a logout too), so the next order sent is never taken for an order they name; a
// login to another broker type or account forgets them.
TEST(TradeUnknownOrderHolderTest, TheNumbersKnownAreTheAccountsAndOutliveEveryNewLoginToIt) {
    using Step = std::function<void(TradeUnknownOrderHolder&)>;
    struct Case {
        const char* what;
        std::vector<Step> then;
        bool kept;
    };
    const auto login = [](std::optional<TradeSessionId> account) {
        return Step([account](TradeUnknownOrderHolder& h) { h.follow(account, kMorning); });
    };
    const TradeSessionId otherAccount{"hs", "TRADER0002"};
    const TradeSessionId otherType{"xh", "TRADER7731"};
    const std::vector<Case> cases = {
        {"the same login", {}, true},
        {"a new login to the account, over another of its lines", {login(kSession)}, true},
        {"several new logins to it", {login(kSession), login(kSession), login(kSession)}, true},
        {"a time without a login, then the account again", {login(std::nullopt), login(kSession)}, true},
        {"a logout, then the account again",
         {[](TradeUnknownOrderHolder& h) { h.sessionEnded(); }, login(kSession)}, true},
        {"another account", {login(otherAccount)}, false},
        {"another broker type", {login(otherType)}, false},
        {"another account, then this one again", {login(otherAccount), login(kSession)}, false},
    };
    for (const Case& c : cases) {
        TradeUnknownOrderHolder holder;
        holder.follow(kSession, kMorning);
        holder.orderAnswered("委托成功,委托号:41");                        // order 1, answered
        holder.listSeen(rowsOf({orderRow("0000000039", "10:00:01")}));  // an older one, listed
        holder.pushArrived({"c", "40", "TRADER7731", "cu2503", "1", "1"});
        for (const Step& step : c.then) step(holder);
        EXPECT_EQ(holder.numbers().owned("41"), c.kept) << c.what;
        EXPECT_EQ(holder.numbers().knownAt("39", holder.sendMark()), c.kept) << c.what;
        EXPECT_EQ(holder.numbers().knownAt("40", holder.sendMark()), c.kept) << c.what;

        // Order 2, of the same terms, unknown; the list holds the three older orders, then it.
        holder.hold(sentOrder(holder), kSession, "network error");
        const TradeReplyTable older = rowsOf({orderRow("0000000041", "10:00:04"), orderRow("40", "10:00:03"),
                                              orderRow("39", "10:00:01")});
        const auto listed = holder.listAnswered(older);
        EXPECT_EQ(listed.empty(), c.kept) << c.what << ": an order known before is never order 2";
        if (!c.kept) continue;
        TradeReplyTable withIt = older;
        withIt.push_back(TradeReplyRow(orderRow("42", "10:00:25")));
        const auto seen = holder.listAnswered(withIt);
        EXPECT_EQ(seen.size(), 1u) << c.what;
        if (!seen.empty()) {
            EXPECT_EQ(seen[0].sighting.number, "42") << c.what;
        }
    }
}

// A new trading day starts afresh, as a broker may number each day's orders from 1 again:
// with no order held, the numbers of the days before are forgotten at the first look in the
// new day; later the same trading day (its night session began it) they are kept.
TEST(TradeUnknownOrderHolderTest, ANewTradingDayForgetsTheNumbersOfTheDaysBefore) {
    using namespace std::chrono;
    // The exchange's wall-clock time on a day of December 2026 (the 10th a Thursday).
    const auto at = [](int day, hours h) { return sys_days{2026y / 12 / day} + h - 8h; };
    struct Case {
        const char* what;
        TradeUnknownOrder::Clock::time_point known;  // when the numbers became known
        TradeUnknownOrder::Clock::time_point then;   // the next look
        bool kept;
    };
    const std::vector<Case> cases = {
        {"later the same day", at(10, 9h), at(10, 17h), true},
        {"the night session, the next trading day", at(10, 14h), at(10, 21h), false},
        {"the next morning", at(10, 14h), at(11, 9h), false},
        {"the night session, then the morning of its trading day", at(10, 21h), at(11, 9h), true},
        {"Friday's night session, then Monday morning", at(11, 21h), at(14, 9h), true},
        {"Friday afternoon, then Monday morning", at(11, 14h), at(14, 9h), false},
    };
    for (const Case& c : cases) {
        TradeUnknownOrderHolder holder;
        holder.follow(kSession, c.known);
        holder.orderAnswered("委托成功,委托号:41");
        holder.listSeen(rowsOf({orderRow("39", "10:00:01")}));
        holder.follow(kSession, c.then);
        EXPECT_EQ(holder.numbers().owned("41"), c.kept) << c.what;
        EXPECT_EQ(holder.numbers().knownAt("39", holder.sendMark()), c.kept) << c.what;
    }

    // An order held over the day's change is still told apart by what was known when it
    // was sent; once none is held, the former day's numbers go, save those seen again in
    // the new day.
    TradeUnknownOrderHolder holder;
    holder.follow(kSession, at(10, 9h));
    holder.orderAnswered("委托成功,委托号:39");
    holder.orderAnswered("委托成功,委托号:41");
    holder.hold(sentOrder(holder), kSession, "network error");
    EXPECT_TRUE(holder.follow(kSession, at(10, 21h)));
    EXPECT_TRUE(holder.numbers().owned("39")) << "kept while the order is held";
    EXPECT_TRUE(holder.listAnswered(rowsOf({orderRow("41", "10:00:04")})).empty()) << "41 is still known";
    holder.orderAnswered("委托成功,委托号:7");  // the night session's first order, answered
    const auto listed = holder.listAnswered(rowsOf({orderRow("41", "10:00:04"), orderRow("42", "10:00:25")}));
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].sighting.number, "42");
    EXPECT_FALSE(holder.follow(kSession, at(10, 21h) + 1min));
    EXPECT_FALSE(holder.numbers().owned("39")) << "the former day's";
    for (const char* number : {"41", "7", "42"}) EXPECT_TRUE(holder.numbers().owned(number)) << number << ", of the new day";
}

TEST(TradeUnknownOrderHolderTest, ListsMoveItOnAndEndItOnlyWhenOneShowsIt) {
    TradeUnknownOrderHolder holder = holding();
    EXPECT_EQ(holder.phase(), Phase::Checking);
    ASSERT_NE(holder.latest(), nullptr);
    EXPECT_EQ(holder.latest()->cause, "network error");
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
    EXPECT_EQ(seen[0].sighting, (TradeUnknownOrder::Sighting{"7", "已报入"}));
    EXPECT_EQ(seen[0].cause, "network error");
    EXPECT_TRUE(holder.orders().empty());
    EXPECT_EQ(holder.phase(), Phase::None);
    EXPECT_EQ(holder.looks(), 0);

    // A refused list lets orders go after the question, as a list without it does.
    TradeUnknownOrderHolder refused = holding();
    refused.listRefused();
    EXPECT_EQ(refused.phase(), Phase::NotFoundYet);

    // A logout ends it; the account's numbers stay known.
    TradeUnknownOrderHolder ended = holding();
    ended.orderAnswered("委托成功,委托号:41");
    ended.sessionEnded();
    EXPECT_EQ(ended.phase(), Phase::None);
    EXPECT_FALSE(ended.follow(kSession, kMorning));
    EXPECT_FALSE(ended.pushArrived({"a", "17", "TRADER7731", "cu2503", "1", "1"}));
    EXPECT_TRUE(ended.numbers().owned("41"));
}

// Going on knowingly forgets nothing: a second order of the same terms whose answer never
// came either is held beside the first, the question names both, and each is accounted for
// by a row of its own, the oldest first; a row one of them took is never the other's.
TEST(TradeUnknownOrderHolderTest, TwoUnknownOrdersOfTheSameTermsAreEachAccountedForByTheirOwnRow) {
    TradeUnknownOrderHolder holder = holding();
    EXPECT_TRUE(holder.listAnswered(rowsOf({})).empty());
    holder.hold(sentOrder(holder, 20s), kSession, "broker unreadable");
    ASSERT_EQ(holder.orders().size(), 2u);
    EXPECT_EQ(holder.phase(), Phase::Checking) << "no list since the second";
    const std::string asked = holder.confirmationText();
    for (const std::string& part : {std::string("10:00:05"), std::string("10:00:25")})
        EXPECT_NE(asked.find(part), std::string::npos) << part << " in " << asked;

    // The first lands: the oldest takes the row; the second is still unknown.
    auto listed = holder.listAnswered(rowsOf({orderRow("1", "10:00:40")}));
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].sighting.number, "1");
    EXPECT_EQ(listed[0].cause, "network error");
    ASSERT_EQ(holder.orders().size(), 1u);
    EXPECT_EQ(holder.latest()->cause, "broker unreadable");
    EXPECT_EQ(holder.phase(), Phase::NotFoundYet);
    EXPECT_EQ(holder.confirmationText().find("10:00:05"), std::string::npos) << "the listed one is no longer named";

    // The row stays in every later list: never the second order's.
    EXPECT_TRUE(holder.listAnswered(rowsOf({orderRow("1", "10:00:40")})).empty());
    listed = holder.listAnswered(rowsOf({orderRow("1", "10:00:40"), orderRow("2", "10:00:45")}));
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].sighting.number, "2");
    EXPECT_EQ(listed[0].cause, "broker unreadable");
    EXPECT_EQ(holder.phase(), Phase::None);

    // Both land before a list comes: one row each, the earlier for the older.
    TradeUnknownOrderHolder both = holding();
    both.hold(sentOrder(both, 20s), kSession, "network error");
    const auto each = both.listAnswered(rowsOf({orderRow("2", "10:00:45"), orderRow("1", "10:00:40")}));
    ASSERT_EQ(each.size(), 2u);
    EXPECT_EQ(each[0].sighting.number, "1");
    EXPECT_EQ(each[1].sighting.number, "2");
    // One row for two orders: the older takes it, the newer waits for its own.
    TradeUnknownOrderHolder one = holding();
    one.hold(sentOrder(one, 20s), kSession, "network error");
    EXPECT_EQ(one.listAnswered(rowsOf({orderRow("1", "10:00:40")})).size(), 1u);
    EXPECT_EQ(one.orders().size(), 1u);
}

// The numbers known before a send: an order's answer, a list row (the follower's or the
// open-orders tab's) and a push of the account. A number first known after the send may be
// the order's; one known before never is, nor one an answer named at any time.
TEST(TradeUnknownOrderHolderTest, ANumberKnownBeforeTheSendIsNeverTheUnknownOrder) {
    struct Case {
        const char* what;
        std::function<void(TradeUnknownOrderHolder&)> learn;
        bool beforeSendCounts;  // the row's number known before the send keeps it out
        bool afterSendCounts;   // ... known after the send keeps it out too
    };
    const std::vector<Case> cases = {
        {"an order's answer", [](auto& h) { h.orderAnswered("委托成功,委托号:8"); }, true, true},
        {"the open-orders tab's list", [](auto& h) { h.listSeen(rowsOf({orderRow("8", "10:00:06")})); }, true, false},
        {"a push of the account", [](auto& h) { h.pushArrived({"c", "8", "TRADER7731", "cu2503", "1", "1"}); }, true, false},
        {"a push of another account", [](auto& h) { h.pushArrived({"c", "8", "TRADER0002", "cu2503", "1", "1"}); }, false, false},
        {"nothing", [](auto&) {}, false, false},
    };
    const TradeReplyTable row8 = rowsOf({orderRow("8", "10:00:06")});
    for (const Case& c : cases) {
        TradeUnknownOrderHolder before;
        before.follow(kSession, kMorning);
        c.learn(before);
        before.hold(sentOrder(before), kSession, "network error");
        EXPECT_EQ(before.listAnswered(row8).empty(), c.beforeSendCounts) << c.what << ", before the send";

        TradeUnknownOrderHolder after = holding();
        c.learn(after);
        EXPECT_EQ(after.listAnswered(row8).empty(), c.afterSendCounts) << c.what << ", after the send";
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
    TradeUnknownOrderHolder holder = holding();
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
    for (const Case& c : cases) EXPECT_EQ(holder.pushArrived(c.fields), c.asks) << c.what;
}

}  // namespace
}  // namespace nuvela
