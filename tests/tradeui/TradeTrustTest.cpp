// What the trade windows must never let a trader believe, against the stateful broker desk
// behind the fake HTTP and TCP gateways, through the real trade transports: a product
// change leaves nothing of the former product in the ticket; the confirmation shows the
// order as it is; an order in flight keeps its window; the order window's close refreshes
// the tab shown; the deals tab lists today's deals or says the broker offers none; a failed,
// stalled or dead gateway is said under the rows it left; a refused login says why; a
// broker without a code list still takes orders; an unknown position side closes nothing;
// a reply of a million rows shows the newest ones and says how many older it left; the server's
// trade-return port is kept and used; and the tables take a free-hand stroke when allowed.
#include "TradeUiFixture.h"

#include "foundation/catalogue/CodeTableV3.h"
#include "foundation/catalogue/ProductCodeV3.h"
#include "quote/Vesk3Account.h"
#include "quote/Vesk3Client.h"
#include "support/broker/FakeTradeReturnServer.h"
#include "trade/ImplTradeClientFactory.h"
#include "trade/ImplTradeClientWithReturn.h"
#include "trade/TUserOrder.h"
#include "trade/TradeClientFactoryRegistrar.h"
#include "trade/TradeData.h"
#include "trade/TradeReplyTableReader.h"
#include "tradeui/ColorButtonCell.h"
#include "tradeui/TradeClosePosition.h"
#include "tradeui/TradeConsignView.h"
#include "tradeui/TradeDealView.h"
#include "tradeui/TradeEditServerWindowController.h"
#include "tradeui/TradeFindView.h"
#include "tradeui/TradeLoginWindowController.h"
#include "tradeui/TradeMainView.h"
#include "tradeui/TradeOrderViewController.h"
#include "tradeui/TradeOrderWindowController.h"
#include "tradeui/TradeOutLineView.h"
#include "tradeui/TradeReplyModel.h"
#include "tradeui/TradeReturnSubscription.h"
#include "tradeui/TradeServerStore.h"
#include "tradeui/TradeText.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <malloc.h>

#include <cstdio>

