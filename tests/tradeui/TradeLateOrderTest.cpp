// An order the broker carries out late, or answers with nothing, is never doubled: against
// the stateful broker desk behind the HTTP (hs) and TCP (xh) gateways, through the real
// transports and the real trade-return push. An order whose answer never came stays the
// account's unknown order until an order-list row shows it (a list without it proves
// nothing; a push that can be it has the list asked at once), whether its window stays open
// or not and whichever line of the broker the trader logs in over again, and a new order
// from any window meanwhile first asks a confirmation that names every such order. An older
// order the terminal knew is never taken for it, however the broker's clock is set, and two
// of the same terms are each accounted for by a row and a notice of their own.
#include "TradeUiFixture.h"

#include "foundation/APUtils.h"
#include "foundation/ServerClock.h"
#include "support/broker/desk/DeskReplies.h"
#include "trade/TradeData.h"
#include "tradeui/TradeConsignView.h"
#include "tradeui/TradeFindView.h"
#include "tradeui/TradeHoldView.h"
#include "tradeui/TradeMainView.h"
#include "tradeui/TradeOrderViewController.h"
#include "tradeui/TradeOrderWindowController.h"
#include "tradeui/TradeReturnSubscription.h"
#include "tradeui/TradeText.h"
#include "tradeui/TradeUnknownOrderFollower.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace nuvela::test {
namespace {

using namespace std::chrono_literals;
using State = TradeOrderViewController::OrderState;

class TradeLateOrderTest : public TradeUiFixture, public ::testing::WithParamInterface<BrokerTransport> {
protected:
    static constexpr auto kDeadline = 800ms;
    static constexpr auto kBacklog = 2000ms;  // the broker takes the order this long after it came

    void SetUp() override {
        TradeUiFixture::SetUp();
        Timing timing = Timing::current();
        timing.exchangeDeadline = kDeadline;
        timing.connectTimeout = kDeadline;
        timing.orderCheckRetry = 100ms;
        timing.orderRecheckFirst = 300ms;
        timing.orderRecheckMax = 600ms;
        Timing::set(timing);
        // The question about an unknown order is answered by goOn, the usual one by confirm.
        TradeAlert::setPresenter([this](const TradeAlertContent& content) {
            alerts.push_back(content);
            if (mTicket) shown.push_back({mTicket->orderState(), sidesEnabled(*mTicket)});
            if (!content.question) return false;
            return isUnknownQuestion(content) ? goOn : confirm;
        });
        ASSERT_TRUE(returns.attach());
    }

    void TearDown() override {
        returns.detach();
        TradeUiFixture::TearDown();
    }

    BrokerTransport transport() const { return GetParam(); }
    // The brokers the late order was first seen with.
    std::string brokerType() const { return transport() == BrokerTransport::Http ? "hs" : "xh"; }

    static bool isUnknownQuestion(const TradeAlertContent& content) {
        return content.question && (content.informative.startsWith(TradeText::of("unknownOrderAsk")) ||
                                    content.informative.startsWith(TradeText::of("unknownOrdersAsk")));
    }
    // The line that names an unknown order in the question.
    static QString sentAtLine(const TradeUnknownOrderHolder::Held& held) {
        return TradeText::of("unknownOrderSentAt") + "：" + QString::fromStdString(held.order.sentAtText());
    }
    // The ticket's line once the list showed the order under `number`.
    static QString listedAs(const QString& cause, const char* number) {
        return cause + "\n" + TradeText::of("orderCheckFound") + TradeText::of("orderCheckNumber") + number + "　";
    }
    // A foot line's time is the time the order was seen: the exchange's clock now, as the
    // quote server's clock runs on (not its last report, which came when the test began).
    static void expectSeenJustNow(const QString& note) {
        const auto secondOfDay = [](const QString& time) {
            return time.left(2).toInt() * 3600 + time.mid(3, 2).toInt() * 60 + time.mid(6, 2).toInt();
        };
        const QString now = QString::fromStdString(APUtils::stringFromDate(ServerClock::getInstance().running(), "HH:mm:ss"));
        const int late = (secondOfDay(now) - secondOfDay(note.left(8)) + 86400) % 86400;
        EXPECT_LE(late, 1) << note.toStdString() << " seen at " << now.toStdString();
    }
    std::size_t unknownQuestions() const {
        return static_cast<std::size_t>(std::count_if(alerts.begin(), alerts.end(), isUnknownQuestion));
    }
    static bool sidesEnabled(const TradeOrderViewController& ticket) {
        return ticket.buyBt()->isEnabled() && ticket.sellBt()->isEnabled();
    }

    // A ticket of one lot of cu2503 at 76600 (above the desk's 76520: it fills once taken).
    TradeOrderViewController& openTicket(TradeOrderWindowController& window) {
        window.show();
        mTicket = window.ticket();
        mTicket->marketBox()->setCurrentIndex(0);
        mTicket->marketChosen(0);
        mTicket->numBox()->setEditText("1");
        mTicket->priceField()->setText("76600");
        return *mTicket;
    }

    // The orders the desk holds for the account, as the open-orders tab lists them.
    static std::size_t ordersListed() {
        TradeConsignView orders(QRect(0, 0, 900, 300));
        orders.netRequest();
        EXPECT_TRUE(pumpUntil([&] { return !orders.isBusy(); }));
        return orders.dataArray().size();
    }

