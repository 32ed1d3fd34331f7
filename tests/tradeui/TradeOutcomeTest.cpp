// What a trader is told when a broker's answer does not come, or does not fit, against the
// stateful broker desk and the scripted gateways over HTTP and TCP, through the real
// transports: an order answered after the ticket's deadline may stand, so it is checked
// with the order list and no second one can go until the list came; a login says whether
// the server was out of reach or refused the password; a table over its cap keeps its
// newest rows; an answer over the size limit is said to be too large, not a network fault;
// and the ticket shows no number before a quote, and "not offered" for a broker without a
// maximum-size query.
#include "TradeUiFixture.h"

#include "support/FakeQuoteServer.h"
#include "trade/TradeData.h"
#include "trade/TradeReplyTableReader.h"
#include "tradeui/ColorButtonCell.h"
#include "tradeui/TradeConsignView.h"
#include "tradeui/TradeLoginWindowController.h"
#include "tradeui/TradeOrderViewController.h"
#include "tradeui/TradeOrderWindowController.h"
#include "tradeui/TradeReplyModel.h"
#include "tradeui/TradeText.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstdio>
#include <map>

namespace nuvela::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class TradeOutcomeTest : public TradeUiFixture, public ::testing::WithParamInterface<BrokerTransport> {
protected:
    static constexpr auto kDeadline = 800ms;

    void SetUp() override {
        TradeUiFixture::SetUp();
        Timing timing = Timing::current();
        timing.exchangeDeadline = kDeadline;
        timing.connectTimeout = kDeadline;
        Timing::set(timing);
        // Questions are answered "YES".
        TradeAlert::setPresenter([this](const TradeAlertContent& content) {
            alerts.push_back(content);
            return content.question;
        });
    }

    BrokerTransport transport() const { return GetParam(); }

    static void query(TradeQueryTab& tab) {
        tab.netRequest();
        EXPECT_TRUE(pumpUntil([&] { return !tab.isBusy(); }));
    }

    static bool sidesEnabled(const TradeOrderViewController& ticket) {
        return ticket.buyBt()->isEnabled() || ticket.sellBt()->isEnabled();
    }
};

INSTANTIATE_TEST_SUITE_P(HttpAndTcp, TradeOutcomeTest, ::testing::Values(BrokerTransport::Http, BrokerTransport::Tcp),
                         [](const auto& info) { return info.param == BrokerTransport::Http ? "Http" : "Tcp"; });

// The desk takes the order at once and fills it, but its answer leaves 1.5 s later, past
// the 0.8 s deadline; the broker then answers no order-list question until 2.2 s after the
// order. The ticket must not take the order for a failed one at any point.
TEST_P(TradeOutcomeTest, AnOrderAnsweredAfterTheDeadlineIsCheckedAndNoSecondOrderCanGo) {
    BrokerGateway gateway("jsd", transport());
    ASSERT_TRUE(logInAt(gateway));
    useCopper();
    TradeOrderWindowController window;
    window.show();
    TradeOrderViewController& ticket = *window.ticket();
    ticket.marketBox()->setCurrentIndex(0);
    ticket.marketChosen(0);
    ticket.numBox()->setEditText("1");
    ticket.priceField()->setText("76600");  // above the desk's 76520: fills at once
    const auto step = [&](const char* when) {
        std::printf("[%s] state %d, buy %s, sell %s, line: %s\n", when, static_cast<int>(ticket.orderState()),
                    ticket.buyBt()->isEnabled() ? "enabled" : "disabled",
                    ticket.sellBt()->isEnabled() ? "enabled" : "disabled",
                    qPrintable(ticket.orderStatusLine()->text().replace('\n', " / ")));
    };
    gateway.answerLate("1|", 1500ms);
    gateway.holdUntil("11|", Clock::now() + 2200ms);

    ticket.order(kTradeBuy);
    ASSERT_EQ(alerts.size(), 1u);  // the confirmation
    step("sent");
    EXPECT_TRUE(ticket.isOrderInFlight());
    EXPECT_FALSE(sidesEnabled(ticket));
    EXPECT_EQ(ticket.orderStatusLine()->text(), TradeText::of("orderSentWaiting"));

    // The deadline: the literal failure text and the line that the order may stand.
    ASSERT_TRUE(pumpUntil([&] { return alerts.size() == 2; }));
    step("deadline");
    const QString mayStand = "network error\n" + TradeText::of("orderMayHaveReached");
    EXPECT_EQ(alerts[1].informative, mayStand);
    EXPECT_EQ(ticket.orderStatusLine()->text(), mayStand);
    EXPECT_EQ(ticket.orderState(), TradeOrderViewController::OrderState::Checking);
    EXPECT_FALSE(sidesEnabled(ticket));
    EXPECT_EQ(ticket.checkCount(), 1) << "the order list is asked at once";

    // A press meanwhile asks nothing and sends nothing.
    ticket.order(kTradeSell);
    EXPECT_EQ(alerts.size(), 2u) << "a confirmation while the first order may stand";

    // The list's question runs into its deadline too: the ticket asks again, still disabled.
    ASSERT_TRUE(pumpUntil([&] { return ticket.checkCount() == 2; }));
    step("second check");
    EXPECT_EQ(ticket.orderState(), TradeOrderViewController::OrderState::Checking);
    EXPECT_FALSE(sidesEnabled(ticket));
    EXPECT_TRUE(ticket.orderStatusLine()->text().endsWith(TradeText::of("orderCheckNoAnswer") + "1"))
        << ticket.orderStatusLine()->text().toStdString();

    // The broker answers again: the list holds the order, filled; the buttons come back.
    ASSERT_TRUE(pumpUntil([&] { return ticket.orderState() == TradeOrderViewController::OrderState::Idle; }));
    step("list answered");
    EXPECT_TRUE(ticket.buyBt()->isEnabled());
    EXPECT_TRUE(ticket.sellBt()->isEnabled());
    const QString listed = ticket.orderStatusLine()->text();
    EXPECT_TRUE(listed.startsWith("network error\n" + TradeText::of("orderCheckFound") + TradeText::of("orderCheckNumber") +
                                  "1　"))
        << listed.toStdString();
    EXPECT_TRUE(listed.endsWith(TradeText::of("orderCheckState") + "全部成交")) << listed.toStdString();
    EXPECT_EQ(alerts.size(), 2u);
    EXPECT_TRUE(window.isVisible());

    ASSERT_TRUE(settle());
    EXPECT_EQ(gateway.countParams("1|"), 1u) << "one order at the gateway";
    // The open-orders tab lists it once.
    TradeConsignView orders(QRect(0, 0, 900, 300));
    query(orders);
    ASSERT_EQ(orders.dataArray().size(), 1u);
    EXPECT_EQ(orders.dataArray()[0][3], "cu2503");
    EXPECT_EQ(orders.dataArray()[0][0], "全部成交");
}