namespace nuvela::test {
namespace {

using namespace std::chrono_literals;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The million-row test reads this flag: when it is false that test still prints the figure it
// measured, but sets no limit on it.
constexpr bool kHeapIsMeasurable = false;  // the sanitizers keep their own heap
#else
constexpr bool kHeapIsMeasurable = true;
#endif

// Bytes in use on the heap, the large blocks that malloc maps apart included.
std::size_t heapInUse() {
    // mallinfo2 keeps its counters as size_t, where the older mallinfo has int fields that wrap on
    // a large heap.
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Each TEST_P of this class runs twice, once over HTTP and once over TCP, against the same
// expectations, so a check must not lean on something that one transport alone does. The state the
// tests share sits in process-wide singletons such as TradeData and Timing, so what a test changes
// there has to be put back.
class TradeTrustTest : public TradeUiFixture, public ::testing::WithParamInterface<BrokerTransport> {
protected:
    // The base sets a connect timeout of 3000 ms and an exchange deadline of 5000 ms, so the
    // shorter values must come after its call. At 800 ms a stalled exchange fails soon, while the
    // delays of 400 and 500 ms used below still end in an answer. A test that delays its answers
    // by more than 800 ms would see a time-out instead.
    void SetUp() override {
        TradeUiFixture::SetUp();
        Timing timing = Timing::current();
        timing.exchangeDeadline = 800ms;
        timing.connectTimeout = 800ms;
        Timing::set(timing);
    }

    // This flag lives in the TradeData singleton and the base TearDown does not reset it, so a
    // test that left it set would hand it on to the next one.
    void TearDown() override {
        TradeData::getInstance().setIsTradePing(false);
        TradeUiFixture::TearDown();
    }

    BrokerTransport transport() const { return GetParam(); }

    // The order of the products matters to the callers: index 0 of the code box is the copper and
    // index 1 the rebar. The fixture puts both codes on the desk's market too, so that questions
    // about them can be answered.
    static void useCopperAndRebar() {
        auto exchange = std::make_shared<MarketV3>();
        exchange->setMarketName("上期所");
        exchange->productCodeArray() = {tradedProduct(601, "cu2503"), tradedProduct(602, "rb2505")};
        TradeData::getInstance().setTradeCodeTable({exchange});
    }

    // Alias and name carry the same text, so a test can compare what a box shows with the code,
    // whichever of the two the box takes.
    static ProductPtr tradedProduct(uint32_t code, const std::string& alias) {
        auto p = std::make_shared<ProductCodeV3>();
        p->setCodeIndex(code);
        p->setAlias(alias);
        p->setName(alias);
        p->setValid(true);
        p->setProductCodeType(ProductCodeV3::kFutures);
        return p;
    }

    // An order at the desk; the desk's reply.
    static std::string placeOrder(const std::string& code, const std::string& price, TradeBSFlag side) {
        // The order goes straight through the logged-in client, past the ticket and its
        // confirmation, to bring the desk into a known state. It opens a position with an amount
        // of 1. The result is empty both when no reply came in time and when the reply carried no
        // text, so callers look for the success word in it.
        auto order = std::make_shared<TUserOrder>();
        order->setReqUser(std::string(kUser));
        order->setReqPassword(std::string(kPassword));
        order->setReqCode(code);
        order->setReqAmount("1");
        order->setReqPrice(price);
        order->setReqBS(side);
        order->setReqKP(kTradeOpen);
        std::optional<std::string> reply;
        TradeRequestTracker tracker;
        tracker.send<TUserOrder>(TradeData::getInstance().client(), order,
                                 [&](TUserOrder& answered, Vesk3Context&) { reply = answered.respContext().value_or(""); });
        // The callback writes into the local reply by reference, so the function has to run the
        // event loop here until it is filled.
        EXPECT_TRUE(pumpUntil([&] { return reply.has_value(); }));
        return reply.value_or("");
    }

    // netRequest only starts the query. The busy flag falls after a failure as well as after an
    // answer, so this returns in both cases and the caller checks which one it was.
    static void query(TradeQueryTab& tab) {
        tab.netRequest();
        EXPECT_TRUE(pumpUntil([&] { return !tab.isBusy(); }));
    }

    // A cell must equal the code in full, in whatever column it stands, which spares the tests
    // from knowing a broker's column order.
    static bool listsCode(const TradeTableTab& tab, const std::string& code) {
        for (const TradeReplyRow& row : tab.dataArray())
            if (std::find(row.begin(), row.end(), code) != row.end()) return true;
        return false;
    }
};

INSTANTIATE_TEST_SUITE_P(HttpAndTcp, TradeTrustTest, ::testing::Values(BrokerTransport::Http, BrokerTransport::Tcp),
                         [](const auto& info) { return info.param == BrokerTransport::Http ? "Http" : "Tcp"; });

// The race is staged in steps: the copper's maximum is asked, the gateway holds both answers, the
// product changes, and only then can the answers arrive. The ticket must know them as belonging to
// the former product.
TEST_P(TradeTrustTest, AProductChangeLeavesNothingOfTheFormerProductAndItsLateMaximumIsDropped) {
    BrokerGateway gateway("jsd", transport());
    ASSERT_TRUE(logInAt(gateway));
    useCopperAndRebar();
    TradeOrderWindowController window;
    window.show();
    TradeOrderViewController& ticket = *window.ticket();
    ticket.marketBox()->setCurrentIndex(0);
    ticket.marketChosen(0);
    // The copper's quote and price, and its maximum asked while the desk holds its answers.
    ticket.buyJiaBt()->setText("76510/3");
    ticket.ztBt()->setText("76990");
    // Set after the login, so that only the maximum questions are slowed.
    gateway.setDelay(400ms);
    ticket.priceField()->setText("76520");
    ticket.netRequestMax();
    // In 100 ms both questions reach the gateway, well inside the 400 ms delay. The count of 3 is
    // the login plus the buy and the sell question, and those two are still without an answer.
    pumpFor(100ms);
    ASSERT_EQ(gateway.exchangeCount(), 2u + 1u) << "the login and both maximum questions";

    // Qt does not emit activated for an index set from code, so the test calls the ticket's
    // handler itself.
    ticket.codeBox()->setCurrentIndex(1);
    ticket.productChosen(1);
    EXPECT_EQ(ticket.codeBox()->currentText(), "rb2505");
    EXPECT_EQ(ticket.priceField()->text(), "");
    for (CustomButton* quote : {ticket.buyJiaBt(), ticket.sellJiaBt(), ticket.ztBt(), ticket.dtBt()})
        EXPECT_EQ(quote->text(), "") << "a quote of the former product stands on a button";
    // A caption that ends in its colon means that no number is shown.
    EXPECT_EQ(ticket.zdbuyField()->text(), TradeText::of("maxBuy") + "：");
    EXPECT_EQ(ticket.zdsellField()->text(), TradeText::of("maxSell") + "：");
    // A press on an empty quote button puts nothing in the price field.
    QTest::mouseClick(ticket.buyJiaBt(), Qt::LeftButton);
    EXPECT_EQ(ticket.priceField()->text(), "");

    // The gateway reads its delay when an exchange begins, so the two held answers still take
    // their full 400 ms. settle and the extra pump let them come in; without that wait the next
    // two checks would pass before there was anything to drop.
    gateway.setDelay(0ms);
    ASSERT_TRUE(settle());
    pumpFor(100ms);
    EXPECT_EQ(ticket.zdbuyField()->text(), TradeText::of("maxBuy") + "：") << "the copper's answer came in";
    EXPECT_EQ(ticket.zdsellField()->text(), TradeText::of("maxSell") + "：");

    // The new product's maximum is asked once it has a price.
    ticket.priceField()->setText("3312");
    ticket.netRequestMax();
    // Buy and sell are separate questions with separate answers, so both labels must have changed
    // before the wait ends.
    ASSERT_TRUE(pumpUntil([&] {
        return ticket.zdbuyField()->text() != TradeText::of("maxBuy") + "：" &&
               ticket.zdsellField()->text() != TradeText::of("maxSell") + "：";
    }));
    const std::vector<std::string> params = gateway.params();
    ASSERT_GE(params.size(), 2u);
    EXPECT_NE(params.back().find("|rb2505|"), std::string::npos) << params.back();
}

// The code holds place markers on purpose. If the text were built by chained QString::arg calls, a
// later call would replace the %1 or %2 that came in with the code, and the trader would confirm
// an altered order.
TEST_P(TradeTrustTest, TheConfirmationShowsTheOrderAsItIsWhateverTheCodeHolds) {
    BrokerGateway gateway("jsd", transport());
    ASSERT_TRUE(logInAt(gateway));
    auto odd = std::make_shared<MarketV3>();
    odd->setMarketName("上期所");
    odd->productCodeArray() = {tradedProduct(701, "c%2u%1%10")};
    TradeData::getInstance().setTradeCodeTable({odd});
    TradeOrderViewController ticket;
    ticket.marketBox()->setCurrentIndex(0);
    ticket.marketChosen(0);
    ticket.numBox()->setEditText("7");
    ticket.priceField()->setText("76520");
    // The fixture's presenter returns false for each alert, so the order stops at the question and
    // there is exactly one alert to compare.
    ticket.order(kTradeBuy);  // the question is answered "NO"
    ASSERT_EQ(alerts.size(), 1u);
    ASSERT_TRUE(alerts[0].question);
    const QString expected = TradeText::of("yourOrdersTip") + "c%2u%1%10\n" + TradeText::of("buySellTip") + "：" +
                             TradeText::of("btBuy") + "\n" + TradeText::of("typeTitleOpenOffset") + "：" +
                             ticket.kpBox()->currentText() + "\n" + TradeText::of("price") + "：76520\n" +
                             TradeText::of("vol") + "：7\n\n" + TradeText::of("ordersCheck") + "？";
    EXPECT_EQ(alerts[0].informative, expected);
    // Here the fields themselves are place markers, each put where a later substitution would
    // catch it; they must come out as they went in.
    EXPECT_EQ(TradeOrderViewController::confirmationText("%1", kTradeSell, "%3", "%4", "%5"),
              TradeText::of("yourOrdersTip") + "%1\n" + TradeText::of("buySellTip") + "：" + TradeText::of("btSell") +
                  "\n" + TradeText::of("typeTitleOpenOffset") + "：%3\n" + TradeText::of("price") + "：%4\n" +
                  TradeText::of("vol") + "：%5\n\n" + TradeText::of("ordersCheck") + "？");
}

// Presenting true confirms the question, so the order really goes out and alerts[0] is the
// question, alerts[1] the result. The answer takes 500 ms, inside the 800 ms deadline, which
// leaves time to try closing the window while the order is under way.
TEST_P(TradeTrustTest, AnOrderInFlightKeepsItsWindowUntilItsAnswerIsShown) {
    BrokerGateway gateway("jsd", transport());
    ASSERT_TRUE(logInAt(gateway));
    useCopperAndRebar();
    TradeAlert::setPresenter([this](const TradeAlertContent& content) {
        alerts.push_back(content);
        return true;
    });
    gateway.setDelay(500ms);
    TradeOrderWindowController window;
    window.show();
    TradeOrderViewController& ticket = *window.ticket();
    ticket.marketBox()->setCurrentIndex(0);
    ticket.marketChosen(0);
    ticket.numBox()->setEditText("1");
    ticket.priceField()->setText("76520");
    ticket.order(kTradeBuy);
    // order returns while the exchange still runs; without this check the close attempts below
    // could be made on an idle window and prove nothing.
    ASSERT_TRUE(ticket.isOrderInFlight());
    // Esc, close and reject are tried one after another because a dialog can be left by each of
    // them, and one that is not guarded would take away the place where the answer is shown.
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(window.isVisible()) << "Esc closed the window of an order in flight";
    window.close();
    EXPECT_TRUE(window.isVisible()) << "the close box closed the window of an order in flight";
    window.reject();
    EXPECT_TRUE(window.isVisible());
    ASSERT_TRUE(pumpUntil([&] { return alerts.size() == 2; }));
    EXPECT_TRUE(alerts[1].informative.contains("委托成功")) << alerts[1].informative.toStdString();
    // The refusal to close lasts only as long as the order: once the result has been shown the
    // window goes by itself.
    EXPECT_TRUE(pumpUntil([&] { return !window.isVisible(); })) << "the answered order's window stays";
    // Without an order in flight the close box closes it again.
    TradeOrderWindowController idle;
    idle.show();
    idle.close();
    EXPECT_FALSE(idle.isVisible());
}

TEST_P(TradeTrustTest, ClosingTheOrderWindowRefreshesTheShownTabOnce) {
    BrokerGateway gateway("hs", transport());
    ASSERT_TRUE(logInAt(gateway));
    TradeMainView panel(QRect(0, 0, 1100, 400));
    panel.show();
    TradeFindView& queries = *panel.findView();
    ASSERT_EQ(queries.shownTab(), queries.consignView());
    const std::size_t before = gateway.exchangeCount();
    // trade runs the order window as a modal dialog and does not return until it closes. The timer
    // is armed beforehand and fires inside the dialog's own event loop; a reject written after
    // trade would not be reached.
    QTimer::singleShot(0, [] {
        auto* window = qobject_cast<TradeOrderWindowController*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        window->reject();
    });
    panel.trade();
    ASSERT_TRUE(settle());
    const std::vector<std::string> params = gateway.params();
    // The count is compared exactly: one more than before, so that a second refresh fails the test
    // as a missing one does. The leading 11| marks the open-orders query.
    ASSERT_EQ(params.size(), before + 1) << "the open-orders query went out once";
    EXPECT_EQ(params.back().rfind("11|", 0), 0u) << params.back();

    // On the password tab nothing is asked.
    panel.tabView()->setCurrentIndex(1);
    QTimer::singleShot(0, [] {
        if (auto* window = qobject_cast<TradeOrderWindowController*>(QApplication::activeModalWidget()))
            window->reject();
    });
    panel.trade();
    ASSERT_TRUE(settle());
    EXPECT_EQ(gateway.params().size(), before + 1);
}

TEST_P(TradeTrustTest, TheDealsTabListsTodaysDealsUnderTheBrokersTitles) {
    // Each broker type gets its own gateway, and with it a new desk, so the one order placed in
    // this pass is the only deal that can be listed.
    for (const char* type : {"jsd", "hs", "dd", "zss", "jw"}) {
        SCOPED_TRACE(type);
        BrokerGateway gateway(type, transport());
        ASSERT_TRUE(logInAt(gateway));
        // The desk's copper price is 76520 and the order buys at 76600, above it, so it becomes a
        // deal. A buy at 70000, as in the failure test below, stays an open order and would not
        // show up here.
        ASSERT_NE(placeOrder("cu2503", "76600", kTradeBuy).find("成功"), std::string::npos);  // fills at once
        TradeDealView deals(QRect(0, 0, 900, 300));
        query(deals);
        EXPECT_FALSE(deals.isNotOffered());
        EXPECT_TRUE(listsCode(deals, "cu2503")) << "today's deal is not listed";
        EXPECT_EQ(deals.dataArray().size(), 1u);
        EXPECT_EQ(deals.model()->titles().value(1), "成交日期");
        // The view is not shown in this test, so isVisible would be false whatever its state.
        // isVisibleTo asks whether the table would appear along with its parent.
        EXPECT_TRUE(deals.outlineView()->isVisibleTo(&deals));
        EXPECT_TRUE(deals.statusLine()->isHidden());
        const std::string sent = gateway.params().back();
        EXPECT_EQ(sent.rfind("12|", 0), 0u) << sent;
    }
}

// A back end with no layout but the bank transfers: it offers no deals list.
using NoDealsFactory = ImplTradeClientForBrokerFactory<TradeOperationCodec>;

TEST_P(TradeTrustTest, ABrokerWithoutTodaysTradesSaysSoInsteadOfAnEmptyTable) {
    // The client type picks the factory, so the account below names nodeals while the gateway
    // behind it is an ordinary jsd one. If a query did go out it would be answered and counted,
    // which gives the zero at the end its meaning.
    TradeClientFactoryRegistrar::getInstance().registerFactoryForName("nodeals", std::make_shared<NoDealsFactory>());
    BrokerGateway gateway("jsd", transport());
    auto account = std::make_shared<Vesk3Account>();
    account->set_host("127.0.0.1");
    account->set_port(gateway.port());
    account->set_clientType("nodeals");
    account->set_protocol(transport() == BrokerTransport::Http ? "http" : "tcp");
    auto client = Vesk3Client::newClient();
    client->set_account(account);
    // The session is set by hand with no login exchange, so the gateway's count starts at 0 and
    // stays there unless the tab sends something.
    TradeData::getInstance().setLogin(client, "nodeals", kUser, kPassword);
    TradeData::getInstance().setIsLogin(true);
    TradeDealView deals(QRect(0, 0, 900, 300));
    deals.show();
    query(deals);
    EXPECT_TRUE(deals.isNotOffered());
    EXPECT_FALSE(deals.statusLine()->isHidden());
    EXPECT_EQ(deals.statusLine()->text(), TradeText::of("dealsNotOffered"));
    EXPECT_FALSE(deals.outlineView()->isVisible()) << "an empty table reads as no deals";
    EXPECT_EQ(gateway.exchangeCount(), 0u);
}

// One good answer is followed by four kinds of failure in the same tab. The order matters: a dead
// gateway cannot be brought back, so kill comes last, and each failure is measured against the
// rows of that first answer.
TEST_P(TradeTrustTest, AFailedStalledOrDeadGatewayIsSaidUnderTheRowsItLeft) {
    BrokerGateway gateway("jsd", transport());
    ASSERT_TRUE(logInAt(gateway));
    // The price of 70000 is below the desk's 76520, so the order rests and the open-orders tab has
    // a row to keep.
    ASSERT_NE(placeOrder("cu2503", "70000", kTradeBuy).find("成功"), std::string::npos);  // rests
    TradeConsignView orders(QRect(0, 0, 900, 300));
    orders.show();
    query(orders);
    ASSERT_TRUE(listsCode(orders, "cu2503"));
    EXPECT_TRUE(orders.statusLine()->isHidden());
    // This is a copy, not a reference; a reference to the tab's own table would follow its changes
    // and compare equal to itself.
    const TradeReplyTable shown = orders.dataArray();
    // The line must begin with the reason, so that it is the present failure's and not the last
    // one's, and must end in a time of day, the time of the last good answer.
    const auto expectFailure = [&](const QString& reason) {
        EXPECT_EQ(orders.dataArray(), shown) << "the last rows went";
        EXPECT_FALSE(orders.statusLine()->isHidden());
        const QString line = orders.statusLine()->text();
        EXPECT_TRUE(line.startsWith(TradeText::of("queryFailed") + "：" + reason)) << line.toStdString();
        EXPECT_TRUE(line.contains(TradeText::of("lastGoodAnswerAt") + "：")) << line.toStdString();
        EXPECT_TRUE(line.contains(QRegularExpression("[0-2][0-9]:[0-5][0-9]:[0-5][0-9]$"))) << line.toStdString();
        EXPECT_LT(orders.outlineView()->height(), orders.height()) << "the line hides the table's foot";
    };

    // From here on the gateway gives this fixed text to each exchange and the desk is not asked.
    // The tab character inside it comes back as a space in the expected line, which keeps the
    // status on one line.
    gateway.answerWith("查询失败:系统繁忙\t请稍后");  // the broker refuses
    query(orders);
    expectFailure("查询失败:系统繁忙 请稍后");

    gateway.answerWith("");  // an answer with nothing in it is no answer
    query(orders);
    expectFailure(TradeText::ofFailure(TradeTransportFailure::Cut));

    gateway.answerWith("");
    // The query ends after the 800 ms deadline set in SetUp, well before the fixture's own wait
    // gives up.
    gateway.stall();  // no answer: the exchange runs into its deadline
    query(orders);
    expectFailure(TradeText::ofFailure(TradeTransportFailure::TimedOut));

    // The servers stop listening, so a new connection is refused at once. That is reported as
    // unreachable and not as timed out.
    gateway.kill();  // gone mid-session
    query(orders);
    expectFailure(TradeText::ofFailure(TradeTransportFailure::Unreachable));
}

// The login goes through the dialog itself and not through logInAt, because the text the dialog
// shows is what is tested.
TEST_P(TradeTrustTest, ARefusedLoginShowsTheBrokersOwnReasonAsPlainText) {
    BrokerGateway gateway("hs", transport());
    TradeSite site = gateway.site("模拟");
    useSites({site});
    TradeLoginWindowController dialog;
    dialog.nameField()->setText(QString::fromLatin1(kUser));
    dialog.passField()->setText("<b>wrong</b>");
    dialog.pressLogin();
    ASSERT_TRUE(pumpUntil([&] { return dialog.phase() == TradeLoginWindowController::Phase::Idle; }));
    EXPECT_EQ(dialog.textField()->text(), TradeText::of("loginFailedTip"));
    EXPECT_EQ(dialog.reasonField()->text(), "登录失败:密码错误");
    // With Qt's automatic format a reason containing tags would be rendered as rich text, so a
    // broker's message could change how the dialog looks.
    EXPECT_EQ(dialog.reasonField()->textFormat(), Qt::PlainText);
    // A new try clears the former reason while it runs.
    dialog.passField()->setText(QString::fromLatin1(kPassword));
    dialog.pressLogin();
    // Checked before the event loop runs again, so the reason must be cleared by pressLogin itself
    // and not by the new answer.
    EXPECT_EQ(dialog.reasonField()->text(), "");
    ASSERT_TRUE(pumpUntil([] { return TradeData::getInstance().isLogin(); }));
}

TEST_P(TradeTrustTest, ABrokerWithoutACodeListOffersTheCataloguesFuturesAndTakesTheOrder) {
    loadCatalogue();
    for (const char* type : {"jw", "xh", "xhzc"}) {
        SCOPED_TRACE(type);
        BrokerGateway gateway(type, transport());
        ASSERT_TRUE(logInAt(gateway));
        ASSERT_TRUE(TradeData::getInstance().tradeCodeTable().empty()) << "the code query is not offered";
        // The presenter confirms, so each pass yields the question and then the result. The list
        // is cleared first, since the count of 2 and the index 1 below refer to this pass alone.
        TradeAlert::setPresenter([this](const TradeAlertContent& content) {
            alerts.push_back(content);
            return true;
        });
        alerts.clear();
        TradeOrderWindowController window;
        window.show();
        TradeOrderViewController& ticket = *window.ticket();
        ASSERT_GT(ticket.marketBox()->count(), 0) << "no market to choose";
        // Each market is walked through because one with no futures, or one offering another kind
        // of product, would leave the trader with an order the broker cannot take.
        for (int m = 0; m < ticket.marketBox()->count(); ++m) {
            ticket.marketChosen(m);
            ASSERT_NE(ticket.currentProduct(), nullptr);
            EXPECT_EQ(ticket.currentProduct()->productCodeType(), ProductCodeV3::kFutures);
        }
        // The search sets the product, whichever market the loop above ended on.
        ticket.searchFromCodetable("cu2503");
        ASSERT_NE(ticket.currentProduct(), nullptr) << "the catalogue has no cu2503";
        ticket.numBox()->setEditText("1");
        ticket.priceField()->setText("76600");
        ticket.order(kTradeBuy);
        ASSERT_TRUE(pumpUntil([&] { return alerts.size() == 2; }));
        EXPECT_TRUE(alerts[1].informative.contains("委托成功")) << alerts[1].informative.toStdString();
    }
}

TEST_P(TradeTrustTest, APositionOfAnUnknownSideClosesNothingAndSaysWhy) {
    BrokerGateway gateway("jsd", transport());
    ASSERT_TRUE(logInAt(gateway));
    const std::size_t before = gateway.exchangeCount();
    // The fourth cell should name the side of the position but says 投机, which is neither buy nor
    // sell. Guessing a side could double the position instead of closing it, so run returns false
    // and quotes the cell in its message.
    const TradeReplyRow row = {kUser, "上期所", "cu2503", "投机", "2", "76520", "0", "2", "76520"};
    EXPECT_FALSE(TradeClosePosition::run(nullptr, row));
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].informative, TradeText::of("closeSideUnknown") + "投机");
    // No order window was opened, and the flag checked next was not left set, which would outlast
    // the refused close.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(TradeData::getInstance().isTradePing());
    ASSERT_TRUE(settle());
    EXPECT_EQ(gateway.exchangeCount(), before);
}

// The memory held and the rows shown are tested together: the reply is about 2 MB, but what the
// tab keeps must depend on the row cap and not on the length of the reply.
TEST_P(TradeTrustTest, AReplyOfAMillionRowsShowsTheNewestOnesAndSaysHowManyOlderItLeft) {
    BrokerGateway gateway("hs", transport());
    ASSERT_TRUE(logInAt(gateway));
    constexpr std::size_t kRows = 1'000'000;
    // Two bytes a row but for the last ten, so that the reply passes the TCP line's cap too.
    std::string reply = "查询成功;|合约;数量|";
    reply.reserve(reply.size() + kRows * 3);
    // The last ten rows are numbered downwards: i = 999990 gives r9 and i = 999999 gives r0. The
    // test is written i + 10 >= kRows, with no subtraction, so it cannot wrap in unsigned
    // arithmetic.
    for (std::size_t i = 0; i < kRows; ++i) reply += i + 10 >= kRows ? "r" + std::to_string(kRows - 1 - i) + "|" : std::string("z|");
    gateway.answerWith(std::move(reply));
    TradeConsignView orders(QRect(0, 0, 900, 300));
    orders.show();
    // Showing the window allocates too; letting that finish first keeps it out of the difference.
    pumpFor(50ms);
    const std::size_t before = heapInUse();
    query(orders);
    ASSERT_TRUE(settle());
    // What the shown answer holds, the transport's buffers gone: the tab's rows, its model and
    // the view's rows.
    const std::size_t held = heapInUse() - std::min(before, heapInUse());
    std::printf("the tab showing a 1,000,000-row answer holds %zu bytes more than before it\n", held);
    if (kHeapIsMeasurable) {
        // The limit is 8 MiB, which for 20000 kept rows is about 419 bytes a row across the tab,
        // the model and the view.
        EXPECT_LT(held, 8u << 20);
    }
    ASSERT_EQ(orders.dataArray().size(), TradeReplyTableReader::kMaxRows);
    EXPECT_EQ(orders.model()->rowCount(), static_cast<int>(TradeReplyTableReader::kMaxRows));
    EXPECT_FALSE(orders.statusLine()->isHidden());
    // With a cap of 20000 the line says that 980000 older rows were left out, so the two numbers
    // add up to the whole reply.
    EXPECT_EQ(orders.statusLine()->text(), TradeText::of("rowsShown") + "20000　" + TradeText::of("olderRowsLeftOut") +
                                               QString::number(kRows - TradeReplyTableReader::kMaxRows));
    // The reply's last rows (the newest), shown last row first: the top row is the latest.
    const TradeReplyTable& rows = orders.dataArray();
    EXPECT_EQ(rows.front().front(), "r0");
    EXPECT_EQ(rows[1].front(), "r1");
    EXPECT_EQ(rows[9].front(), "r9");
    EXPECT_EQ(rows[10].front(), "z");
    EXPECT_EQ(rows.back().front(), "z");
}

TEST_F(TradeUiFixture, TheServerEditorKeepsTheReturnPortAndOlderListsStillLoad) {
    useSites({TradeSite(std::string("甲"), std::string("127.0.0.1"), std::string("3698"), std::string("hs"),
                        std::string("tcp"))});
    TradeServerStore::storeIfChanged(true);
    {
        // Each editor has its own block, so the second one is built afresh from the list that the
        // first one stored.
        TradeEditServerWindowController editor(0, false);
        EXPECT_EQ(editor.hbPortTextField()->text(), "2002") << "a list without the port shows the default";
        // 70000 is above 65535, the highest port number, so the editor reports it and leaves the
        // list unchanged.
        editor.hbPortTextField()->setText("70000");
        editor.pressOk();
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].informative, TradeText::of("retPortInvalid"));
        EXPECT_FALSE(editor.changedList());
        // The blanks around the number are dropped before it is stored, as the comparison with
        // 2102 shows.
        editor.hbPortTextField()->setText(" 2102 ");
        editor.pressOk();
        ASSERT_TRUE(editor.changedList());
    }
    ASSERT_EQ(TradeServerStore::sites().size(), 1u);
    EXPECT_EQ(TradeServerStore::sites()[0]->returnPort(), std::optional<std::string>("2102"));
    // The key must be in the defaults file itself; the list in memory would look right even if
    // nothing had been written.
    EXPECT_NE(defaultsText().find("kReturnPortKey"), std::string::npos);
    // After the reload the list is read back through TradeData, so this checks the stored form as
    // well as the list in memory.
    TradeData::getInstance().reloadDictionary();
    const auto stored = TradeData::getInstance().exportWithObjectForKey(TradeData::kUserServer);
    ASSERT_TRUE(stored && std::holds_alternative<std::vector<TradeSite>>(*stored));
    EXPECT_EQ(std::get<std::vector<TradeSite>>(*stored).at(0).returnPort(), std::optional<std::string>("2102"));
    {
        TradeEditServerWindowController editor(0, false);
        EXPECT_EQ(editor.hbPortTextField()->text(), "2102");
        editor.hbPortTextField()->setText("");  // empty: the default again
        editor.pressOk();
    }
    // An emptied field is stored as no port at all, not as the text 2002, so the site goes on
    // following the default.
    EXPECT_EQ(TradeServerStore::sites()[0]->returnPort(), std::nullopt);
    // A site stored before the key existed decodes, with no port of its own.
    const auto older = TradeSite::decode(nlohmann::json{{"kNameKey", "乙"}, {"kIPKey", "10.0.0.1"}, {"kPortKey", "80"}});
    ASSERT_TRUE(older);
    EXPECT_EQ(older->returnPort(), std::nullopt);
    // The port is the number 5 where a text is expected. Only that field is given up; the rest of
    // the site still decodes.
    const auto damaged = TradeSite::decode(nlohmann::json{{"kNameKey", "丙"}, {"kReturnPortKey", 5}});
    ASSERT_TRUE(damaged) << "a damaged port loses the site";
    EXPECT_EQ(damaged->returnPort(), std::nullopt);
}