    static void step(const TradeOrderViewController& ticket, const char* when) {
        std::printf("[%s] state %d, buy/sell %s, line: %s\n", when, static_cast<int>(ticket.orderState()),
                    sidesEnabled(ticket) ? "enabled" : "disabled",
                    qPrintable(ticket.orderStatusLine()->text().replace('\n', " / ")));
    }

    struct Shown {
        State state;
        bool sides;
    };
    std::vector<Shown> shown;  // the ticket as each alert found it
    bool goOn = false;
    bool confirm = true;
    TestPushServer returns;
    TradeOrderViewController* mTicket = nullptr;
};

INSTANTIATE_TEST_SUITE_P(HttpAndTcp, TradeLateOrderTest, ::testing::Values(BrokerTransport::Http, BrokerTransport::Tcp),
                         [](const auto& info) { return info.param == BrokerTransport::Http ? "Http" : "Tcp"; });

// The desk takes the order 2 s after it came, past the ticket's 0.8 s deadline: the first
// list has no such order. Then either the order push has the list asked at once (it is not
// asked again otherwise before a good while), or, with no push, a later list shows it.
TEST_P(TradeLateOrderTest, AnOrderCarriedOutAfterTheDeadlineStaysUnknownUntilSeenAndNoSecondGoesUnasked) {
    for (const bool pushed : {true, false}) {
        SCOPED_TRACE(pushed ? "seen in the push" : "seen in a later list");
        alerts.clear();
        shown.clear();
        Timing timing = Timing::current();
        timing.orderRecheckFirst = pushed ? 60s : 300ms;
        timing.orderRecheckMax = pushed ? 60s : 600ms;
        Timing::set(timing);
        startAfresh();  // a fresh desk numbers its orders from 1 again
        BrokerGateway gateway(brokerType(), transport());
        ASSERT_TRUE(logInAt(gateway));
        useCopper();
        TradeReturnSubscription subscription;
        if (pushed) {
            returns.carry(gateway);
            ASSERT_TRUE(subscription.start(TradeData::getInstance().client()));
            ASSERT_TRUE(returns.waitForOpenConnections(1));
        }
        gateway.desk().holdOrders(kBacklog);
        TradeOrderWindowController window;
        TradeOrderViewController& ticket = openTicket(window);

        ticket.order(kTradeBuy);
        ASSERT_EQ(alerts.size(), 1u);  // the usual confirmation
        step(ticket, "sent");

        // The deadline: the order may stand; the list is asked and no order may go yet.
        ASSERT_TRUE(pumpUntil([&] { return alerts.size() == 2; }));
        EXPECT_EQ(alerts[1].informative, "network error\n" + TradeText::of("orderMayHaveReached"));
        EXPECT_EQ(shown[1].state, State::Checking);
        EXPECT_FALSE(shown[1].sides);

        // The list came without it (the desk still holds it): not found yet, and it may appear.
        ASSERT_TRUE(pumpUntil([&] { return ticket.orderState() == State::NotFoundYet; }));
        step(ticket, "first list");
        EXPECT_EQ(gateway.desk().waitingOrderCount(), 1) << "the list was answered while the desk held the order";
        EXPECT_EQ(ticket.orderStatusLine()->text(), "network error\n" + TradeText::of("orderCheckNotFoundYet") + "1");
        ASSERT_EQ(ticket.unknownOrders().size(), 1u);
        EXPECT_TRUE(sidesEnabled(ticket));

        // A second press asks first, naming the order that may still appear; "NO" sends nothing.
        goOn = false;
        ticket.order(kTradeBuy);
        ASSERT_EQ(unknownQuestions(), 1u);
        const QString asked = alerts.back().informative;
        for (const QString& part : {TradeText::of("product") + "：cu2503\n", TradeText::of("buySellTip") + "：" + TradeText::of("btBuy"),
                                    TradeText::of("vol") + "：1\n", sentAtLine(ticket.unknownOrders().front())})
            EXPECT_TRUE(asked.contains(part)) << part.toStdString() << " in " << asked.toStdString();
        EXPECT_EQ(ticket.orderState(), State::NotFoundYet);

        // The broker takes it: the list that shows it ends the unknown state with its number.
        ASSERT_TRUE(pumpUntil([&] { return ticket.orderState() == State::Idle; }, 10s));
        step(ticket, "seen");
        const QString seen = ticket.orderStatusLine()->text();
        EXPECT_TRUE(seen.startsWith(listedAs("network error", "1"))) << seen.toStdString();
        EXPECT_TRUE(ticket.unknownOrders().empty());
        EXPECT_TRUE(sidesEnabled(ticket));
        EXPECT_TRUE(window.isVisible());

        ASSERT_TRUE(settle());
        EXPECT_EQ(gateway.countParams("1|"), 1u) << "one order at the gateway";
        EXPECT_EQ(ordersListed(), 1u);
        // Seen, the order asks nothing more of the next one than the usual confirmation.
        confirm = false;
        ticket.order(kTradeSell);
        EXPECT_EQ(unknownQuestions(), 1u);
        EXPECT_TRUE(alerts.back().question);
        confirm = true;
        window.reject();
        mTicket = nullptr;
    }
}

// The desk carries the order out and answers with nothing (or with a text that trims to
// nothing): the ticket takes it as a cut, never shows an empty alert, and the list shows it.
TEST_P(TradeLateOrderTest, AnOrderAnsweredWithNothingIsCheckedAndFoundNeverAnEmptyAlert) {
    struct Case {
        const char* what;
        std::function<void(BrokerGateway&)> answer;
        QString cause;
    };
    const std::vector<Case> cases = {
        {"an empty body or line", [](BrokerGateway& g) { g.desk().answerOrdersEmpty(); }, "network error"},
        {"a lone dot", [](BrokerGateway& g) { g.replaceAnswer("1|", "."); }, TradeText::of("brokerAnswerUnreadable")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        alerts.clear();
        startAfresh();  // a fresh desk numbers its orders from 1 again
        BrokerGateway gateway(brokerType(), transport());
        ASSERT_TRUE(logInAt(gateway));
        useCopper();
        c.answer(gateway);
        TradeOrderWindowController window;
        TradeOrderViewController& ticket = openTicket(window);
        ticket.order(kTradeBuy);
        ASSERT_TRUE(pumpUntil([&] { return alerts.size() == 2; }));
        EXPECT_EQ(alerts[1].informative, c.cause + "\n" + TradeText::of("orderMayHaveReached"));
        ASSERT_TRUE(pumpUntil([&] { return ticket.orderState() == State::Idle; }));
        step(ticket, c.what);
        EXPECT_TRUE(ticket.orderStatusLine()->text().startsWith(listedAs(c.cause, "1")))
            << ticket.orderStatusLine()->text().toStdString();
        for (const TradeAlertContent& alert : alerts) EXPECT_FALSE(alert.informative.trimmed().isEmpty());
        EXPECT_TRUE(window.isVisible());
        ASSERT_TRUE(settle());
        EXPECT_EQ(gateway.countParams("1|"), 1u);
        EXPECT_EQ(ordersListed(), 1u);
        window.reject();
        mTicket = nullptr;
    }
}

// The broker never takes the order while the ticket is open: the ticket keeps asking, at
// growing intervals, and every new order asks about the unknown one. Going on knowingly
// sends the new order and forgets nothing: the old one is still looked for, and the next
// order still asks.
TEST_P(TradeLateOrderTest, AnOrderNeverFoundIsAskedAboutBeforeEveryNewOrderAndStillFollowedAfterTheTraderGoesOnKnowingly) {
    BrokerGateway gateway(brokerType(), transport());
    ASSERT_TRUE(logInAt(gateway));
    useCopper();
    gateway.desk().holdOrders(60s);
    TradeOrderWindowController window;
    TradeOrderViewController& ticket = openTicket(window);
    ticket.checkBt()->setChecked(true);  // the window stays after an order
    ticket.order(kTradeBuy);
    ASSERT_TRUE(pumpUntil([&] { return ticket.checkCount() >= 4; }, 15s)) << "the list is asked again and again";
    EXPECT_EQ(ticket.orderState(), State::NotFoundYet);
    EXPECT_TRUE(ticket.orderStatusLine()->text().startsWith("network error\n" + TradeText::of("orderCheckNotFoundYet")))
        << ticket.orderStatusLine()->text().toStdString();

    goOn = false;
    for (const TradeBSFlag side : {kTradeBuy, kTradeSell, kTradeBuy}) {
        ticket.order(side);
        EXPECT_TRUE(isUnknownQuestion(alerts.back()));
    }
    EXPECT_EQ(unknownQuestions(), 3u);
    EXPECT_EQ(gateway.countParams("1|"), 1u);
    ASSERT_EQ(ticket.unknownOrders().size(), 1u);

    goOn = true;
    const std::size_t asked = alerts.size();
    ticket.order(kTradeSell);
    ASSERT_EQ(alerts.size(), asked + 2) << "the question about the unknown order, then the usual one";
    EXPECT_TRUE(isUnknownQuestion(alerts[asked]));
    EXPECT_TRUE(alerts[asked + 1].informative.startsWith(TradeText::of("yourOrdersTip")));
    ASSERT_TRUE(pumpUntil([&] { return alerts.size() == asked + 3; }));
    EXPECT_TRUE(alerts.back().informative.startsWith("委托成功")) << alerts.back().informative.toStdString();
    EXPECT_EQ(gateway.countParams("1|"), 2u);
    step(ticket, "went on knowingly");

    // Nothing forgotten: the old order is still unknown, said so, and looked for.
    ASSERT_EQ(ticket.unknownOrders().size(), 1u);
    EXPECT_EQ(ticket.orderState(), State::NotFoundYet);
    EXPECT_TRUE(ticket.orderStatusLine()->text().startsWith("network error\n" + TradeText::of("orderCheckNotFoundYet")))
        << ticket.orderStatusLine()->text().toStdString();
    const std::size_t lists = gateway.countParams("11|");
    pumpFor(1300ms);  // over two of the longest intervals
    EXPECT_GT(gateway.countParams("11|"), lists) << "the old order is still looked for";
    goOn = false;
    ticket.order(kTradeBuy);
    EXPECT_TRUE(isUnknownQuestion(alerts.back()));
    EXPECT_TRUE(alerts.back().informative.contains(sentAtLine(ticket.unknownOrders().front())));
    EXPECT_EQ(gateway.countParams("1|"), 2u);
    window.reject();
    mTicket = nullptr;
}

// The trader closes the order window while its order is still unknown and opens another:
// the order stays the session's. The new window says what is known of it, its first buy asks
// the question that names it ("NO" sends nothing), the list is still asked while no window
// is open, and when the broker takes the order the state ends and the open-orders tab lists
// it and notes it.
TEST_P(TradeLateOrderTest, AnOrderUnknownWhenItsWindowClosesIsAskedAboutInTheNextWindowAndFollowedUntilListed) {
    BrokerGateway gateway(brokerType(), transport());
    ASSERT_TRUE(logInAt(gateway));
    useCopper();
    TradeMainView panel(QRect(0, 0, 1000, 300));
    panel.show();
    TradeConsignView& orders = *panel.findView()->consignView();
    gateway.desk().holdOrders(3000ms);
    {
        TradeOrderWindowController first;
        TradeOrderViewController& ticket = openTicket(first);
        ticket.order(kTradeBuy);
        ASSERT_TRUE(pumpUntil([&] { return ticket.orderState() == State::NotFoundYet; }));
        step(ticket, "first window, first list");
        first.reject();
        ASSERT_FALSE(first.isVisible());
        mTicket = nullptr;
    }
    const std::size_t lists = gateway.countParams("11|");
    ASSERT_TRUE(pumpUntil([&] { return gateway.countParams("11|") > lists; })) << "looked for with no window open";
    {
        TradeOrderWindowController second;
        TradeOrderViewController& ticket = openTicket(second);
        step(ticket, "second window");
        EXPECT_EQ(ticket.orderState(), State::NotFoundYet);
        EXPECT_TRUE(ticket.orderStatusLine()->text().startsWith("network error\n" + TradeText::of("orderCheckNotFoundYet")))
            << ticket.orderStatusLine()->text().toStdString();
        EXPECT_TRUE(sidesEnabled(ticket));
        goOn = false;
        const std::size_t before = alerts.size();
        ticket.order(kTradeBuy);
        ASSERT_EQ(alerts.size(), before + 1) << "the question that names the unknown order, and no more";
        EXPECT_TRUE(isUnknownQuestion(alerts.back()));
        EXPECT_TRUE(alerts.back().informative.contains(TradeText::of("product") + "：cu2503\n"));
        second.reject();
        mTicket = nullptr;
    }
    EXPECT_EQ(gateway.countParams("1|"), 1u);

    // The broker takes it: a list shows it, and the open-orders tab asks again and says so,
    // with the time it was seen.
    ASSERT_TRUE(pumpUntil([&] { return TradeUnknownOrderFollower::getInstance().orders().empty(); }));
    expectSeenJustNow(orders.statusLine()->text());
    ASSERT_TRUE(pumpUntil([&] { return orders.dataArray().size() == 1 && !orders.isBusy(); }));
    EXPECT_EQ(orders.dataArray()[0][3], "cu2503");
    const QString note = orders.statusLine()->text();
    std::printf("[open-orders tab] %s\n", qPrintable(note));
    EXPECT_TRUE(note.contains(TradeText::of("unknownOrderListed") + "cu2503　" + TradeText::of("btBuy")))
        << note.toStdString();
    EXPECT_TRUE(note.endsWith(TradeText::of("orderCheckNumber") + "1　" + TradeText::of("orderCheckState") + "全部成交"))
        << note.toStdString();
    EXPECT_FALSE(orders.statusLine()->isHidden());
    pumpFor(300ms);
    const std::size_t listsAfter = gateway.countParams("11|");
    pumpFor(1300ms);
    EXPECT_EQ(gateway.countParams("11|"), listsAfter) << "a listed order is no longer looked for";
    EXPECT_EQ(gateway.countParams("1|"), 1u) << "one order at the gateway";
}

// A trade-return record of another order of the same terms, as a broker words it in either
// field order (`fields`): a new order of this account, stamped now.
std::string otherOrdersPush(DeskPushFields fields) {
    const DeskTime now = BrokerDesk::exchangeClock()();
    const std::string fixed = std::string("a|99|") + kUser + "|cu2503|1|1|";
    if (fields == DeskPushFields::PriceFirst) return fixed + "76600.00|1|0|" + now.time;
    return fixed + "1|76600.00|0|0.00|" + now.date + " " + now.time;
}

// The broker pushes its records in the simulator's field order or in the order list's
// (price before volume, time at 9). A push that can be the unknown order's has the list
// asked at once, and the list decides: one of another order of the same terms leaves the
// order unknown; the order's own ends the state within a second.
TEST_P(TradeLateOrderTest, APushThatCanBeTheOrdersHasTheListAskedAtOnceAndTheListDecides) {
    for (const DeskPushFields fields : {DeskPushFields::VolumeFirst, DeskPushFields::PriceFirst}) {
        SCOPED_TRACE(fields == DeskPushFields::VolumeFirst ? "volume before price" : "price before volume");
        Timing timing = Timing::current();
        timing.orderRecheckFirst = 60s;  // after the first list, only a push brings a look in time
        timing.orderRecheckMax = 60s;
        Timing::set(timing);
        startAfresh();  // a fresh desk numbers its orders from 1 again
        BrokerGateway gateway(brokerType(), transport());
        ASSERT_TRUE(logInAt(gateway));
        useCopper();
        gateway.desk().setPushFields(fields);
        std::atomic<std::chrono::steady_clock::time_point> pushedAt{};
        gateway.desk().setRecordSink([&](const std::string& record) {
            auto none = std::chrono::steady_clock::time_point{};
            pushedAt.compare_exchange_strong(none, std::chrono::steady_clock::now());
            returns.pushRecord(record + "\r\n");
        });
        TradeReturnSubscription subscription;
        ASSERT_TRUE(subscription.start(TradeData::getInstance().client()));
        ASSERT_TRUE(returns.waitForOpenConnections(1));
        gateway.desk().holdOrders(kBacklog + 500ms);
        TradeOrderWindowController window;
        TradeOrderViewController& ticket = openTicket(window);
        ticket.order(kTradeBuy);
        ASSERT_TRUE(pumpUntil([&] { return ticket.orderState() == State::NotFoundYet; }));

        const std::size_t lists = gateway.countParams("11|");
        returns.pushRecord(otherOrdersPush(fields) + "\r\n");
        ASSERT_TRUE(pumpUntil([&] {
            return ticket.orderStatusLine()->text().endsWith(TradeText::of("orderCheckNotFoundYet") + "2");
        }, 2s)) << ticket.orderStatusLine()->text().toStdString();
        step(ticket, "another order's push");
        EXPECT_EQ(gateway.countParams("11|"), lists + 1);
        EXPECT_EQ(gateway.desk().waitingOrderCount(), 1) << "the list was answered while the desk held the order";
        EXPECT_EQ(ticket.orderState(), State::NotFoundYet);

        ASSERT_TRUE(pumpUntil([&] { return ticket.orderState() == State::Idle; }, 10s));
        const auto endedAt = std::chrono::steady_clock::now();
        step(ticket, "the order's push");
        ASSERT_NE(pushedAt.load(), std::chrono::steady_clock::time_point{});
        EXPECT_LT(endedAt - pushedAt.load(), 1s);
        EXPECT_TRUE(ticket.orderStatusLine()->text().startsWith(listedAs("network error", "1")))
            << ticket.orderStatusLine()->text().toStdString();
        ASSERT_TRUE(settle());
        EXPECT_EQ(gateway.countParams("1|"), 1u);
        window.reject();
        mTicket = nullptr;
    }
}

// The account decides how long an unknown order is followed: a new login to the same broker
// type and account keeps it (the order may stand there) and looks on; a login to another
// broker type or account, or a logout, ends it, and nothing is looked for any more.
TEST_P(TradeLateOrderTest, ANewLoginToTheSameAccountKeepsTheUnknownOrderAnotherLoginOrALogoutEndsIt) {
    enum class Then { SameAccountAgain, AnotherBrokerType, AnotherAccount, Logout };
    const char* const told[] = {"a new login to the same account", "a login to another broker type",
                                "a login to another account", "a logout"};
    for (const Then then : {Then::SameAccountAgain, Then::AnotherBrokerType, Then::AnotherAccount, Then::Logout}) {
        SCOPED_TRACE(told[static_cast<int>(then)]);
        alerts.clear();
        startAfresh();  // a fresh desk numbers its orders from 1 again
        BrokerGateway gateway(brokerType(), transport());
        gateway.desk().addAccount(AccountSetup{"TRADER0002", kPassword});
        ASSERT_TRUE(logInAt(gateway));
        useCopper();
        gateway.desk().holdOrders(60s);
        {
            TradeOrderWindowController window;
            TradeOrderViewController& ticket = openTicket(window);
            ticket.order(kTradeBuy);
            ASSERT_TRUE(pumpUntil([&] { return ticket.orderState() == State::NotFoundYet; }));
            window.reject();
            mTicket = nullptr;
        }
        // Another broker type over the same transport.
        BrokerGateway elsewhere(transport() == BrokerTransport::Http ? "jsd" : "hs", transport());
        TradeMainView panel(QRect(0, 0, 1000, 300));
        switch (then) {
            case Then::SameAccountAgain: ASSERT_TRUE(logInAt(gateway)); break;
            case Then::AnotherBrokerType: ASSERT_TRUE(logInAt(elsewhere)); break;
            case Then::AnotherAccount: ASSERT_TRUE(logInAt(gateway, transport(), "TRADER0002")); break;
            case Then::Logout: panel.loginOut(); break;
        }
        useCopper();  // a login's tradable products
        const bool kept = then == Then::SameAccountAgain;
        TradeOrderWindowController window;
        TradeOrderViewController& ticket = openTicket(window);
        EXPECT_EQ(ticket.orderState(), kept ? State::NotFoundYet : State::Idle);
        EXPECT_EQ(ticket.orderStatusLine()->text().isEmpty(), !kept) << ticket.orderStatusLine()->text().toStdString();
        goOn = false;
        confirm = false;
        const std::size_t before = alerts.size();
        ticket.order(kTradeBuy);
        ASSERT_EQ(alerts.size(), before + 1);
        EXPECT_EQ(isUnknownQuestion(alerts.back()), kept);
        confirm = true;
        window.reject();
        mTicket = nullptr;

        ASSERT_TRUE(settle());
        pumpFor(100ms);
        const auto listsAsked = [&] { return gateway.countParams("11|") + elsewhere.countParams("11|"); };
        const std::size_t lists = listsAsked();
        pumpFor(1300ms);  // over two of the longest intervals
        if (kept)
            EXPECT_GT(listsAsked(), lists) << "looked for on the new login";
        else
            EXPECT_EQ(listsAsked(), lists) << "no longer looked for";
        TradeUnknownOrderFollower::getInstance().sessionEnded();
    }
}

// The natural reaction to a network error: the trader closes the window and logs in to the
// same broker type and account over the broker's other line (HTTP after TCP, TCP after HTTP;
// one book behind both). The new window shows the unknown order, its buy asks the question
// that names it ("NO" sends nothing), the list is asked over the new line, and the order is
// listed once, with the time it was seen at the open-orders tab's foot.
TEST_P(TradeLateOrderTest, AnOrderUnknownWhenTheTraderLogsInOverTheBrokersOtherLineIsKeptAskedAboutAndListedOnce) {
    const BrokerTransport other = transport() == BrokerTransport::Http ? BrokerTransport::Tcp : BrokerTransport::Http;
    BrokerGateway gateway(brokerType(), transport());
    gateway.addLine(other);
    ASSERT_TRUE(logInAt(gateway));
    useCopper();
    TradeMainView panel(QRect(0, 0, 1000, 300));
    panel.show();
    TradeConsignView& orders = *panel.findView()->consignView();
    gateway.desk().holdOrders(4000ms);
    {
        TradeOrderWindowController first;
        TradeOrderViewController& ticket = openTicket(first);
        ticket.order(kTradeBuy);
        ASSERT_TRUE(pumpUntil([&] { return ticket.orderState() == State::NotFoundYet; }));
        step(ticket, "first line, first list");
        first.reject();
        mTicket = nullptr;
    }
    ASSERT_TRUE(logInAt(gateway, other));
    useCopper();
    const std::size_t paramsBefore = gateway.params().size();
    {
        TradeOrderWindowController second;
        TradeOrderViewController& ticket = openTicket(second);
        step(ticket, "the other line");
        EXPECT_EQ(ticket.orderState(), State::NotFoundYet);
        EXPECT_TRUE(ticket.orderStatusLine()->text().startsWith("network error\n" + TradeText::of("orderCheckNotFoundYet")))
            << ticket.orderStatusLine()->text().toStdString();
        goOn = false;
        const std::size_t before = alerts.size();
        ticket.order(kTradeBuy);
        ASSERT_EQ(alerts.size(), before + 1) << "the question that names the unknown order, and no more";
        EXPECT_TRUE(isUnknownQuestion(alerts.back()));
        ASSERT_EQ(ticket.unknownOrders().size(), 1u);
        EXPECT_TRUE(alerts.back().informative.contains(sentAtLine(ticket.unknownOrders().front())));
        second.reject();
        mTicket = nullptr;
    }
    EXPECT_EQ(gateway.countParams("1|"), 1u);

    ASSERT_TRUE(pumpUntil([&] { return TradeUnknownOrderFollower::getInstance().orders().empty(); }));
    expectSeenJustNow(orders.statusLine()->text());
    ASSERT_TRUE(pumpUntil([&] { return orders.dataArray().size() == 1 && !orders.isBusy(); }));
    const QString note = orders.statusLine()->text();
    std::printf("[open-orders tab] %s\n", qPrintable(note));
    EXPECT_TRUE(note.endsWith(TradeText::of("orderCheckNumber") + "1　" + TradeText::of("orderCheckState") + "全部成交"))
        << note.toStdString();
    // Looked for over the line logged in last.
    const std::vector<std::string> params = gateway.params();
    EXPECT_GT(std::count_if(params.begin() + static_cast<std::ptrdiff_t>(std::min(paramsBefore, params.size())),
                            params.end(), [](const std::string& p) { return p.rfind("11|", 0) == 0; }),
              0);
    ASSERT_TRUE(settle());
    EXPECT_EQ(gateway.countParams("1|"), 1u) << "one order at the desk";
    EXPECT_EQ(ordersListed(), 1u);
}

// Order 1 is answered at once ("委托成功,委托号:1") and its window closes while the positions
// tab is shown; the trader logs in again to the same broker type and account over the
// broker's other line, and order 2, of the same terms, is held past its deadline. The first
// list holds order 1 alone, its number written as answered or zero-padded: it is never taken
// for order 2, which is not found yet; the next buy asks the question that names order 2;
// when the broker takes it, it is listed under its own number, and the desk holds two orders.
TEST_P(TradeLateOrderTest, AnOrderAnsweredBeforeANewLoginIsNeverTakenForTheNextUnknownOneHoweverTheListWritesItsNumber) {
    struct Case {
        const char* what;
        std::size_t listedWidth;  // the desk pads its list's numbers to this many digits
        const char* second;       // order 2's number as the list writes it
    };
    const BrokerTransport other = transport() == BrokerTransport::Http ? BrokerTransport::Tcp : BrokerTransport::Http;
    for (const Case& c : {Case{"numbers as answered", 0, "2"}, Case{"numbers zero-padded in the list", 10, "0000000002"}}) {
        SCOPED_TRACE(c.what);
        alerts.clear();
        startAfresh();  // a fresh desk numbers its orders from 1 again
        BrokerGateway gateway(brokerType(), transport());
        gateway.addLine(other);
        gateway.desk().padListedNumbers(c.listedWidth);
        ASSERT_TRUE(logInAt(gateway));
        useCopper();
        TradeMainView panel(QRect(0, 0, 1000, 300));
        panel.show();
        TradeFindView& queries = *panel.findView();
        const auto tabs = queries.tabs();
        const auto positions = std::find(tabs.begin(), tabs.end(), static_cast<TradeQueryTab*>(queries.holdView()));
        ASSERT_NE(positions, tabs.end());
        queries.tabView()->setCurrentIndex(static_cast<int>(positions - tabs.begin()));
        {
            TradeOrderWindowController first;
            TradeOrderViewController& ticket = openTicket(first);
            ticket.order(kTradeBuy);
            ASSERT_TRUE(pumpUntil([&] { return alerts.size() == 2; }));
            EXPECT_EQ(alerts[1].informative.toStdString(), "委托成功,委托号:1");
            first.reject();
            mTicket = nullptr;
        }
        ASSERT_TRUE(logInAt(gateway, other));
        useCopper();
        gateway.desk().holdOrders(kBacklog);
        TradeOrderWindowController second;
        TradeOrderViewController& ticket = openTicket(second);
        ticket.checkBt()->setChecked(true);  // the window stays after an order
        const std::size_t before = alerts.size();
        ticket.order(kTradeBuy);
        // The deadline's alert, then the first list's word.
        ASSERT_TRUE(pumpUntil([&] { return alerts.size() == before + 2 && ticket.orderState() != State::Checking; }));
        step(ticket, "first list after the new login");
        EXPECT_EQ(gateway.desk().waitingOrderCount(), 1) << "the list was answered while the desk held order 2";
        EXPECT_EQ(ticket.orderState(), State::NotFoundYet);
        EXPECT_EQ(ticket.orderStatusLine()->text().toStdString(),
                  ("network error\n" + TradeText::of("orderCheckNotFoundYet") + "1").toStdString());

        goOn = false;
        ticket.order(kTradeBuy);
        ASSERT_EQ(ticket.unknownOrders().size(), 1u);
        ASSERT_TRUE(isUnknownQuestion(alerts.back())) << alerts.back().informative.toStdString();
        EXPECT_TRUE(alerts.back().informative.contains(sentAtLine(ticket.unknownOrders().front())));

        ASSERT_TRUE(pumpUntil([&] { return ticket.orderState() == State::Idle; }, 10s));
        step(ticket, "order 2 seen");
        EXPECT_TRUE(ticket.orderStatusLine()->text().startsWith(listedAs("network error", c.second)))
            << ticket.orderStatusLine()->text().toStdString();
        const QString note = queries.consignView()->statusLine()->text();
        EXPECT_TRUE(note.endsWith(TradeText::of("orderCheckNumber") + c.second + "　" + TradeText::of("orderCheckState") +
                                  "全部成交"))
            << note.toStdString();
        ASSERT_TRUE(settle());
        EXPECT_EQ(gateway.countParams("1|"), 2u) << "two orders at the desk, as the trader sent them";
        EXPECT_EQ(ordersListed(), 2u);
        second.reject();
        mTicket = nullptr;
    }
}

// The broker's clock runs ahead of or behind the quote server's. An older order of the same
// terms, answered at once (its number known from the answer), stands in the list when the
// next order's answer never comes: it is never taken for the unknown one, and the unknown one
// is recognised under its own number when the broker takes it.
TEST_P(TradeLateOrderTest, ABrokerClockAheadOrBehindNeitherTakesAKnownOlderOrderForTheUnknownOneNorKeepsItOut) {
    for (const std::chrono::seconds ahead : {4s, -4s, 60s, -60s}) {
        SCOPED_TRACE(std::to_string(ahead.count()) + " s ahead");
        alerts.clear();
        startAfresh();  // a fresh desk numbers its orders from 1 again
        BrokerGateway gateway(brokerType(), transport(), ahead);
        ASSERT_TRUE(logInAt(gateway));
        useCopper();
        TradeOrderWindowController window;
        TradeOrderViewController& ticket = openTicket(window);
        ticket.checkBt()->setChecked(true);  // the window stays after an order

        ticket.order(kTradeBuy);
        ASSERT_TRUE(pumpUntil([&] { return alerts.size() == 2; }));
        EXPECT_TRUE(alerts[1].informative.startsWith("委托成功")) << alerts[1].informative.toStdString();

        gateway.desk().holdOrders(kBacklog);
        ticket.order(kTradeBuy);
        ASSERT_TRUE(pumpUntil([&] { return ticket.orderState() == State::NotFoundYet; }))
            << ticket.orderStatusLine()->text().toStdString();
        step(ticket, "first list");
        EXPECT_EQ(gateway.desk().waitingOrderCount(), 1) << "the list was answered while the desk held the order";
        EXPECT_EQ(ticket.orderStatusLine()->text(), "network error\n" + TradeText::of("orderCheckNotFoundYet") + "1");

        ASSERT_TRUE(pumpUntil([&] { return ticket.orderState() == State::Idle; }, 10s))
            << ticket.orderStatusLine()->text().toStdString();
        step(ticket, "seen");
        EXPECT_TRUE(ticket.orderStatusLine()->text().startsWith(listedAs("network error", "2")))
            << ticket.orderStatusLine()->text().toStdString();
        ASSERT_TRUE(settle());
        EXPECT_EQ(gateway.countParams("1|"), 2u);
        window.reject();
        mTicket = nullptr;
    }
}

// The trader goes on knowingly while an order is unknown, and the new order's answer never
// comes either. Both are held: a new order's question names both; when the first lands, it
// is listed under its own number and the second is still unknown and asked about; when the
// second lands, it gets its own notice.
TEST_P(TradeLateOrderTest, TwoUnknownOrdersOfTheSameTermsAreEachListedUnderTheirOwnNumber) {
    BrokerGateway gateway(brokerType(), transport());
    ASSERT_TRUE(logInAt(gateway));
    useCopper();
    TradeMainView panel(QRect(0, 0, 1000, 300));
    panel.show();
    TradeConsignView& orders = *panel.findView()->consignView();
    gateway.desk().holdOrders(4000ms);
    TradeOrderWindowController window;
    TradeOrderViewController& ticket = openTicket(window);
    ticket.checkBt()->setChecked(true);
    ticket.order(kTradeBuy);
    ASSERT_TRUE(pumpUntil([&] { return ticket.orderState() == State::NotFoundYet; }));
    const QString firstSent = sentAtLine(ticket.unknownOrders().front());

    // Sent knowingly a second later, and held longer: it lands well after the first.
    pumpFor(1100ms);
    gateway.desk().holdOrders(5000ms);
    goOn = true;
    ticket.order(kTradeBuy);
    ASSERT_TRUE(pumpUntil([&] { return ticket.unknownOrders().size() == 2; }));
    step(ticket, "two unknown");
    ASSERT_TRUE(pumpUntil([&] { return ticket.orderState() == State::NotFoundYet; }));
    step(ticket, "two unknown, a list without them");
    const QString secondSent = sentAtLine(ticket.unknownOrders().back());
    ASSERT_NE(firstSent, secondSent);
    const QString sentAt = TradeText::of("unknownOrderSentAt");
    goOn = false;
    ticket.order(kTradeSell);
    ASSERT_TRUE(isUnknownQuestion(alerts.back()));
    EXPECT_TRUE(alerts.back().informative.startsWith(TradeText::of("unknownOrdersAsk") + "2"));
    EXPECT_EQ(alerts.back().informative.count(sentAt), 2) << alerts.back().informative.toStdString();
    EXPECT_TRUE(alerts.back().informative.contains(firstSent)) << alerts.back().informative.toStdString();
    EXPECT_TRUE(alerts.back().informative.contains(secondSent)) << alerts.back().informative.toStdString();

    // The first lands: listed under its number; the second is still unknown.
    ASSERT_TRUE(pumpUntil([&] { return ticket.unknownOrders().size() == 1; }, 10s));
    expectSeenJustNow(orders.statusLine()->text());
    step(ticket, "first listed");
    EXPECT_TRUE(ticket.orderStatusLine()->text().startsWith(listedAs("network error", "1")))
        << ticket.orderStatusLine()->text().toStdString();
    EXPECT_TRUE(ticket.orderStatusLine()->text().endsWith(TradeText::of("unknownOrdersRemain") + "1"));
    EXPECT_TRUE(orders.statusLine()->text().contains(TradeText::of("orderCheckNumber") + "1　"))
        << orders.statusLine()->text().toStdString();
    // Later lists without the second take nothing back: the notice stands until there is news.
    const std::size_t lists = gateway.countParams("11|");
    ASSERT_TRUE(pumpUntil([&] { return gateway.countParams("11|") >= lists + 2; }));
    ASSERT_TRUE(settle());
    EXPECT_EQ(ticket.unknownOrders().size(), 1u);
    EXPECT_TRUE(ticket.orderStatusLine()->text().startsWith(listedAs("network error", "1")))
        << ticket.orderStatusLine()->text().toStdString();
    ticket.order(kTradeSell);
    ASSERT_TRUE(isUnknownQuestion(alerts.back()));
    EXPECT_TRUE(alerts.back().informative.startsWith(TradeText::of("unknownOrderAsk")));
    EXPECT_EQ(alerts.back().informative.count(sentAt), 1) << alerts.back().informative.toStdString();
    EXPECT_TRUE(alerts.back().informative.contains(secondSent)) << alerts.back().informative.toStdString();

    // The second lands: its own notice, under its own number.
    ASSERT_TRUE(pumpUntil([&] { return ticket.unknownOrders().empty(); }, 10s));
    expectSeenJustNow(orders.statusLine()->text());
    step(ticket, "second listed");
    EXPECT_TRUE(ticket.orderStatusLine()->text().startsWith(listedAs("network error", "2")))
        << ticket.orderStatusLine()->text().toStdString();
    EXPECT_TRUE(orders.statusLine()->text().contains(TradeText::of("orderCheckNumber") + "2　"))
        << orders.statusLine()->text().toStdString();
    ASSERT_TRUE(settle());
    EXPECT_EQ(gateway.countParams("1|"), 2u);
    EXPECT_EQ(ordersListed(), 2u);
    window.reject();
    mTicket = nullptr;
}

}  // namespace
}  // namespace nuvela::test
