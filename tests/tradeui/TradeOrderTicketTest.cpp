// The order ticket and its window against the stateful broker desk through the real trade
// transports: the checks before the confirmation, one order in flight, the broker's answer
// and the window closing, a failed exchange keeping the window open with nothing sent
// again, the maximum size per side, the close-position prefill, and late answers after the
// window went.
#include "TradeUiFixture.h"

#include "foundation/catalogue/ProductCodeV3.h"
#include "quote/Vesk3Account.h"
#include "quote/Vesk3Client.h"
#include "support/FakeQuoteServer.h"
#include "trade/TUserTradeLogin.h"
#include "trade/TradeData.h"
#include "tradeui/TradeClosePosition.h"
#include "tradeui/TradeOrderViewController.h"
#include "tradeui/TradeOrderWindowController.h"
#include "tradeui/TradeRequestTracker.h"
#include "tradeui/TradeText.h"
#include "tradeui/TradeUnknownOrderFollower.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace nuvela::test {
namespace {

using namespace std::chrono_literals;

// The alias is also set as the name, so a test can compare one text, such as "cu2503", whichever
// of the two the ticket shows.
ProductPtr ticketProduct(uint32_t code, const std::string& alias, uint32_t dot) {
    auto p = std::make_shared<ProductCodeV3>();
    p->setCodeIndex(code);
    p->setAlias(alias);
    p->setName(alias);
    p->setDot(dot);
    p->setValid(true);
    p->setProductCodeType(ProductCodeV3::kFutures);
    return p;
}

// Each test starts with short deadlines, a two-product table and a presenter that records every
// alert and answers at once. The length of alerts therefore marks how far an order has come: 1
// after the confirmation question, 2 after the broker's answer or the network error. Tests that
// need a desk create a gateway, call logIn and only then build the ticket.
class TradeOrderTicketTest : public TradeUiFixture {
protected:
    void SetUp() override {
        TradeUiFixture::SetUp();
        // A copy of the current timing is changed, so the fields not named here keep their values.
        // 800 ms is longer than the 300 and 600 ms delays the tests put on the gateway, so a
        // delayed answer still arrives, and short enough for a stalled exchange to fail within the
        // test.
        Timing timing = Timing::current();
        timing.exchangeDeadline = 800ms;
        timing.connectTimeout = 800ms;
        Timing::set(timing);
        giveCodeTable();
        // Questions are answered "YES".
        TradeAlert::setPresenter([this](const TradeAlertContent& content) {
            // Notices and questions land in the same list in the order they are raised. Returning
            // the question flag says yes to a confirmation and false to a plain notice.
            alerts.push_back(content);
            return content.question;
        });
    }

    // The flag lives in a singleton that outlasts the test, so it is cleared here for the next
    // one.
    void TearDown() override {
        TradeData::getInstance().setIsTradePing(false);
        TradeUiFixture::TearDown();
    }

    // The broker's tradable products, as the login dialog stores them after a login.
    static void giveCodeTable() {
        // One exchange with copper first and rebar second. The order matters: chooseCopper expects
        // the first product to come up by itself, and the close test picks rb2505 because it is
        // not the first.
        auto exchange = std::make_shared<MarketV3>();
        exchange->setMarketName("上期所");
        exchange->productCodeArray() = {ticketProduct(601, "cu2503", 0), ticketProduct(602, "rb2505", 0)};
        TradeData::getInstance().setTradeCodeTable({exchange});
    }