TEST_P(TradeTrustTest, ThePushConnectsToTheReturnPortTheServerNames) {
    // The push client is one object for the whole process, so an address set by an earlier test is
    // cleared first. Otherwise it could connect there and not to the port that the site names.
    ImplTradeClientWithReturn::newClient().setServer(std::nullopt);
    FakeTradeReturnServer returns;
    ASSERT_TRUE(returns.start());
    BrokerGateway gateway("hs", transport());
    TradeSite site = gateway.site("模拟");
    site.setReturnPort(std::to_string(returns.port()));
    useSites({site});
    TradeMainView panel(QRect(0, 0, 1100, 400));
    QSignalSpy records(panel.tradeReturns(), &TradeReturnSubscription::recordArrived);
    // tradeLogin blocks in the modal dialog, so the fields are filled by a timer that fires inside
    // it. The login goes through the panel because the push connection is to start from there.
    QTimer::singleShot(0, [&panel] {
        TradeLoginWindowController* dialog = panel.loginWindow();
        ASSERT_NE(dialog, nullptr);
        dialog->nameField()->setText(QString::fromLatin1(kUser));
        dialog->passField()->setText(QString::fromLatin1(kPassword));
        dialog->pressLogin();
    });
    panel.tradeLogin();
    ASSERT_TRUE(TradeData::getInstance().isLogin());
    ASSERT_TRUE(returns.waitForOpenConnections(1)) << "the push went elsewhere";
    // The record ends in a newline, which marks its end on the stream.
    returns.pushRecord(std::string("c|1|") + kUser + "|cu2503|1|1|1|76520|1|76520|20261212 10:00:00\n");
    EXPECT_TRUE(pumpUntil([&] { return records.count() == 1; }));
    // The subscription stops before its server does, so it does not see a lost connection at the
    // end of the test.
    panel.tradeReturns()->stop();
    returns.stop();
}

