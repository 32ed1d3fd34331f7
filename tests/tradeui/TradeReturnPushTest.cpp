// The trade panel's trade-return push: subscribed after a login, records of the desk's
// fills refresh the query tab shown, the logout and the next login end it.
#include "TradeUiFixture.h"

#include "quote/Vesk3Account.h"
#include "quote/Vesk3Client.h"
#include "support/ThreadCounter.h"
#include "trade/TradeExchangeWorkers.h"
#include "support/broker/FakeTradeReturnServer.h"
#include "trade/TUserOrder.h"
#include "trade/TUserPassword.h"
#include "trade/TradeData.h"
#include "tradeui/TradeBillViewController.h"
#include "tradeui/TradeConsignView.h"
#include "tradeui/TradeFindView.h"
#include "tradeui/TradeLoginWindowController.h"
#include "tradeui/TradeMainView.h"
#include "tradeui/TradeOrderViewController.h"
#include "tradeui/TradeOrderWindowController.h"
#include "tradeui/TradePasswordViewController.h"
#include "tradeui/TradeQueryRefresh.h"
#include "tradeui/TradeRequestTracker.h"
#include "tradeui/TradeReturnSubscription.h"
#include "tradeui/TradeText.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <fstream>
#include <unistd.h>

namespace nuvela::test {
namespace {

using namespace std::chrono_literals;

// Drives the trade panel, or in one test a bare subscription, against two local servers: a broker
// gateway for logins, orders and queries, and a push server for the desk's order records. A login
// starts the subscription, a record of the logged-in user raises recordArrived and a refresh, and
// the refresh sends a new query to the gateway. Records and answers are delivered when the GUI
// thread turns, so the tests pump the event loop before they check.
class TradeReturnPushTest : public TradeUiFixture {
protected:
    void SetUp() override {
        TradeUiFixture::SetUp();
        loadCatalogue();
        // The push server has to be up before a login starts a subscription to it; TearDown
        // detaches it before the base fixture is taken down.
        ASSERT_TRUE(returns.attach());
    }
    void TearDown() override {
        returns.detach();
        TradeUiFixture::TearDown();
    }

    static void login(TradeMainView& panel, const char* password = kPassword) {
        // Queued before the click, because the click returns only when the login dialog is done.
        // The timer fires inside the dialog's own event loop, fills both fields and presses login,
        // so the login state can be checked right after the click.
        QTimer::singleShot(0, [&panel, password] {
            TradeLoginWindowController* dialog = panel.loginWindow();
            ASSERT_NE(dialog, nullptr);
            dialog->nameField()->setText(QString::fromLatin1(kUser));
            dialog->passField()->setText(QString::fromLatin1(password));
            dialog->pressLogin();
        });
        QTest::mouseClick(panel.loginButton(), Qt::LeftButton);
        ASSERT_TRUE(TradeData::getInstance().isLogin());
    }

    // A buy at the live price, which the desk fills at once.
    static void buyOneLot() {
        // Needs a login first, as the client, user and password come from TradeData. The tracker
        // is local, and a destroyed tracker no longer calls its handlers, so the method waits for
        // the answer before it returns.
        TradeRequestTracker tracker;
        const TradeData& state = TradeData::getInstance();
        auto order = std::make_shared<TUserOrder>();
        order->setReqUser(state.tradeUser());
        order->setReqPassword(state.tradePassword());
        order->setReqCode("cu2503");
        order->setReqAmount("1");
        order->setReqPrice("76520");
        order->setReqBS(kTradeBuy);
        order->setReqKP(kTradeOpen);
        bool answered = false;
        tracker.send<TUserOrder>(state.client(), order, [&answered](TUserOrder&, Vesk3Context&) { answered = true; });
        ASSERT_TRUE(pumpUntil([&] { return answered; }));
    }