    // The trade state logged in at the gateway (the desk knows the login), with its code table.
    void logIn(BrokerGateway& gateway, int port = 0) {
        // With port 0 the client points at the gateway and a real login exchange follows. With
        // another port only the local state is set, so the ticket believes it is logged in while
        // nobody listens.
        auto account = std::make_shared<Vesk3Account>();
        account->set_host("127.0.0.1");
        account->set_port(port ? port : gateway.port());
        account->set_clientType("jsd");
        account->set_protocol("http");
        account->set_user(kUser);
        account->set_password(kPassword);
        auto client = Vesk3Client::newClient();
        client->set_account(account);
        TradeData::getInstance().setLogin(client, "jsd", kUser, kPassword);
        TradeData::getInstance().setIsLogin(true);
        // Given again after setLogin and setIsLogin, so the products are there whatever those
        // calls do to the table.
        giveCodeTable();
        if (port) return;  // a gateway that is not there
        // The tracker and the accepted flag are locals that the callback relies on, so the wait
        // for the answer has to stay inside this function.
        TradeRequestTracker requests;
        auto login = std::make_shared<TUserTradeLogin>();
        login->setReqUser(std::string(kUser));
        login->setReqPassWord(std::string(kPassword));
        bool accepted = false;
        requests.send<TUserTradeLogin>(client, login,
                                       [&](TUserTradeLogin& answered, Vesk3Context&) { accepted = answered.respIsSuccess(); });
        // This exchange counts at the gateway too, which is why the tests read exchangeCount only
        // after logIn. A failed ASSERT leaves this helper alone, not the calling test.
        ASSERT_TRUE(pumpUntil([&] { return accepted; }));
    }

    // Setting the index from code does not emit activated, the signal QComboBox keeps for a user's
    // pick, so the handler is called directly. The closing check shows that the choice filled the
    // product box with its first entry.
    static void chooseCopper(TradeOrderViewController& ticket) {
        ticket.marketBox()->setCurrentIndex(0);
        ticket.marketChosen(0);
        ASSERT_EQ(ticket.codeBox()->currentText(), "cu2503");
    }

    // The quantity goes in as free text and not as a list index, which lets the tests enter "abc",
    // "1.5" or nothing at all.
    static void enter(TradeOrderViewController& ticket, const QString& lots, const QString& price) {
        ticket.numBox()->setEditText(lots);
        ticket.priceField()->setText(price);
    }