TEST_F(TradeUiFixture, TheTablesTakeAFreeHandStrokeOnlyWhenAllowed) {
    TradeReplyModel model;
    model.setTitles({"a", "b"});
    model.setRows(std::make_shared<const TradeReplyTable>(TradeReplyTable{{"1", "2"}, {"3", "4"}, {"5", "6"}}));
    model.setReloaded(true);
    TradeOutLineView table;
    table.setModel(&model);
    table.resize(300, 200);
    table.show();
    QWidget* surface = table.viewport();
    // The events go to the viewport, the widget that receives mouse input in an item view. A move
    // carries no button of its own, only the buttons held down, as Qt defines it.
    const auto send = [surface](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, surface->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          buttons, Qt::NoModifier);
        QApplication::sendEvent(surface, &event);
    };
    const QPoint start = table.visualRect(model.index(0, 0)).center();
    const auto stroke = [&] {
        send(QEvent::MouseButtonPress, start, Qt::LeftButton);
        // Eight moves of (20, 6) each end at start + (160, 48). The press point is kept apart in
        // startPoint, so the list holds 8 points and not 9.
        for (int x = 1; x <= 8; ++x) send(QEvent::MouseMove, start + QPoint(x * 20, x * 6), Qt::LeftButton);
        send(QEvent::MouseButtonRelease, start + QPoint(160, 48), Qt::NoButton);
    };
    // grab paints the widget at once, so this counts what is really drawn and also forces a
    // redraw.
    const auto redPixels = [&] {
        const QImage shot = surface->grab().toImage();
        int count = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                if (c.red() > 200 && c.green() < 60 && c.blue() < 60) ++count;
            }
        return count;
    };

    // Off (as the query tabs leave it): a press selects its row and draws nothing.
    EXPECT_FALSE(table.acceptUserDrawing());
    stroke();
    EXPECT_NE(table.selectedRow(), -1) << "the table did not take the mouse";
    EXPECT_TRUE(table.linePointArray().empty());
    EXPECT_EQ(redPixels(), 0);

    // The first stroke left a row selected; without clearing it the later check for -1 could not
    // tell whether the second stroke reached the table.
    table.clearSelection();
    table.setAcceptUserDrawing(true);
    stroke();
    EXPECT_EQ(table.startPoint(), start);
    ASSERT_EQ(table.linePointArray().size(), 8u);
    EXPECT_EQ(table.linePointArray().back(), start + QPoint(160, 48));
    EXPECT_EQ(table.selectedRow(), -1) << "the stroke's mouse went to the table";
    // The stroke is 160 pixels across, so the limit asks for more than one red pixel per column on
    // average.
    EXPECT_GT(redPixels(), 160) << "no red stroke over the rows";

    // Turned off again: the next redraw forgets the stroke.
    table.setAcceptUserDrawing(false);
    // redPixels must come before the next check, since the redraw it causes is what empties the
    // list of points.
    EXPECT_EQ(redPixels(), 0);
    EXPECT_TRUE(table.linePointArray().empty());
}

}  // namespace
}  // namespace nuvela::test