struct LoginFailure {
    const char* what;
    std::function<void(BrokerGateway&)> fault;
    std::function<int(BrokerGateway&)> port;
    const char* password;
    TradeTransportFailure cause;  // None: the broker refused
};

TEST_P(TradeOutcomeTest, ALoginSaysWhetherTheServerWasOutOfReachOrRefusedThePassword) {
    const auto at = [](BrokerGateway& gateway) { return gateway.port(); };
    const std::vector<LoginFailure> cases = {
        {"refused password", [](BrokerGateway&) {}, at, "wrong-password", TradeTransportFailure::None},
        {"unreachable server", [](BrokerGateway&) {}, [](BrokerGateway&) { return FakeQuoteServer::unusedPort(); },
         kPassword, TradeTransportFailure::Unreachable},
        {"silent server", [](BrokerGateway& g) { g.stall(); }, at, kPassword, TradeTransportFailure::TimedOut},
        {"cut connection", [](BrokerGateway& g) { g.closeWithoutByte(); }, at, kPassword, TradeTransportFailure::Cut},
    };
    std::map<std::string, QString> said;
    for (const LoginFailure& c : cases) {
        SCOPED_TRACE(c.what);
        BrokerGateway gateway("hs", transport());
        c.fault(gateway);
        TradeSite site = gateway.site("模拟");
        site.setPort(std::to_string(c.port(gateway)));
        useSites({site});
        TradeLoginWindowController dialog;
        dialog.nameField()->setText(QString::fromLatin1(kUser));
        dialog.passField()->setText(QString::fromLatin1(c.password));
        dialog.pressLogin();
        ASSERT_TRUE(pumpUntil([&] { return dialog.phase() == TradeLoginWindowController::Phase::Idle; }));
        EXPECT_FALSE(TradeData::getInstance().isLogin());
        const QString status = dialog.textField()->text();
        said[c.what] = status;
        if (c.cause == TradeTransportFailure::None) {
            EXPECT_EQ(status, TradeText::of("loginFailedTip")) << "a refusal asks to check the account and password";
            EXPECT_EQ(dialog.reasonField()->text(), "登录失败:密码错误");
        } else {
            EXPECT_EQ(status, TradeText::of("loginFailedCause") + TradeText::ofFailure(c.cause));
            EXPECT_EQ(dialog.reasonField()->text(), TradeText::of("loginNetworkHint"));
            EXPECT_FALSE(dialog.reasonField()->text().contains("network error"));
        }
        EXPECT_TRUE(dialog.loginButton()->isEnabled());
        ASSERT_TRUE(settle());
    }
    EXPECT_NE(said["refused password"], said["unreachable server"]);
    EXPECT_NE(said["silent server"], said["unreachable server"]);
}

// The orders reply of `count` orders, oldest first, as a gateway lists them.
std::string ordersReply(int count) {
    std::string reply = "查询成功;|状态;委托号;资金账号;合约;开平;买卖;委托价;委托量;成交量;撤单量;委托时间;交易所;|";
    reply.reserve(reply.size() + static_cast<std::size_t>(count) * 70);
    for (int n = 1; n <= count; ++n) {
        const std::string number = std::to_string(n);
        reply += "a;" + number + ";" + kUser + ";cu2503;1;1;76520.00;1;0;0;10:00:00;上期所;|";
    }
    return reply;
}