    // Counts confirmations only. alerts.size() also includes notices, so it cannot show by itself
    // that no second question was asked.
    std::size_t questions() const {
        return static_cast<std::size_t>(std::count_if(alerts.begin(), alerts.end(), [](const auto& a) { return a.question; }));
    }
};

TEST_F(TradeOrderTicketTest, TheWindowIsCentredAndTitledAndHoldsTheTicket) {
    TradeOrderWindowController window;
    EXPECT_EQ(window.size(), QSize(378, 452));
    EXPECT_EQ(window.windowTitle(), TradeText::of("btTrade"));
    EXPECT_EQ(window.windowModality(), Qt::ApplicationModal);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The screen's own origin is added because a primary screen need not start at 0,0. On a 1920
    // by 1080 screen at the origin the window sits at 771,314.
    EXPECT_EQ(window.pos(), QPoint(screen.x() + (screen.width() - 378) / 2, screen.y() + (screen.height() - 452) / 2));
    ASSERT_NE(window.ticket(), nullptr);
    EXPECT_EQ(window.ticket()->marketBox()->count(), 1);
    // One exchange is listed but none is preselected, so the product box stays empty until the
    // trader chooses.
    EXPECT_EQ(window.ticket()->marketBox()->currentIndex(), -1);
    EXPECT_EQ(window.ticket()->codeBox()->count(), 0);
    // Nothing is known before a product and a price are given: no price, no maximum.
    EXPECT_EQ(window.ticket()->priceField()->text(), "");
    EXPECT_EQ(window.ticket()->zdbuyField()->text(), TradeText::of("maxBuy") + "：");
    EXPECT_EQ(window.ticket()->zdsellField()->text(), TradeText::of("maxSell") + "：");
    // The button is enabled although nothing has been entered: the entries are checked when an
    // order is pressed, as the next test shows.
    EXPECT_TRUE(window.ticket()->buyBt()->isEnabled());
}

TEST_F(TradeOrderTicketTest, BadEntriesSendNothingAndAskNothing) {
    BrokerGateway gateway("jsd", BrokerTransport::Http);
    logIn(gateway);
    const std::size_t before = gateway.exchangeCount();
    struct Case {
        bool product;
        QString lots;
        QString price;
        const char* tip;
    };
    // Each row breaks a single entry and leaves the other two good, so the tip can only come from
    // the check meant. The first row has valid lots and price and fails on the missing product
    // alone.
    const Case cases[] = {
        {false, "1", "76520", "selectInfoTip"}, {true, "0", "76520", "wrongProductNum"},
        {true, "abc", "76520", "wrongProductNum"}, {true, "-1", "76520", "wrongProductNum"},
        {true, "1.5", "76520", "wrongProductNum"}, {true, "", "76520", "wrongProductNum"},
        {true, "1", "1.2.3", "wrongOrderPrice"}, {true, "1", "", "wrongOrderPrice"},
        {true, "1", "abc", "wrongOrderPrice"},
        // A price of nothing is no price.
        {true, "1", "0", "wrongOrderPrice"}, {true, "1", "0.00", "wrongOrderPrice"},
        {true, "1", "000", "wrongOrderPrice"},
    };
    for (const Case& c : cases) {
        // A new ticket for each case, so no choice or text is carried over from the one before.
        TradeOrderViewController ticket;
        if (c.product) chooseCopper(ticket);
        enter(ticket, c.lots, c.price);
        alerts.clear();
        ticket.order(kTradeBuy);
        // Exactly one alert, and not a question: the order stopped at the first failed check and
        // never reached the confirmation.
        ASSERT_EQ(alerts.size(), 1u) << c.lots.toStdString() << " " << c.price.toStdString();
        EXPECT_FALSE(alerts[0].question);
        EXPECT_EQ(alerts[0].informative, TradeText::of(c.tip)) << c.lots.toStdString() << " " << c.price.toStdString();
    }
    // The count is read after settling, so an exchange started by the last case would still show
    // up in it.
    settle();
    EXPECT_EQ(gateway.exchangeCount(), before);
}

TEST_F(TradeOrderTicketTest, OneConfirmedOrderIsInFlightItsAnswerIsShownAndTheWindowCloses) {
    BrokerGateway gateway("jsd", BrokerTransport::Http);
    logIn(gateway);
    const std::size_t before = gateway.exchangeCount();
    // Set after the login so that only the order is slowed. The 300 ms keep it in flight while the
    // state and the buttons are checked below.
    gateway.setDelay(300ms);
    TradeOrderWindowController window;
    window.show();
    TradeOrderViewController& ticket = *window.ticket();
    chooseCopper(ticket);
    ticket.kpBox()->setCurrentIndex(0);
    enter(ticket, "2", "76600");
    ticket.order(kTradeSell);
    // The presenter answers inside the call, so the confirmation is already recorded when order
    // returns and the order is already on its way.
    ASSERT_EQ(alerts.size(), 1u);
    const QString confirmation = alerts[0].informative;
    EXPECT_TRUE(confirmation.contains("cu2503")) << confirmation.toStdString();
    EXPECT_TRUE(confirmation.contains(TradeText::of("buySellTip") + "：" + TradeText::of("btSell")));
    EXPECT_TRUE(confirmation.contains(TradeText::of("price") + "：76600"));
    // The line breaks and the closing question are part of the match, so the quantity must end
    // right after the 2; a text with 20 would fail.
    EXPECT_TRUE(confirmation.contains(TradeText::of("vol") + "：2\n\n" + TradeText::of("ordersCheck") + "？"));
    EXPECT_TRUE(ticket.isOrderInFlight());
    EXPECT_FALSE(ticket.buyBt()->isEnabled());
    EXPECT_FALSE(ticket.sellBt()->isEnabled());
    // Pressed again while the first is out: nothing is asked, nothing sent.
    ticket.order(kTradeSell);
    // The direct call above bypasses the disabled buttons and tests the ticket's own guard, while
    // the click tests the button. Both have to hold.
    QTest::mouseClick(ticket.buyBt(), Qt::LeftButton);
    EXPECT_EQ(questions(), 1u);

    ASSERT_TRUE(pumpUntil([&] { return alerts.size() == 2; }));
    EXPECT_TRUE(alerts[1].informative.startsWith("委托成功")) << alerts[1].informative.toStdString();
    // One more exchange in all: the repeated presses added none.
    EXPECT_EQ(gateway.exchangeCount(), before + 1);
    const std::string param = gateway.params().back();
    EXPECT_NE(param.find("cu2503"), std::string::npos);
    EXPECT_NE(param.find("76600"), std::string::npos);
    ASSERT_TRUE(pumpUntil([&] { return !window.isVisible(); }));
}

TEST_F(TradeOrderTicketTest, WithKeepOpenTheWindowStaysAndTheNextOrderCanGo) {
    BrokerGateway gateway("jsd", BrokerTransport::Http);
    logIn(gateway);
    TradeOrderWindowController window;
    window.show();
    TradeOrderViewController& ticket = *window.ticket();
    chooseCopper(ticket);
    ticket.checkBt()->setChecked(true);
    enter(ticket, "1", "76000");
    ticket.order(kTradeBuy);
    ASSERT_TRUE(pumpUntil([&] { return alerts.size() == 2; }));
    // The answer's alert is up by now. The extra time lets a close that comes after it happen, so
    // the visibility check means something.
    pumpFor(100ms);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(ticket.buyBt()->isEnabled());
    EXPECT_TRUE(ticket.sellBt()->isEnabled());
}

TEST_F(TradeOrderTicketTest, AFailedExchangeShowsNetworkErrorKeepsTheWindowAndSendsNothingAgain) {
    // The two cases differ in what is known about the order. When the gateway stalls, the request
    // may have arrived; when the port is closed, it cannot have.
    for (const bool stalled : {true, false}) {
        SCOPED_TRACE(stalled ? "stalled gateway" : "closed gateway");
        alerts.clear();
        BrokerGateway gateway("jsd", BrokerTransport::Http);
        logIn(gateway);
        // Stalled only after the login, which needs an answer to succeed.
        if (stalled) gateway.stall();
        const int closedPort = stalled ? 0 : nuvela::FakeQuoteServer::unusedPort();
        // The second login replaces the client with one for the unused port. The gateway stays up,
        // so its count can show that nothing reached it.
        if (!stalled) logIn(gateway, closedPort);
        const std::size_t before = gateway.exchangeCount();
        TradeOrderWindowController window;
        window.show();
        TradeOrderViewController& ticket = *window.ticket();
        chooseCopper(ticket);
        enter(ticket, "1", "76520");
        ticket.order(kTradeBuy);
        ASSERT_TRUE(pumpUntil([&] { return alerts.size() == 2; }));
        EXPECT_TRUE(alerts[1].informative.startsWith("network error\n")) << alerts[1].informative.toStdString();
        // An order being checked no longer counts as in flight, yet the buttons stay disabled in
        // that state. Code that asks whether a new order may go must not rely on this flag alone.
        EXPECT_FALSE(ticket.isOrderInFlight());
        if (stalled) {
            // Sent, then no answer: the order may stand, so it is checked and no second one can go.
            EXPECT_EQ(alerts[1].informative, "network error\n" + TradeText::of("orderMayHaveReached"));
            EXPECT_EQ(ticket.orderState(), TradeOrderViewController::OrderState::Checking);
            EXPECT_FALSE(ticket.buyBt()->isEnabled());
            EXPECT_FALSE(ticket.sellBt()->isEnabled());
        } else {
            // Nobody at the port: nothing reached a broker, the trader may try again.
            EXPECT_EQ(alerts[1].informative, "network error\n" + TradeText::ofFailure(TradeTransportFailure::Unreachable) +
                                                 "，" + TradeText::of("orderNotSent"));
            EXPECT_EQ(ticket.orderState(), TradeOrderViewController::OrderState::Idle);
            EXPECT_TRUE(ticket.buyBt()->isEnabled());
        }
        EXPECT_EQ(ticket.orderStatusLine()->text(), alerts[1].informative);
        pumpFor(1200ms);  // past another deadline: the order never goes out again
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(alerts.size(), 2u);
        // The exchange count taken before the order serves as the index of the first new parameter
        // string. Only strings starting with "1|" are counted as orders, so requests that check on
        // the order do not spoil the result: 1 when stalled, 0 when the port is closed.
        const std::vector<std::string> params = gateway.params();
        const auto orders = std::count_if(params.begin() + static_cast<std::ptrdiff_t>(before), params.end(),
                                          [](const std::string& param) { return param.rfind("1|", 0) == 0; });
        EXPECT_EQ(orders, stalled ? 1 : 0);
        if (stalled) {
            window.reject();  // the trader may close a ticket whose order is being checked
            EXPECT_FALSE(window.isVisible());
            // The order stays the account's until a logout: the next case logs in to the
            // same account afresh.
            TradeUnknownOrderFollower::getInstance().sessionEnded();
        }
    }
}

TEST_F(TradeOrderTicketTest, TheMaximumIsAskedPerSideAndEachAnswerFillsItsField) {
    BrokerGateway gateway("jsd", BrokerTransport::Http);
    logIn(gateway);
    TradeOrderWindowController window;
    window.show();
    TradeOrderViewController& ticket = *window.ticket();
    // Keeps the window open after the successful order, because the same ticket goes on to ask for
    // the maximum.
    ticket.checkBt()->setChecked(true);
    chooseCopper(ticket);
    enter(ticket, "3", "76520");  // the desk's price: a buy there fills
    ticket.order(kTradeBuy);
    ASSERT_TRUE(pumpUntil([&] { return alerts.size() == 2; }));
    ASSERT_TRUE(alerts[1].informative.startsWith("委托成功")) << alerts[1].informative.toStdString();

    ticket.kpBox()->setCurrentIndex(1);  // close
    const std::size_t before = gateway.exchangeCount();
    ticket.netRequestMax();
    // The account now holds 3 lots long and nothing short. Closing by a buy is therefore possible
    // for 0 lots and closing by a sell for 3.
    ASSERT_TRUE(pumpUntil([&] {
        return ticket.zdbuyField()->text() == TradeText::of("maxBuy") + "：0" &&
               ticket.zdsellField()->text() == TradeText::of("maxSell") + "：3";
    })) << ticket.zdbuyField()->text().toStdString() << " | " << ticket.zdsellField()->text().toStdString();
    // One exchange for the buy side and one for the sell side.
    EXPECT_EQ(gateway.exchangeCount(), before + 2);

    // An earlier question's late answers are dropped: the answers of the last one stand.
    gateway.setDelay(600ms);
    ticket.kpBox()->setCurrentIndex(0);
    ticket.priceField()->setText("1");  // open at 1: far more than the answers that stand
    ticket.netRequestMax();
    // The pause makes sure the old questions are out before the delay is lifted. Their answers are
    // then due about 450 ms later, well after the undelayed answers to the new question.
    pumpFor(150ms);  // both questions are at the desk, held back
    gateway.setDelay(0ms);
    ticket.kpBox()->setCurrentIndex(1);
    ticket.priceField()->setText("76520");
    ticket.netRequestMax();
    // The fields are read only once the held answers have had time to come in. Read earlier, they
    // would look right even if a late answer could still overwrite them.
    ASSERT_TRUE(settle());
    pumpFor(300ms);
    EXPECT_EQ(ticket.zdbuyField()->text(), TradeText::of("maxBuy") + "：0");
    EXPECT_EQ(ticket.zdsellField()->text(), TradeText::of("maxSell") + "：3");
}

// The cells are read by position, and the position depends on the broker type: hs has product,
// side and quantity in cells 0, 1 and 2, zss in 0, 1 and 4, and jsd, zss4 and sq in 2, 3 and 4.
TEST_F(TradeOrderTicketTest, ClosingRowsOfEachBrokerTypeNameTheProductQuantityAndClosingSide) {
    struct Case {
        const char* type;
        TradeReplyRow row;
        std::optional<ClosePositionOrder> expected;
    };
    // Two kinds of empty result are kept apart. A row too short to hold the quantity gives no
    // order at all; a full row with an unknown side gives an order without a closing side. The
    // side must match as a whole, so "买" is not taken for "买入". For jsd, 1 is a bought holding,
    // closed by a sell, and 2 a sold one, closed by a buy.
    const Case cases[] = {
        {"hs", {"cu2503", "买入", "3"}, ClosePositionOrder{"3", "cu2503", "买入", "卖出"}},
        {"hs", {"cu2503", "买入"}, std::nullopt},
        {"zss", {"rb2505", "卖出", "x", "y", "5"}, ClosePositionOrder{"5", "rb2505", "卖出", "买入"}},
        {"zss", {"rb2505", "2", "x", "y"}, std::nullopt},
        {"jsd", {"acc", "上期所", "cu2503", "1", "4"}, ClosePositionOrder{"4", "cu2503", "1", "卖出"}},
        {"jsd", {"acc", "上期所", "cu2503", "2", "6"}, ClosePositionOrder{"6", "cu2503", "2", "买入"}},
        {"zss4", {"acc", "上期所", "cu2503", "卖出", "2"}, ClosePositionOrder{"2", "cu2503", "卖出", "买入"}},
        // A side that is neither bought nor sold closes nothing: no side is guessed.
        {"sq", {"acc", "上期所", "cu2503", "投机", "2"}, ClosePositionOrder{"2", "cu2503", "投机", std::nullopt}},
        {"hs", {"cu2503", "", "3"}, ClosePositionOrder{"3", "cu2503", "", std::nullopt}},
        {"hs", {"cu2503", "买", "3"}, ClosePositionOrder{"3", "cu2503", "买", std::nullopt}},
    };
    for (const Case& c : cases) {
        const auto order = TradeClosePosition::orderOf(c.row, c.type);
        ASSERT_EQ(order.has_value(), c.expected.has_value()) << c.type;
        // Both are empty here, which is the expected match; going on would read an order that does
        // not exist.
        if (!order) continue;
        EXPECT_EQ(order->quantity, c.expected->quantity) << c.type;
        EXPECT_EQ(order->code, c.expected->code) << c.type;
        // The held side keeps the text of the cell, such as "1", and is not translated into words.
        EXPECT_EQ(order->heldSide, c.expected->heldSide) << c.type;
        EXPECT_EQ(order->side, c.expected->side) << c.type;
    }
}

TEST_F(TradeOrderTicketTest, TheCloseActionOpensThePrefilledTicketAndClosesTheHolding) {
    BrokerGateway gateway("jsd", BrokerTransport::Http);
    logIn(gateway);
    {  // a 3-lot long
        TradeOrderViewController ticket;
        chooseCopper(ticket);
        enter(ticket, "3", "76520");
        ticket.order(kTradeBuy);
        // Waiting inside the block keeps the ticket alive until the answer is in; a ticket
        // destroyed earlier would drop it.
        ASSERT_TRUE(pumpUntil([&] { return alerts.size() == 2; }));
    }
    alerts.clear();
    const std::size_t before = gateway.exchangeCount();
    bool inspected = false;
    // Queued before the action starts, because run does not return until the window closes. The
    // timer fires in the window's own event loop and is the only thing there that can inspect and
    // close it.
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<TradeOrderWindowController*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        TradeOrderViewController& ticket = *window->ticket();
        EXPECT_TRUE(ticket.isCloseMode());
        EXPECT_EQ(ticket.marketBox()->currentText(), "上期所");
        EXPECT_EQ(ticket.codeBox()->currentText(), "rb2505") << "the row's product, not the first";
        EXPECT_FALSE(ticket.marketBox()->isEnabled());
        EXPECT_FALSE(ticket.codeBox()->isEnabled());
        EXPECT_EQ(ticket.kpBox()->currentIndex(), 1);
        EXPECT_FALSE(ticket.kpBox()->isEnabled());
        EXPECT_EQ(ticket.numBox()->currentText(), "3");
        // This label uses a plain colon, unlike the full-width one behind the maximum labels. The
        // field shows the held quantity here and the second field stays empty.
        EXPECT_EQ(ticket.zdbuyField()->text(), TradeText::of("typeTitleAllHoldVol") + ":3");
        EXPECT_EQ(ticket.zdsellField()->text(), "");
        // A bought holding can only be closed by a sell, so only that button is enabled.
        EXPECT_FALSE(ticket.buyBt()->isEnabled());
        EXPECT_TRUE(ticket.sellBt()->isEnabled());
        // No maximum is asked in this mode.
        ticket.netRequestMax();
        // A failed ASSERT in the lambda leaves just the lambda. The flag, set near its end, shows
        // the outer test that the checks were really reached.
        inspected = true;
        window->reject();
    });
    // No rebar is held at the desk; the prefill comes entirely from the row passed in.
    ASSERT_TRUE(TradeClosePosition::run(nullptr, {"acc", "上期所", "rb2505", "买入", "3"}));
    EXPECT_TRUE(inspected);
    EXPECT_FALSE(TradeData::getInstance().isTradePing());
    settle();
    // Opening the ticket, asking for a maximum in close mode and dismissing the window cost no
    // exchange.
    EXPECT_EQ(gateway.exchangeCount(), before);

    // The copper long closed through the same action: the closing sell goes out.
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<TradeOrderWindowController*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        window->ticket()->priceField()->setText("76520");
        // The window is not closed by hand this time. The successful answer closes it, which lets
        // run return, so both alerts are present afterwards without pumping.
        window->ticket()->order(kTradeSell);
    });
    ASSERT_TRUE(TradeClosePosition::run(nullptr, {"acc", "上期所", "cu2503", "1", "3"}));
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_TRUE(alerts[1].informative.startsWith("委托成功")) << alerts[1].informative.toStdString();
    // Nothing is held any more: the maximum close is 0 on both sides.
    TradeOrderViewController check;
    chooseCopper(check);
    check.kpBox()->setCurrentIndex(1);
    check.priceField()->setText("76520");
    check.netRequestMax();
    // Before the closing sell this question would have given 3 on the sell side. A 0 there shows
    // that the desk booked the sell against the long.
    ASSERT_TRUE(pumpUntil([&] {
        return check.zdbuyField()->text() == TradeText::of("maxBuy") + "：0" &&
               check.zdsellField()->text() == TradeText::of("maxSell") + "：0";
    })) << check.zdsellField()->text().toStdString();
}

TEST_F(TradeOrderTicketTest, AnAnswerAfterTheWindowWentIsDroppedCleanly) {
    BrokerGateway gateway("jsd", BrokerTransport::Http);
    logIn(gateway);
    gateway.setDelay(300ms);
    {
        TradeOrderWindowController window;
        window.show();
        chooseCopper(*window.ticket());
        enter(*window.ticket(), "1", "76000");
        window.ticket()->order(kTradeBuy);
        // An order and two maximum questions are now outstanding. The end of the block destroys
        // window and ticket before the 300 ms delay lets an answer through.
        window.ticket()->netRequestMax();
        ASSERT_EQ(alerts.size(), 1u);
    }
    // Waits past the point where the answers arrive. The count must stay at the one confirmation:
    // neither a success notice nor a network error may be raised for a ticket that is gone.
    ASSERT_TRUE(settle());
    pumpFor(200ms);
    EXPECT_EQ(alerts.size(), 1u);
}

}  // namespace
}  // namespace nuvela::test