    TestPushServer returns;  // the desk's order records go out on it, as the simulator sends them
};

TEST_F(TradeReturnPushTest, AFillPushedByTheDeskRefreshesTheShownTabWithoutAClick) {
    BrokerGateway gateway("jsd", BrokerTransport::Http);
    returns.carry(gateway);
    useSites({gateway.site("经纪商甲")});
    {
        TradeMainView panel(QRect(0, 0, 1000, 300));
        panel.show();
        QSignalSpy records(panel.tradeReturns(), &TradeReturnSubscription::recordArrived);
        pumpFor(100ms);
        // Taken once the panel stands but before the login, so threads started by the login and
        // the subscription count as extra until they end.
        const ThreadCounter threads;
        EXPECT_FALSE(panel.tradeReturns()->isActive()) << "no subscription before a login";

        login(panel);
        ASSERT_TRUE(returns.waitForOpenConnections(1));
        EXPECT_EQ(returns.connectionCount(), 1);
        ASSERT_TRUE(settle());
        // Both counts are read after settling, so queries started by the login do not fall into
        // the differences checked below.
        const int refreshesBefore = panel.queryRefresh()->refreshCount();
        const std::size_t exchangesBefore = gateway.exchangeCount();

        buyOneLot();
        ASSERT_TRUE(pumpUntil([&] { return records.count() > 0; }));
        const QStringList fields = records.first().first().toStringList();
        ASSERT_GE(fields.size(), 5);
        // Fields are the parts between the bars: in "c|1|user|cu2503|..." index 2 is the account,
        // which decides whether a record belongs to this login.
        EXPECT_EQ(fields[2], QString::fromLatin1(kUser));
        EXPECT_EQ(panel.queryRefresh()->refreshCount(), refreshesBefore + 1);
        // The open orders tab, shown, asked the broker again: the order, then its query.
        ASSERT_TRUE(settle());
        const std::vector<std::string> params = gateway.params();
        ASSERT_EQ(params.size(), exchangesBefore + 2);
        // rfind with position 0 can match at the start alone, so this is a "starts with" test on
        // the last request.
        EXPECT_EQ(params.back().rfind("11|", 0), 0u) << params.back();

        // A burst while that query settles costs one more refresh, not one per record.
        panel.queryRefresh()->setSettleTime(300ms);
        // The fill's refresh has settled (its query may take long on a loaded machine).
        ASSERT_TRUE(pumpUntil([&] { return !panel.queryRefresh()->isSettling(); }, 5000ms));
        const int burstStart = panel.queryRefresh()->refreshCount();
        const std::string record = std::string("c|1|") + kUser + "|cu2503|1|1|1|76520";
        for (int i = 0; i < 5; ++i) returns.pushRecord(record + "\r\n");
        // Reading the count after the pushes is still right: the spy sees records when the GUI
        // thread turns, and that first happens in the pump below.
        const int recordsBefore = records.count();
        ASSERT_TRUE(pumpUntil([&] { return records.count() == recordsBefore + 5; }));
        // The first of the five records refreshes at once; the other four fall into the 300 ms
        // settle time and merge into one pending refresh. The total thus goes from burstStart to
        // +1 now and to +2 when the time is up.
        EXPECT_EQ(panel.queryRefresh()->refreshCount(), burstStart + 1);
        EXPECT_TRUE(panel.queryRefresh()->isPending());
        ASSERT_TRUE(pumpUntil([&] { return panel.queryRefresh()->refreshCount() == burstStart + 2; }, 3000ms));
        // More than two settle times long, so a third refresh caused by the burst would have shown
        // by now.
        pumpFor(700ms);
        EXPECT_EQ(panel.queryRefresh()->refreshCount(), burstStart + 2);
        EXPECT_FALSE(panel.queryRefresh()->isPending());

        // Another account's record is not this login's.
        const int before = records.count();
        returns.pushRecord("c|1|SOMEONE-ELSE|cu2503|1|1\r\n");
        pumpFor(300ms);
        EXPECT_EQ(records.count(), before);

        // A new login replaces the subscription: still one connection open.
        login(panel);
        // This counts connections ever made, the first login's included, while the next line
        // counts those still open: 2 made and 1 open means the old one was closed.
        ASSERT_TRUE(returns.waitForConnections(2));
        ASSERT_TRUE(pumpUntil([&] { return returns.openConnectionCount() == 1; }));

        // The logout ends it and its thread.
        panel.loginOut();
        EXPECT_FALSE(panel.tradeReturns()->isActive());
        ASSERT_TRUE(pumpUntil([&] { return returns.openConnectionCount() == 0; }));
        const int afterLogout = records.count();
        returns.pushRecord(record + "\r\n");
        pumpFor(200ms);
        EXPECT_EQ(records.count(), afterLogout);
        ASSERT_TRUE(settle());
        // Threads end some time after the logout, so the test waits for the count to come back to
        // its value before the login.
        EXPECT_TRUE(threads.waitForBaseline()) << threads.baseline() << " before, " << ThreadCounter::current() << " now";
    }
}

TEST_F(TradeReturnPushTest, RecordsOfAnEndedSubscriptionNeverReachThePanel) {
    TradeReturnSubscription subscription;
    QSignalSpy records(&subscription, &TradeReturnSubscription::recordArrived);
    auto account = std::make_shared<Vesk3Account>();
    account->set_host("127.0.0.1");
    auto client = Vesk3Client::newClient();
    client->set_account(account);
    TradeData::getInstance().setLogin(client, "jsd", kUser, kPassword);
    // No login dialog runs here, so the state that a login leaves behind is set by hand.
    TradeData::getInstance().setIsLogin(true);
    ASSERT_TRUE(subscription.start(client));
    EXPECT_TRUE(subscription.isFor(client));
    ASSERT_TRUE(returns.waitForOpenConnections(1));
    const std::string record = std::string("a|b|") + kUser + "|c|d\r\n";
    returns.pushRecord(record);
    // The first record must arrive, or the missing second one below would prove nothing.
    ASSERT_TRUE(pumpUntil([&] { return records.count() == 1; }));

    // Pushed, then stopped before the GUI thread turned: dropped.
    returns.pushRecord(record);
    // Sleeping instead of pumping lets the record come in while the GUI thread stands still, so it
    // can be waiting for delivery when stop is called. The pump after stop would deliver it if it
    // were not dropped.
    std::this_thread::sleep_for(100ms);
    subscription.stop();
    pumpFor(100ms);
    EXPECT_EQ(records.count(), 1);
    EXPECT_FALSE(subscription.isFor(client));
    client->shutdown();
}

TEST_F(TradeReturnPushTest, NoPasswordAccountOrParamTextReachesStandardError) {
    BrokerGateway gateway("dd", BrokerTransport::Http);
    returns.carry(gateway);
    useSites({gateway.site("经纪商甲")});
    const std::string capture = home + "/stderr.txt";
    // Flushed before the switch so that text buffered earlier goes to the real standard error and
    // not into the capture.
    fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int file = open(capture.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
    ASSERT_GE(file, 0);
    // Redirecting the descriptor, not a C++ stream, captures whatever the process writes to
    // standard error, from any thread or library. Descriptor 2 then keeps the file open, so the
    // extra one can be closed.
    dup2(file, STDERR_FILENO);
    close(file);
    {
        // The panel lives in its own block so that messages from its destruction are captured too,
        // before standard error is restored.
        TradeMainView panel(QRect(0, 0, 1200, 300));
        panel.show();
        login(panel);
        ASSERT_TRUE(returns.waitForOpenConnections(1));
        ASSERT_TRUE(settle());
        buyOneLot();
        TradePasswordViewController& password = *panel.passView();
        password.newPassField()->setText("N3w-pass-77");
        password.againPassField()->setText("N3w-pass-77");
        password.btnClick();
        EXPECT_TRUE(pumpUntil([&] { return !password.isChanging(); }));
        TradeBillViewController& bill = *panel.billView();
        bill.setFolder(QString::fromStdString(home));
        bill.find();
        EXPECT_TRUE(pumpUntil([&] { return bill.statement().has_value(); }));
        bill.save();
        // A failed write names no account either (the file name carries it).
        std::ofstream(home + "/plain-file") << "x";
        // A plain file stands where a folder is expected, so no file can be created beneath it,
        // whatever rights the user has. The alert checked below shows that the failing path really
        // ran.
        bill.setFolder(QString::fromStdString(home + "/plain-file"));
        bill.save();
        EXPECT_EQ(alerts.back().informative, TradeText::of("saveFailed"));
        panel.loginOut();
        EXPECT_TRUE(settle());
    }
    fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::ifstream in(capture);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An idle panel would leave an empty capture and pass the searches below; at least five
    // exchanges show that the flow did run.
    EXPECT_GE(gateway.exchangeCount(), 5u);
    for (const std::string& secret : {std::string(kPassword), std::string("N3w-pass-77"), std::string(kUser)})
        EXPECT_EQ(written.find(secret), std::string::npos) << secret;
    for (const std::string& param : gateway.params()) EXPECT_EQ(written.find(param), std::string::npos) << param;
}

// The broker takes an order only after its ticket's deadline; the trader closes the ticket
// while the order is still unknown. The open-orders tab shown lists the order once the
// broker pushes it, without a click.
TEST_F(TradeReturnPushTest, AnOrderTakenAfterItsTicketClosedShowsInTheOpenOrdersTabByItsPush) {
    Timing timing = Timing::current();
    // Shorter than the 2500 ms for which the desk holds orders below, so the ticket gives up while
    // the broker has yet to take the order. The other timings keep their current values.
    timing.exchangeDeadline = 800ms;
    Timing::set(timing);
    TradeAlert::setPresenter([this](const TradeAlertContent& content) {
        alerts.push_back(content);
        // Questions are answered yes and plain notices get false, so the order's confirmation
        // cannot stop the test.
        return content.question;  // "YES"
    });
    BrokerGateway gateway("hs", BrokerTransport::Http);
    returns.carry(gateway);
    useSites({gateway.site("经纪商甲")});
    TradeMainView panel(QRect(0, 0, 1000, 300));
    panel.show();
    login(panel);
    ASSERT_TRUE(returns.waitForOpenConnections(1));
    ASSERT_TRUE(settle());
    TradeConsignView& orders = *panel.findView()->consignView();
    ASSERT_EQ(panel.findView()->shownTab(), &orders);
    // The empty table is the starting point: a row that appears later can only come from the held
    // order.
    ASSERT_TRUE(orders.dataArray().empty());
    gateway.desk().holdOrders(2500ms);

    bool closedUnknown = false;
    // Queued before trade(), which returns when the order window closes. If no window is found the
    // lambda returns early, closedUnknown stays false and the assertion after trade() fails.
    QTimer::singleShot(0, [&] {
        // Inside the order window's modal run; the window is closed whatever happens.
        auto* window = panel.findChild<TradeOrderWindowController*>();
        if (!window) return;
        TradeOrderViewController& ticket = *window->ticket();
        ticket.marketBox()->setCurrentIndex(0);
        // Setting an index in code does not emit the activated signal that a user's pick does, so
        // the handlers for market and product are called directly.
        ticket.marketChosen(0);
        ticket.codeBox()->setCurrentIndex(ticket.codeBox()->findText(QStringLiteral("cu2503")));
        ticket.productChosen(ticket.codeBox()->currentIndex());
        ticket.numBox()->setEditText(QStringLiteral("1"));
        ticket.priceField()->setText(QStringLiteral("76600"));
        ticket.order(kTradeBuy);
        pumpUntil([&] { return ticket.orderState() == TradeOrderViewController::OrderState::NotFoundYet; });
        // Read before the window is rejected, while the ticket still shows its code and its one
        // unknown order.
        closedUnknown = ticket.unknownOrders().size() == 1 && ticket.codeBox()->currentText() == "cu2503";
        window->reject();  // the trader leaves it to the order list
    });
    panel.trade();
    ASSERT_TRUE(closedUnknown);
    // The close refreshed the tab at once: nothing there yet.
    ASSERT_TRUE(pumpUntil([&] { return !orders.isBusy(); }));
    EXPECT_TRUE(orders.dataArray().empty());
    // The order is waiting at the desk, so the empty table means "not taken yet" and not "lost".
    EXPECT_EQ(gateway.desk().waitingOrderCount(), 1);

    // Covers the rest of the 2500 ms hold, then the push and the query it sets off, with room for
    // a slow machine.
    ASSERT_TRUE(pumpUntil([&] { return orders.dataArray().size() == 1 && !orders.isBusy(); }, 8000ms));
    EXPECT_EQ(orders.dataArray()[0][3], "cu2503");
    // One such request in the whole run: neither the missed deadline nor the refreshes repeated
    // it.
    EXPECT_EQ(gateway.countParams("1|"), 1u);
}

}  // namespace
}  // namespace nuvela::test