TEST_P(TradeOutcomeTest, AnAnswerOfFiftyThousandRowsKeepsTheNewestTwentyThousandInTheTabsOrder) {
    // Three megabytes to carry and read: time enough for them under a loaded sanitizer run.
    Timing timing = Timing::current();
    timing.exchangeDeadline = 30s;
    Timing::set(timing);
    BrokerGateway gateway("hs", transport());
    ASSERT_TRUE(logInAt(gateway));
    gateway.answerWith(ordersReply(50'000));
    TradeConsignView orders(QRect(0, 0, 1100, 300));
    orders.show();
    query(orders);
    const TradeReplyTable& rows = orders.dataArray();
    ASSERT_EQ(rows.size(), TradeReplyTableReader::kMaxRows);
    // Newest first, as the tab shows every answer: the top row is the latest order.
    EXPECT_EQ(rows.front()[1], "50000");
    EXPECT_EQ(rows[1][1], "49999");
    EXPECT_EQ(rows.back()[1], "30001");
    EXPECT_EQ(orders.model()->data(orders.model()->index(0, 1)).toString(), "50000");
    EXPECT_EQ(orders.statusLine()->text(), TradeText::of("rowsShown") + "20000　" + TradeText::of("olderRowsLeftOut") + "30000");
    EXPECT_FALSE(orders.statusLine()->isHidden());
}

TEST_P(TradeOutcomeTest, AnAnswerOverTheSizeLimitIsSaidToBeTooLargeNotANetworkFailure) {
    // Megabytes to carry: time enough for them under a loaded sanitizer run.
    Timing timing = Timing::current();
    timing.exchangeDeadline = 30s;
    Timing::set(timing);
    BrokerGateway gateway("hs", transport());
    ASSERT_TRUE(logInAt(gateway));
    gateway.answerWith(ordersReply(3));
    TradeConsignView orders(QRect(0, 0, 1100, 300));
    orders.show();
    query(orders);
    ASSERT_EQ(orders.dataArray().size(), 3u);
    const SizeCaps caps = Timing::current().caps;
    const std::size_t cap = transport() == BrokerTransport::Http ? caps.httpBody : caps.textLine;
    gateway.answerOversize(cap + 4096);
    query(orders);
    EXPECT_EQ(orders.dataArray().size(), 3u) << "the last good rows stay";
    const QString line = orders.statusLine()->text();
    EXPECT_TRUE(line.startsWith(TradeText::of("queryFailed") + "：" + TradeText::ofFailure(TradeTransportFailure::TooLarge)))
        << line.toStdString();
    EXPECT_FALSE(line.contains(TradeText::of("queryNetworkFailure")));
    EXPECT_FALSE(line.contains(TradeText::ofFailure(TradeTransportFailure::Cut)));
}

// ---- the ticket before anything is known ---------------------------------------------------

TEST_P(TradeOutcomeTest, TheTicketShowsNoNumberBeforeAQuoteAndNotOfferedWithoutAMaximumQuery) {
    for (const char* type : {"jsd", "jw", "zss", "xh"}) {
        SCOPED_TRACE(type);
        BrokerGateway gateway(type, transport());
        ASSERT_TRUE(logInAt(gateway));
        useCopper();
        const bool offered = std::string(type) == "jsd";
        const std::size_t before = gateway.exchangeCount();
        TradeOrderWindowController window;
        window.show();
        TradeOrderViewController& ticket = *window.ticket();
        for (CustomButton* quote : {ticket.buyJiaBt(), ticket.sellJiaBt(), ticket.ztBt(), ticket.dtBt()})
            EXPECT_EQ(quote->text(), "") << "a number before any quote";
        const QString notOffered = TradeText::of("maxNotOffered");
        const QString buy = TradeText::of("maxBuy") + "：" + (offered ? QString() : notOffered);
        const QString sell = TradeText::of("maxSell") + "：" + (offered ? QString() : notOffered);
        EXPECT_EQ(ticket.zdbuyField()->text(), buy);
        EXPECT_EQ(ticket.zdsellField()->text(), sell);

        // A product and a price: a broker with the query answers it, one without is not asked.
        ticket.marketBox()->setCurrentIndex(0);
        ticket.marketChosen(0);
        ticket.priceField()->setText("76520");
        ticket.netRequestMax();
        ASSERT_TRUE(settle());
        pumpFor(50ms);
        if (offered) {
            EXPECT_NE(ticket.zdbuyField()->text(), buy);
            EXPECT_FALSE(ticket.zdbuyField()->text().contains(TradeText::of("seachMaxFailed")));
            EXPECT_EQ(gateway.exchangeCount(), before + 2) << "the maximum buy and sell";
        } else {
            EXPECT_EQ(ticket.zdbuyField()->text(), buy);
            EXPECT_EQ(ticket.zdsellField()->text(), sell);
            EXPECT_EQ(gateway.exchangeCount(), before);
        }
        window.reject();
    }
}

}  // namespace
}  // namespace nuvela::test
