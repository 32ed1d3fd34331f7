// The query tabs of the trade panel and the arbitrage tables, as real widgets against the
// stateful broker desk behind the fake gateways, through the real trade transports: orders
// placed at the desk show in open orders and are cancelled from there with the cells each
// broker reads, positions are titled by the broker's own title row, funds fill their grid,
// history asks for the exchange's dates and holds under each title what it says at every
// broker type's desk, spinners stop whatever becomes of their exchange,
// and a new login leaves nothing of the former session.
#include "TradeUiFixture.h"

#include "quote/Vesk3Account.h"
#include "quote/Vesk3Client.h"
#include "shell/kit/APSpinner.h"
#include "trade/TCancelOrder.h"
#include "trade/TUserOrder.h"
#include "trade/TUserTradeLogin.h"
#include "trade/TradeBrokerType.h"
#include "trade/TradeData.h"
#include "trade/TradeFlags.h"
#include "foundation/catalogue/ProductCodeV3.h"
#include "tradeui/TradeConsignView.h"
#include "tradeui/TradeDealView.h"
#include "tradeui/TradeFindView.h"
#include "tradeui/TradeHistoryView.h"
#include "tradeui/TradeHoldView.h"
#include "tradeui/TradeOrderViewController.h"
#include "tradeui/TradeOrderWindowController.h"
#include "tradeui/TradeMoneyView.h"
#include "tradeui/TradeNotifications.h"
#include "tradeui/TradeOutLineView.h"
#include "tradeui/TradeReplyModel.h"
#include "tradeui/TradeRequestTracker.h"
#include "tradeui/TradeTaoTables.h"
#include "tradeui/TradeTaoView.h"
#include "tradeui/TradeText.h"

#include <QHeaderView>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QTabBar>
#include <QTimer>

#include <array>
#include <cstdlib>
#include <ctime>
#include <regex>

namespace nuvela::test {
namespace {

using namespace std::chrono_literals;

// Runs the trade panel's tabs against a desk that keeps orders and positions, and checks both what
// a tab shows and the exact parameters the desk received. A test builds a gateway, calls logIn,
// may place orders, then creates a tab and drives it with query, a menu item or cdClick. logIn has
// to precede placeOrder, which sends through the client held by the TradeData singleton. Gateway
// overrides such as answerWith, setDelay and stall come after the steps that need the desk's real
// answers. Replies arrive while events are pumped, so state expected during an exchange is checked
// before the next wait.
class TradeQueryTabsTest : public TradeUiFixture {
protected:
    // The clients are shut down and released before the base fixture tears down. There can be
    // several, since a test such as the loop over unreadable cancel answers logs in once for each
    // case.
    void TearDown() override {
        for (const auto& client : mClients) client->shutdown();
        mClients.clear();
        TradeUiFixture::TearDown();
    }

    // A session at the gateway's desk: the trade state holds it and the desk has logged it in.
    std::shared_ptr<Vesk3Client> logIn(const BrokerGateway& gateway, const std::string& type,
                                       BrokerTransport transport = BrokerTransport::Http) {
        // The protocol comes from the transport argument and not from the gateway, so a gateway
        // built with BrokerTransport::Tcp needs the same value passed here; the default is HTTP.
        auto account = std::make_shared<Vesk3Account>();
        account->set_host("127.0.0.1");
        account->set_port(gateway.port());
        account->set_clientType(type);
        account->set_protocol(transport == BrokerTransport::Http ? "http" : "tcp");
        account->set_user(kUser);
        account->set_password(kPassword);
        auto client = Vesk3Client::newClient();
        client->set_account(account);
        // The client is recorded before the login is sent, so TearDown reaches it even when the
        // login is refused or unanswered.
        mClients.push_back(client);
        TradeData::getInstance().setLogin(client, type, kUser, kPassword);
        auto login = std::make_shared<TUserTradeLogin>();
        login->setReqUser(std::string(kUser));
        login->setReqPassWord(std::string(kPassword));
        // Stays empty until the answer comes, which lets the wait tell "not answered yet" from
        // "answered with a refusal".
        std::optional<bool> succeeded;
        mTracker.send<TUserTradeLogin>(client, login,
                                       [&](TUserTradeLogin& answered, Vesk3Context&) { succeeded = answered.respIsSuccess(); });
        // EXPECT and not ASSERT, because gtest's fatal assertions need a function returning void.
        // After a timeout the code runs on, and value_or(false) reports the missing answer as a
        // failed login.
        EXPECT_TRUE(pumpUntil([&] { return succeeded.has_value(); }));
        EXPECT_TRUE(succeeded.value_or(false)) << type;
        // Set after the wait. TradeFindView asks for a newly selected tab depending on this flag,
        // so a test of the logged-out behaviour must act before calling logIn.
        TradeData::getInstance().setIsLogin(true);
        return client;
    }

    // An order at the desk, as the order ticket sends it; the desk's reply.
    std::string placeOrder(const std::string& code, const std::string& lots, const std::string& price, TradeBSFlag bs,
                           TradeKPFlag kp) {
        // The price against the market decides the order's fate. With cu2503 at 76520, a buy at
        // 70000 rests and stays cancellable, while a buy at 80000 fills at once and leaves a
        // position.
        auto order = std::make_shared<TUserOrder>();
        order->setReqUser(std::string(kUser));
        order->setReqPassword(std::string(kPassword));
        order->setReqCode(code);
        order->setReqAmount(lots);
        order->setReqPrice(price);
        order->setReqBS(bs);
        order->setReqKP(kp);
        std::optional<std::string> reply;
        // A reply without text is stored as an empty string, so the wait still ends and the check
        // for the success word fails with a message.
        mTracker.send<TUserOrder>(TradeData::getInstance().client(), order, [&](TUserOrder& answered, Vesk3Context&) {
            reply = answered.respContext().value_or("");
        });
        EXPECT_TRUE(pumpUntil([&] { return reply.has_value(); }));
        EXPECT_NE(reply.value_or("").find("成功"), std::string::npos) << reply.value_or("");
        return reply.value_or("");
    }

    // Sends the tab's query and waits for its answer.
    static void query(TradeQueryTab& tab) {
        // The busy check right after the request matters: a tab that sent nothing would be idle
        // already, and the wait below would pass without any answer having come.
        tab.netRequest();
        EXPECT_TRUE(tab.isBusy());
        EXPECT_TRUE(pumpUntil([&] { return !tab.isBusy(); }));
    }

    // The right-click menu over the row, as the table builds it.
    static std::unique_ptr<QMenu> menuOver(TradeTableTab& tab, int row) {
        // The menu is built for the centre of the row's first cell, in viewport coordinates. It is
        // returned without being opened and belongs to the caller, so a test can hold it across a
        // refresh and trigger its items later.
        TradeOutLineView* table = tab.outlineView();
        const QRect cell = table->visualRect(tab.model()->index(row, 0));
        EXPECT_TRUE(cell.isValid()) << "row " << row;
        return table->menuForEvent(cell.center());
    }

    // Matches the whole text of an item. When there is none it records a failure and returns
    // nullptr, so a caller that may go on without the item has to check the pointer first.
    static QAction* item(QMenu& menu, const QString& title) {
        for (QAction* action : menu.actions())
            if (action->text() == title) return action;
        ADD_FAILURE() << "no item " << title.toStdString();
        return nullptr;
    }

    // Matches at position 0 only, and the head carries its closing bar: "2|" finds the cancels but
    // not a history query beginning "120|", although "2" occurs in it.
    static std::vector<std::string> paramsStartingWith(const BrokerGateway& gateway, const std::string& head) {
        std::vector<std::string> found;
        for (const std::string& param : gateway.params())
            if (param.rfind(head, 0) == 0) found.push_back(param);
        return found;
    }

    // Reads through the model, so it gives the text the table displays and not the raw cell of
    // dataArray(). A cell without a value reads as an empty string.
    static QString cell(const TradeTableTab& tab, int row, int column) {
        return tab.model()->data(tab.model()->index(row, column)).toString();
    }

    // The labels come in the order they were added to the box, which lets tests compare the whole
    // list with the reply's order of titles.
    static QStringList texts(const TradeMoneyView& funds) {
        QStringList found;
        for (const QLabel* label : funds.box()->findChildren<QLabel*>()) found << label->text();
        return found;
    }

    // Carries the logins and orders the tests send themselves; the tabs' queries and cancels are
    // started by the tabs.
    TradeRequestTracker mTracker;
    // Keeps the clients alive until TearDown, also after a later logIn has put another one into
    // TradeData.
    std::vector<std::shared_ptr<Vesk3Client>> mClients;
};

// ---- open orders and the cancel ----------------------------------------------------------

struct CancelCase {
    // Serves as the gateway's type, the client's type and the suffix of the test's name, so it may
    // hold only characters gtest accepts in a name.
    const char* type;
    const char* expectedParam;  // the cancel of order 1: 2 lots of cu2503 bought to open at 70000
};

// Adds the parameter to the shared fixture by a second base, because TradeQueryTabsTest itself is
// not parameterised and also serves the plain TEST_F tests.
class CancelFromTheTab : public TradeQueryTabsTest, public ::testing::WithParamInterface<CancelCase> {};

// Follows one order from the desk to the row, the menu, the cancel and the alert, then compares
// the parameter as the desk received it. A wrong or misplaced cell therefore shows up even if the
// desk would have accepted the cancel.
TEST_P(CancelFromTheTab, AnOrderPlacedAtTheDeskIsCancelledFromTheOpenOrdersTab) {
    const CancelCase& c = GetParam();
    BrokerGateway gateway(c.type, BrokerTransport::Http);
    logIn(gateway, c.type);
    placeOrder("cu2503", "2", "70000", kTradeBuy, kTradeOpen);  // below the market: it rests

    TradeFindView container(QRect(0, 0, 1100, 400));
    container.show();
    TradeConsignView& orders = *container.consignView();
    query(orders);
    ASSERT_EQ(orders.dataArray().size(), 1u);
    EXPECT_EQ(orders.dataArray()[0].size(), 17u) << "every cell of the reply, the empty one after the last ';' too";
    EXPECT_EQ(cell(orders, 0, 0), QStringLiteral("已报入"));
    EXPECT_EQ(cell(orders, 0, 1), QStringLiteral("1"));
    EXPECT_EQ(cell(orders, 0, 3), QStringLiteral("cu2503"));
    EXPECT_EQ(cell(orders, 0, 4), QStringLiteral("开仓"));
    EXPECT_EQ(cell(orders, 0, 5), QStringLiteral("买入"));

    std::unique_ptr<QMenu> menu = menuOver(orders, 0);
    QAction* cancel = item(*menu, QStringLiteral("撤单"));
    ASSERT_NE(cancel, nullptr);
    ASSERT_TRUE(cancel->isEnabled());
    cancel->trigger();
    // Checked before any event is pumped: the cancel has been sent but its answer cannot have been
    // handled, so the tab must already be marked as cancelling with its spinner running.
    EXPECT_TRUE(orders.isCancelling());
    EXPECT_TRUE(orders.progress()->isAnimating());
    ASSERT_TRUE(pumpUntil([&] { return !alerts.empty(); }));
    EXPECT_FALSE(orders.progress()->isAnimating());
    EXPECT_FALSE(orders.isCancelling());
    EXPECT_EQ(alerts[0].message, QStringLiteral("提示"));
    EXPECT_EQ(alerts[0].informative, QStringLiteral("撤单成功"));
    const auto cancels = paramsStartingWith(gateway, "2|");
    ASSERT_EQ(cancels.size(), 1u);
    EXPECT_EQ(cancels[0], c.expectedParam);

    // The tab does not ask again by itself; a refresh shows the order withdrawn.
    EXPECT_EQ(cell(orders, 0, 0), QStringLiteral("已报入"));
    std::unique_ptr<QMenu> again = menuOver(orders, 0);
    item(*again, QStringLiteral("刷新"))->trigger();
    ASSERT_TRUE(pumpUntil([&] { return !orders.isBusy(); }));
    EXPECT_EQ(cell(orders, 0, 0), QStringLiteral("用户撤销"));
}

// The types differ in what names an order. jsd and sq send the order's full cells, but in
// different sequences, and sq ends without a bar; hs, xh and zss send user, password and order
// number; jw leaves the password out.
INSTANTIATE_TEST_SUITE_P(
    EveryBrokerType, CancelFromTheTab,
    ::testing::Values(
        CancelCase{"jsd", "2|TRADER7731|Pw-s3cret-42|上期所|cu2503|2|70000|1||1|1|2|S1|0001|"},
        CancelCase{"sq", "2|TRADER7731|Pw-s3cret-42|上期所|cu2503|1|1|2||70000|1|2|S1|0001"},
        CancelCase{"hs", "2|TRADER7731|Pw-s3cret-42|1|"}, CancelCase{"xh", "2|TRADER7731|Pw-s3cret-42|1|"},
        CancelCase{"jw", "2|TRADER7731|1|"}, CancelCase{"zss", "2|TRADER7731|Pw-s3cret-42|1|"}),
    [](const ::testing::TestParamInfo<CancelCase>& info) { return std::string(info.param.type); });

// A cancel the broker answers with nothing, or with bytes nobody can read, is never shown
// as an empty alert: an empty answer is a cut connection, an unreadable one says so.
TEST_F(TradeQueryTabsTest, ACancelAnsweredWithNothingReadableSaysWhyInsteadOfAnEmptyAlert) {
    // The TCP bytes bring their own line end, so "\r\n" is a line with nothing on it, while the
    // empty string stands for an HTTP answer without a body.
    struct Case {
        const char* what;
        BrokerTransport transport;
        std::string bytes;
        QString shown;
    };
    const QString unreadable = TradeText::of("brokerAnswerUnreadable");
    const std::vector<Case> cases = {
        {"http empty body", BrokerTransport::Http, "", QStringLiteral("network error")},
        {"http undecodable body", BrokerTransport::Http, "\xFF\xFE\xFD", unreadable},
        {"tcp empty line", BrokerTransport::Tcp, "\r\n", QStringLiteral("network error")},
        {"tcp undecodable line", BrokerTransport::Tcp, "\x81\x30\xFF\n", unreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The alerts of the previous case would otherwise satisfy the wait below at once, and its
        // text would be compared with this case's.
        alerts.clear();
        // A new gateway for each case starts with an empty desk, which the check for exactly one
        // order row relies on.
        BrokerGateway gateway("hs", c.transport);
        logIn(gateway, "hs", c.transport);
        placeOrder("cu2503", "2", "70000", kTradeBuy, kTradeOpen);  // rests
        TradeConsignView orders(QRect(0, 0, 1100, 300));
        orders.show();
        query(orders);
        ASSERT_EQ(orders.dataArray().size(), 1u);
        // Replaced only now, because the login, the order and the query before it need the desk's
        // real answers. From here the cancel is the one exchange that gets these bytes.
        gateway.answerRawBytes(c.bytes);
        std::unique_ptr<QMenu> menu = menuOver(orders, 0);
        item(*menu, QStringLiteral("撤单"))->trigger();
        ASSERT_TRUE(pumpUntil([&] { return !alerts.empty(); }));
        EXPECT_EQ(alerts[0].informative, c.shown);
        EXPECT_FALSE(orders.isCancelling());
    }
}

TEST_F(TradeQueryTabsTest, ARightClickSelectsTheRowUnderThePointerAndItsMenuActsOnIt) {
    BrokerGateway gateway("hs", BrokerTransport::Http);
    logIn(gateway, "hs");
    placeOrder("cu2503", "2", "70000", kTradeBuy, kTradeOpen);
    placeOrder("rb2505", "1", "3000", kTradeBuy, kTradeOpen);
    TradeConsignView orders(QRect(0, 0, 1100, 300));
    orders.show();
    query(orders);
    ASSERT_EQ(orders.dataArray().size(), 2u);
    TradeOutLineView* table = orders.outlineView();

    // Below the last row with nothing selected: every item disabled, the selection unchanged.
    const QPoint below(40, table->visualRect(orders.model()->index(1, 0)).bottom() + 30);
    // Asks the table for its menu directly, so nothing pops up and no nested event loop runs. The
    // point lies 30 pixels under the last row, where there is no row to select.
    std::unique_ptr<QMenu> empty = table->menuForEvent(below);
    EXPECT_EQ(table->selectedRow(), -1);
    for (QAction* action : empty->actions()) EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();

    // A real right click over row 1 (order 1, the reply's first): the menu that opens
    // cancels that order.
    QStringList offered;
    // Queued before the click is sent, because the open menu holds up sendEvent until it closes.
    // This code runs inside the menu's event loop and closes it, which lets the test go on. If no
    // menu opens, the list stays empty and the comparison below fails.
    QTimer::singleShot(100, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        for (QAction* action : menu->actions()) {
            offered << action->text();
            if (action->text() == QStringLiteral("撤单") && action->isEnabled()) action->trigger();
        }
        menu->close();
    });
    const QPoint over = table->visualRect(orders.model()->index(1, 2)).center();
    // The event carries the point twice: in viewport coordinates to find the row, and in global
    // ones for placing the menu. Column 2 is used here to show that the row is found from a cell
    // other than the first.
    QContextMenuEvent click(QContextMenuEvent::Mouse, over, table->viewport()->mapToGlobal(over));
    QApplication::sendEvent(table->viewport(), &click);
    EXPECT_EQ(table->selectedRow(), 1);
    EXPECT_EQ(offered, (QStringList{QStringLiteral("撤单"), QStringLiteral("刷新")}));
    ASSERT_TRUE(pumpUntil([&] { return !alerts.empty(); }));
    const auto cancels = paramsStartingWith(gateway, "2|");
    ASSERT_EQ(cancels.size(), 1u);
    // The last 1 is the order's number, which happens to equal the row's index. The latest order
    // comes first, so row 0 is order 2 for rb2505 and row 1 is order 1 for cu2503.
    EXPECT_EQ(cancels[0], "2|TRADER7731|Pw-s3cret-42|1|");

    // With a row selected, a click below the rows keeps it and offers the enabled menu.
    std::unique_ptr<QMenu> kept = table->menuForEvent(below);
    EXPECT_EQ(table->selectedRow(), 1);
    EXPECT_TRUE(item(*kept, QStringLiteral("撤单"))->isEnabled());
}

// Open and close-today orders differ in one word of the row and one code of the cancel. The test
// checks that the word shown in the table becomes the matching code on its way back to the desk.
TEST_F(TradeQueryTabsTest, ACloseTodayOrderIsCancelledAsCloseToday) {
    BrokerGateway gateway("jsd", BrokerTransport::Http);
    logIn(gateway, "jsd");
    placeOrder("cu2503", "3", "80000", kTradeBuy, kTradeOpen);     // fills at once: a position of today
    placeOrder("cu2503", "1", "90000", kTradeSell, kTradeCloseToday);  // above the market: it rests
    TradeConsignView orders(QRect(0, 0, 1100, 300));
    orders.show();
    query(orders);
    // The filled buy is listed beside the resting sell, so the reply has two rows although one
    // order is still waiting.
    ASSERT_EQ(orders.dataArray().size(), 2u);
    EXPECT_EQ(cell(orders, 0, 4), QStringLiteral("平今仓")) << "the latest order first";
    EXPECT_EQ(cell(orders, 0, 5), QStringLiteral("卖出"));
    // Goes past the menu and hands over the row's cells, not its index: the tab builds the cancel
    // from the cells it is given.
    orders.cdClick(TradeConsignView::kCancelTag, orders.dataArray()[0]);
    ASSERT_TRUE(pumpUntil([&] { return !alerts.empty(); }));
    EXPECT_EQ(alerts[0].informative, QStringLiteral("撤单成功"));
    const auto cancels = paramsStartingWith(gateway, "2|");
    ASSERT_EQ(cancels.size(), 1u);
    // Compare the cancel of the buy to open in the list of cancel cases: the cells on either side
    // of the blank one read 1 and 1 there, and 2 and 4 here for a sell to close today.
    EXPECT_EQ(cancels[0], "2|TRADER7731|Pw-s3cret-42|上期所|cu2503|1|90000|2||4|2|1|S2|0001|");
}

TEST_F(TradeQueryTabsTest, ARowTooShortForTheBrokersCancelCannotBeCancelled) {
    BrokerGateway gateway("jsd", BrokerTransport::Http);
    logIn(gateway, "jsd");
    // Fifteen cells: the seat code the cancel needs is missing.
    gateway.answerWith("查询成功;|状态;委托号;资金账号;合约;开平;买卖;委托价;委托量;成交量;撤单量;委托时间;交易所;委托中心号;席位号;系统号|"
                       "a;1;TRADER7731;cu2503;1;1;70000;2;0;0;09:30:00;上期所;1;01;S1|");
    TradeConsignView orders(QRect(0, 0, 1100, 300));
    orders.show();
    query(orders);
    ASSERT_EQ(orders.dataArray().size(), 1u);
    // These are cells 0 to 14. For jsd the seat number is read from cell 15, so a row needs at
    // least sixteen cells before it can be cancelled.
    ASSERT_EQ(orders.dataArray()[0].size(), 15u);
    std::unique_ptr<QMenu> menu = menuOver(orders, 0);
    EXPECT_FALSE(item(*menu, QStringLiteral("撤单"))->isEnabled());
    EXPECT_TRUE(item(*menu, QStringLiteral("刷新"))->isEnabled());
    // The disabled item is not the only barrier: cdClick is called directly and must refuse by
    // itself. That nothing was sent shows only after events have had time to run, hence the count
    // before and after a pause.
    const std::size_t before = gateway.exchangeCount();
    orders.cdClick(TradeConsignView::kCancelTag, orders.dataArray()[0]);
    pumpFor(100ms);
    EXPECT_EQ(gateway.exchangeCount(), before);
    EXPECT_FALSE(orders.isBusy());

    // The same row is enough for a broker that names the order by its number alone.
    TradeData::getInstance().setClientType("hs");
    // Changing the type in TradeData is enough, without a new login, because a menu checks the row
    // against the current type when it is built. The number in cell 1 suffices for hs.
    std::unique_ptr<QMenu> asHs = menuOver(orders, 0);
    EXPECT_TRUE(item(*asHs, QStringLiteral("撤单"))->isEnabled());
}

// Calls makeCancel directly, with no gateway or widget, to pin which cell feeds which field and
// what happens when a cell is empty, unknown or absent.
TEST_F(TradeQueryTabsTest, TheCancelCellsOfAnOrderRow) {
    TradeReplyRow row = {"已报入", "88", "U1", "rb2505", "平今", "卖出", "3312", "10", "3", "0",
                         "21:01:02", "上期所", "88", "01", "S88", "0002"};
    auto jsd = TradeConsignView::makeCancel("jsd", row, "U1", "P1");
    ASSERT_NE(jsd, nullptr);
    // The lots still open are cancelled, not the lots ordered: cell 7 holds 10, cell 8 holds 3
    // already traded, and 10 - 3 = 7.
    EXPECT_EQ(jsd->reqCancelAmount(), "7");
    EXPECT_EQ(jsd->reqKP(), kTradeCloseToday);
    EXPECT_EQ(jsd->reqBS(), kTradeSell);
    EXPECT_EQ(jsd->reqFutureId(), "上期所");
    EXPECT_EQ(jsd->reqSysNo(), "S88");
    EXPECT_EQ(jsd->reqSeatNo(), "0002");
    // One altered row covers three fallbacks: no traded lots, an open/close word outside the known
    // ones, and a side that is not the word for buying.
    row.set(8, "");
    row.set(4, "自动");
    row.set(5, "1");
    auto odd = TradeConsignView::makeCancel("sq", row, "U1", "P1");
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->reqCancelAmount(), "10") << "an empty traded cell counts as none";
    EXPECT_EQ(odd->reqKP(), 0) << "an unknown open/close word keeps the default";
    EXPECT_EQ(odd->reqBS(), kTradeSell) << "anything but 买入 sells";
    // A numbered variant such as zss4 is recognised too. The cancel names the order by its number,
    // so the code and the lots stay unset and do not merely become empty.
    auto hs = TradeConsignView::makeCancel("zss4", row, "U1", "P1");
    ASSERT_NE(hs, nullptr);
    EXPECT_EQ(hs->reqEntrusetNo(), "88");
    EXPECT_FALSE(hs->reqCode().has_value());
    EXPECT_FALSE(hs->reqCancelAmount().has_value());
    // A one-cell row lacks the order number that even hs needs. This and the unknown type below
    // give nullptr, so the result must be checked before it is sent.
    EXPECT_EQ(TradeConsignView::makeCancel("hs", {"已报入"}, "U1", "P1"), nullptr);
    EXPECT_EQ(TradeConsignView::makeCancel("nosuch", row, "U1", "P1"), nullptr);
}

// The menu has to keep the cells of the row it was opened on. If its item looked up row 0 when
// triggered, it would cancel rb2505, which the refresh has moved there, instead of cu2503.
TEST_F(TradeQueryTabsTest, ARefreshLandingWhileTheMenuIsOpenStillCancelsTheOrderItOpenedOn) {
    BrokerGateway gateway("jsd", BrokerTransport::Http);
    logIn(gateway, "jsd");
    placeOrder("cu2503", "2", "70000", kTradeBuy, kTradeOpen);
    TradeConsignView orders(QRect(0, 0, 1100, 300));
    orders.show();
    query(orders);
    std::unique_ptr<QMenu> menu = menuOver(orders, 0);  // over order 1

    // Meanwhile another order comes and a refresh puts it in row 0.
    placeOrder("rb2505", "5", "3000", kTradeBuy, kTradeOpen);
    query(orders);
    ASSERT_EQ(orders.dataArray().size(), 2u);
    // Makes sure the refresh really moved order 2 into row 0; without that the test would pass
    // whichever way the menu remembers its order.
    ASSERT_EQ(cell(orders, 0, 1), QStringLiteral("2"));

    item(*menu, QStringLiteral("撤单"))->trigger();
    ASSERT_TRUE(pumpUntil([&] { return !alerts.empty(); }));
    const auto cancels = paramsStartingWith(gateway, "2|");
    ASSERT_EQ(cancels.size(), 1u);
    EXPECT_EQ(cancels[0], "2|TRADER7731|Pw-s3cret-42|上期所|cu2503|2|70000|1||1|1|2|S1|0001|");
}

TEST_F(TradeQueryTabsTest, OneCancelAtATimeAndItsAnswerIsShownAsPlainText) {
    BrokerGateway gateway("hs", BrokerTransport::Http);
    logIn(gateway, "hs");
    placeOrder("cu2503", "2", "70000", kTradeBuy, kTradeOpen);
    TradeConsignView orders(QRect(0, 0, 1100, 300));
    orders.show();
    query(orders);
    // Set after the query so that the cancel alone is slowed. The 200 ms leave time to build a
    // menu and click again while the first cancel is still out.
    gateway.setDelay(200ms);
    // Markup, a lone percent sign and format specifiers would be changed if the text were rendered
    // as rich text or used as a format string. The alert must repeat them unaltered.
    gateway.answerWith("<b>撤单</b> 100% %d %@");
    orders.cdClick(TradeConsignView::kCancelTag, orders.dataArray()[0]);
    ASSERT_TRUE(orders.isCancelling());
    std::unique_ptr<QMenu> menu = menuOver(orders, 0);
    EXPECT_FALSE(item(*menu, QStringLiteral("撤单"))->isEnabled()) << "a cancel is on its way";
    orders.cdClick(TradeConsignView::kCancelTag, orders.dataArray()[0]);
    ASSERT_TRUE(pumpUntil([&] { return !alerts.empty(); }));
    // The alert belongs to the first cancel. Settling afterwards gives a second one, had it been
    // sent, the chance to reach the desk before the count.
    ASSERT_TRUE(settle());
    EXPECT_EQ(paramsStartingWith(gateway, "2|").size(), 1u);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].informative, QStringLiteral("<b>撤单</b> 100% %d %@"));
}

// ---- the rows as the broker sent them ----------------------------------------------------

TEST_F(TradeQueryTabsTest, CellsAreShownAsTheyCameAndShortRowsShowNothingPastTheirEnd) {
    BrokerGateway gateway("jsd", BrokerTransport::Http);
    logIn(gateway, "jsd");
    TradeConsignView orders(QRect(0, 0, 1100, 300));
    orders.show();
    EXPECT_EQ(orders.model()->columnCount(), 15);
    EXPECT_EQ(orders.model()->rowCount(), 0) << "no rows before the first answer";
    EXPECT_EQ(orders.model()->headerData(1, Qt::Horizontal).toString(), TradeText::of("commitNum"));
    EXPECT_EQ(orders.outlineView()->header()->sectionSize(0), 70);

    // Bars separate rows and semicolons separate cells. The first data row has two cells, the
    // second has seventeen and the empty one after the last semicolon, so one falls short of the
    // fifteen columns and the other runs past them.
    gateway.answerWith("查询成功;|状态;委托号;合约|<b>x</b>;7|a;8;cu2503;x;y;z;w;v;u;t;s;r;q;p;o;n;m;|");
    query(orders);
    ASSERT_EQ(orders.model()->rowCount(), 2);
    EXPECT_EQ(cell(orders, 1, 0), QStringLiteral("<b>x</b>")) << "the reply's first row last";
    EXPECT_EQ(cell(orders, 1, 2), QString()) << "past the row's end";
    EXPECT_EQ(cell(orders, 0, 14), QStringLiteral("o"));
    EXPECT_EQ(orders.dataArray()[0].size(), 18u) << "cells past the last column are kept";
    // Grabbing the viewport makes it paint, so the drawing code runs once with a row that is too
    // short and a row that is too long.
    const QImage picture = orders.outlineView()->viewport()->grab().toImage();
    EXPECT_FALSE(picture.isNull());

    // After reLoadData the rows read as empty until the next answer.
    orders.reLoadData();
    EXPECT_EQ(cell(orders, 1, 0), QString());
    gateway.answerWith("查询成功;|状态|");
    query(orders);
    EXPECT_EQ(orders.model()->rowCount(), 0) << "a reply of titles only clears the rows";
    // An accepted answer counts as loaded even when it brings no rows, which keeps "nothing there"
    // apart from "not asked yet".
    EXPECT_TRUE(orders.isReload());
}

struct PositionsCase {
    const char* type;
    // The test reads entries 0 to 2 of both lists without checking their size, so a new case must
    // give at least three titles and three cells.
    std::vector<const char*> titles;  // the first three
    std::vector<const char*> cells;   // the first three of the position
};

class PositionsTitled : public TradeQueryTabsTest, public ::testing::WithParamInterface<PositionsCase> {};

// The table starts with nine built-in columns and takes over the reply's titles with the first
// answer. The close item is tried on the same row, since the order window must be prefilled
// correctly whatever the broker's column order is.
TEST_P(PositionsTitled, ByTheRepliesOwnTitleRow) {
    const PositionsCase& c = GetParam();
    BrokerGateway gateway(c.type, BrokerTransport::Http);
    logIn(gateway, c.type);
    placeOrder("cu2503", "3", "80000", kTradeBuy, kTradeOpen);  // fills: a long position
    TradeHoldView positions(QRect(0, 0, 1100, 300));
    positions.show();
    ASSERT_EQ(positions.model()->columnCount(), 9);
    EXPECT_EQ(positions.model()->headerData(0, Qt::Horizontal).toString(), TradeText::of("tradeUserName"));
    EXPECT_EQ(positions.model()->headerData(8, Qt::Horizontal).toString(), TradeText::of("avPriceLong"));

    query(positions);
    ASSERT_EQ(positions.model()->rowCount(), 1);
    EXPECT_EQ(positions.model()->columnCount(), static_cast<int>(positions.headArray()->size()) - 1)
        << "no untitled column for the empty cell after the last ';'";
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(positions.model()->headerData(k, Qt::Horizontal).toString(), QString::fromUtf8(c.titles[k]));
        EXPECT_EQ(cell(positions, 0, k), QString::fromUtf8(c.cells[k])) << k;
    }
    EXPECT_EQ(positions.outlineView()->header()->sectionSize(0), 90);
    std::unique_ptr<QMenu> menu = menuOver(positions, 0);
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), TradeText::of("typeTitleOffset"));
    EXPECT_TRUE(menu->actions()[0]->isEnabled());
    EXPECT_EQ(menu->actions()[1]->text(), TradeText::of("reflush"));

    // The close item: the order window opens prefilled from the row to sell the long.
    auto exchange = std::make_shared<MarketV3>();
    exchange->setMarketName("上期所");
    // cu2503 is put second on purpose of the check below: a ticket that stayed on the table's
    // first code would show rb2505.
    for (const char* code : {"rb2505", "cu2503"}) {
        auto product = std::make_shared<ProductCodeV3>();
        product->setAlias(code);
        product->setProductCodeType(ProductCodeV3::kFutures);
        exchange->productCodeArray().push_back(product);
    }
    TradeData::getInstance().setTradeCodeTable({exchange});
    bool prefilled = false;
    // Queued before the item is triggered, because the modal window holds up trigger() until it
    // closes. An ASSERT in here leaves just the lambda, so the flag set near its end is what
    // proves to the test that the checks were reached.
    QTimer::singleShot(0, [&prefilled] {
        auto* window = qobject_cast<TradeOrderWindowController*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        const TradeOrderViewController& ticket = *window->ticket();
        EXPECT_TRUE(ticket.isCloseMode());
        EXPECT_EQ(ticket.codeBox()->currentText(), "cu2503");
        EXPECT_EQ(ticket.numBox()->currentText(), "3");
        EXPECT_EQ(ticket.kpBox()->currentIndex(), 1);
        EXPECT_FALSE(ticket.buyBt()->isEnabled()) << "a long closes by selling";
        EXPECT_TRUE(ticket.sellBt()->isEnabled());
        prefilled = true;
        window->reject();
    });
    const std::size_t before = gateway.exchangeCount();
    menu->actions()[0]->trigger();
    EXPECT_TRUE(prefilled);
    EXPECT_FALSE(TradeData::getInstance().isTradePing());
    ASSERT_TRUE(settle());
    // The window was rejected and no order was sent, so the one extra exchange is the positions
    // query that follows the closing of the window.
    EXPECT_EQ(gateway.exchangeCount(), before + 1) << "the positions are asked again";
}

// The contract is the third cell for jsd but the first for hs and zss, so a fixed set of titles
// would mislabel at least one of them.
INSTANTIATE_TEST_SUITE_P(
    Brokers, PositionsTitled,
    ::testing::Values(PositionsCase{"jsd", {"资金账号", "交易所", "合约"}, {"TRADER7731", "上期所", "cu2503"}},
                      PositionsCase{"hs", {"合约", "买卖", "持仓量"}, {"cu2503", "买入", "3"}},
                      PositionsCase{"zss", {"合约", "买卖", "今仓"}, {"cu2503", "买入", "3"}}),
    [](const ::testing::TestParamInfo<PositionsCase>& info) { return std::string(info.param.type); });

TEST_F(TradeQueryTabsTest, FundsFillTheirGridFromTheTitleAndValueRows) {
    BrokerGateway gateway("jsd", BrokerTransport::Http);
    logIn(gateway, "jsd");
    TradeMoneyView funds(QRect(0, 0, 1100, 300));
    funds.show();
    EXPECT_EQ(funds.box()->geometry(), QRect(30, 10, 1000, 290));
    query(funds);
    const QList<QLabel*> labels = funds.box()->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 9);
    EXPECT_EQ(labels[0]->text(), QStringLiteral("资金账号:TRADER7731"));
    // The grid has five labels to a line, 205 wide and 30 high, starting at x = 10. Label 4 stands
    // at 10 + 4 x 205 = 830, and label 5 starts the next line at y = 30.
    EXPECT_EQ(labels[4]->geometry(), QRect(830, 0, 205, 30));
    EXPECT_EQ(labels[5]->geometry(), QRect(10, 30, 205, 30));
    EXPECT_TRUE(texts(funds).contains(QStringLiteral("可用资金:1000000.00")));

    // Titles without a value row; then a refusal leaves the grid.
    gateway.answerWith("查询成功;|资金账号;<b>可用</b>;|");
    query(funds);
    // Without values each title stands before an empty one, and the empty cell after the last
    // semicolon makes no label. The earlier nine labels are replaced, not added to.
    EXPECT_EQ(texts(funds), (QStringList{QStringLiteral("资金账号:"), QStringLiteral("<b>可用</b>:")}));
    EXPECT_EQ(funds.box()->findChildren<QLabel*>()[1]->textFormat(), Qt::PlainText);
    gateway.answerWith("查询失败:账户未登录");
    query(funds);
    // Still the two labels of the previous answer: a refusal neither clears the grid nor adds to
    // it.
    EXPECT_EQ(texts(funds).size(), 2);
}

TEST_F(TradeQueryTabsTest, HistoryAsksForTheExchangesDatesWhateverTheMachinesZone) {
    BrokerGateway gateway("jsd", BrokerTransport::Http);
    logIn(gateway, "jsd");
    TradeHistoryView history(QRect(0, 0, 1100, 300));
    // 2027-01-02 20:00 UTC is already the 3rd at the exchange.
    const auto now = std::chrono::sys_days(std::chrono::year(2027) / 1 / 2) + std::chrono::hours(20);
    // At the exchange, eight hours ahead of UTC, this moment is 04:00 on 3 January. The query runs
    // from 28 December to 3 January, which is seven days with both ends counted.
    history.setClock([now] { return std::chrono::system_clock::time_point(now); });
    // Copied into a string before the first setenv, since the pointer from getenv may not outlive
    // a change of the environment.
    const std::string zoneBefore = std::getenv("TZ") ? std::getenv("TZ") : "";
    for (const char* zone : {"UTC", "Asia/Shanghai", "America/New_York"}) {
        // Of the three zones, Shanghai alone has a local date of the 3rd; in UTC and New York it
        // is still the 2nd. Dates taken from the machine's local time would therefore differ
        // between the rounds.
        setenv("TZ", zone, 1);
        tzset();
        query(history);
    }
    // The zone belongs to the whole process, so it is put back before the assertions, which could
    // leave the test early. An empty former value is treated as unset.
    if (zoneBefore.empty()) unsetenv("TZ"); else setenv("TZ", zoneBefore.c_str(), 1);
    tzset();
    const auto asked = paramsStartingWith(gateway, "120|");
    ASSERT_EQ(asked.size(), 3u);
    for (const std::string& param : asked) EXPECT_EQ(param, "120|TRADER7731|Pw-s3cret-42|||20261228|20270103|");
    EXPECT_TRUE(history.isReload());
    EXPECT_EQ(history.model()->columnCount(), 12);
}

class HistoryColumns : public TradeQueryTabsTest,
                       public ::testing::WithParamInterface<std::tuple<std::string, BrokerTransport>> {};

// Every column of the history tab holds what its title says, at every broker type's desk and
// over both transports. An order rests first, so order and trade numbers differ; then 2
// cu2503 (5 a lot) are bought to open at the last price, 76520, and 1 is sold to close at
// 77000; the market then stands at 77500.
TEST_P(HistoryColumns, HoldWhatTheirTitlesSay) {
    // The order of the steps fixes the figures: buy, move the price, sell, move the price again.
    // Swapping two of them changes the profit columns expected below.
    const auto& [type, transport] = GetParam();
    BrokerGateway gateway(type, transport);
    logIn(gateway, type, transport);
    placeOrder("cu2503", "1", "70000", kTradeBuy, kTradeOpen);  // rests: order 1
    placeOrder("cu2503", "2", "80000", kTradeBuy, kTradeOpen);  // order 2, trade 1
    // Sets the price of the coming sale. The sell's limit of 70000 is below the market, so it
    // trades at 77000, and the closing profit is 480 x 1 x 5 = 2400.
    gateway.market().setPrice("cu2503", 77000 * kDeskScale);
    placeOrder("cu2503", "1", "70000", kTradeSell, kTradeClose);  // order 3, trade 2
    gateway.market().setPrice("cu2503", 77500 * kDeskScale);

    TradeHistoryView history(QRect(0, 0, 1100, 300));
    // Does not use query(), which expects the tab to become busy; a type without a history query
    // need not do so.
    history.netRequest();
    ASSERT_TRUE(pumpUntil([&] { return !history.isBusy(); }));
    if (history.isNotOffered()) {
        EXPECT_EQ(type.rfind("zss", 0), 0u) << "only the zss types have no history query";
        return;
    }
    const int columns = history.model()->columnCount();
    ASSERT_EQ(columns, 12);
    ASSERT_TRUE(history.headArray().has_value());
    // At least twelve and not exactly twelve, because the title row may end in a semicolon and
    // then has an empty entry more.
    ASSERT_GE(history.headArray()->size(), 12u);
    const auto title = [&](int k) { return history.model()->headerData(k, Qt::Horizontal).toString().toStdString(); };
    for (int k = 0; k < columns; ++k)
        EXPECT_EQ(std::string((*history.headArray())[static_cast<std::size_t>(k)]), title(k))
            << "the reply names column " << k << " as the tab titles it";
    // Finds the cell by its title, not by a column number, so the expected values hold whatever
    // the order of the columns. A missing title gives a text that matches no expected value and
    // names the key.
    const auto under = [&](int row, const char* key) {
        for (int k = 0; k < columns; ++k)
            if (title(k) == TradeText::of(key).toStdString()) return cell(history, row, k).toStdString();
        return std::string("(no column titled ") + key + ")";
    };

    struct Column {
        const char* key;
        std::array<const char*, 2> newestFirst;  // the sell to close, the buy to open
    };
    // Ten titles are listed here and the date and time are checked below, which accounts for all
    // twelve columns. The order numbers are 3 and 2; had the trade numbers been shown instead,
    // they would read 2 and 1.
    const std::vector<Column> expected = {
        {"tradeUserName", {kUser, kUser}},
        {"agreement", {"cu2503", "cu2503"}},
        {"openOffsetMode", {"平仓", "开仓"}},
        {"buySellDirection", {"卖出", "买入"}},
        {"acceptPriceTrade", {"77000", "76520"}},
        {"acceptVolTrade", {"1", "2"}},
        {"dealMoney", {"385000.00", "765200.00"}},  // price x lots x 5
        {"offsetUpDown", {"2400.00", "0.00"}},      // (77000 - 76520) x 1 x 5
        {"marketUpDown", {"-2500.00", "9800.00"}},  // (77000 - 77500) x 1 x 5; (77500 - 76520) x 2 x 5
        {"commitNum", {"3", "2"}},
    };
    ASSERT_EQ(history.model()->rowCount(), 2);
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        for (const Column& column : expected)
            EXPECT_EQ(under(row, column.key), column.newestFirst[static_cast<std::size_t>(row)]) << column.key;
        // The date and time come from the moment of the trade, so their form is checked and not
        // their value.
        EXPECT_TRUE(std::regex_match(under(row, "tradeDate"), std::regex("[0-9]{8}"))) << under(row, "tradeDate");
        EXPECT_TRUE(std::regex_match(under(row, "tradeTime"), std::regex("[0-9]{2}:[0-9]{2}:[0-9]{2}")))
            << under(row, "tradeTime");
    }
}

// Combines each type name with both transports, so a type added to TradeBrokerType::names() is
// tested without a change here. The generated names read like jsd_http and jsd_tcp.
INSTANTIATE_TEST_SUITE_P(
    EveryBrokerType, HistoryColumns,
    ::testing::Combine(::testing::ValuesIn(TradeBrokerType::names()),
                       ::testing::Values(BrokerTransport::Http, BrokerTransport::Tcp)),
    [](const auto& info) {
        return std::get<0>(info.param) + (std::get<1>(info.param) == BrokerTransport::Http ? "_http" : "_tcp");
    });

// The exchange ends without an accepted answer, so the tab counts as not loaded and keeps its nine
// built-in columns, but it must still become idle.
TEST_F(TradeQueryTabsTest, TheDealsTabAsksAndItsSpinnerStopsThoughNoBrokerAnswersIt) {
    BrokerGateway gateway("jsd", BrokerTransport::Http);
    logIn(gateway, "jsd");
    TradeDealView deals(QRect(0, 0, 1100, 300));
    deals.show();
    deals.cdClick(7, {});  // any item refreshes
    ASSERT_TRUE(pumpUntil([&] { return !deals.isBusy(); }));
    EXPECT_FALSE(deals.progress()->isAnimating());
    EXPECT_FALSE(deals.isReload());
    EXPECT_EQ(deals.model()->columnCount(), 9);
}

// ---- spinners, the container, a new login ------------------------------------------------

TEST_F(TradeQueryTabsTest, TwoTabsWithQueriesOnTheirWayBothStopTheirSpinners) {
    BrokerGateway gateway("jsd", BrokerTransport::Http);
    logIn(gateway, "jsd");
    placeOrder("cu2503", "3", "80000", kTradeBuy, kTradeOpen);
    TradeFindView container(QRect(0, 0, 1100, 400));
    container.show();
    // The delay keeps the first query unanswered while the second is sent. Each tab has to match
    // its own answer, or one spinner would run on or the rows would land in the wrong table.
    gateway.setDelay(150ms);
    container.consignView()->netRequest();
    container.holdView()->netRequest();
    EXPECT_TRUE(container.consignView()->progress()->isAnimating());
    EXPECT_TRUE(container.holdView()->progress()->isAnimating());
    ASSERT_TRUE(pumpUntil([&] { return !container.consignView()->isBusy() && !container.holdView()->isBusy(); }));
    EXPECT_FALSE(container.consignView()->progress()->isAnimating());
    EXPECT_FALSE(container.holdView()->progress()->isAnimating());
    EXPECT_FALSE(container.holdView()->progress()->isVisible());
    EXPECT_EQ(container.consignView()->dataArray().size(), 1u) << "each tab got its own answer";
    EXPECT_EQ(container.holdView()->dataArray().size(), 1u);
}

TEST_F(TradeQueryTabsTest, AStalledGatewayStopsTheSpinnersAtTheDeadlineAndARefusalLeavesTheRows) {
    BrokerGateway gateway("jsd", BrokerTransport::Http);
    logIn(gateway, "jsd");
    placeOrder("cu2503", "2", "70000", kTradeBuy, kTradeOpen);
    TradeFindView container(QRect(0, 0, 1100, 400));
    container.show();
    query(*container.consignView());
    ASSERT_EQ(container.consignView()->dataArray().size(), 1u);

    // A refusal ends the query like any other answer but carries no rows, so the order fetched
    // before must stay in the table.
    gateway.answerWith("查询失败:账户未登录");
    query(*container.consignView());
    EXPECT_EQ(container.consignView()->dataArray().size(), 1u);
    EXPECT_FALSE(container.consignView()->progress()->isAnimating());

    // Changes one value in a copy of the current timing and leaves the others as they are. It is
    // set after the login and the first queries, which keep the normal deadline.
    Timing timing = Timing::current();
    timing.exchangeDeadline = 300ms;
    Timing::set(timing);
    gateway.stall();
    const auto started = std::chrono::steady_clock::now();
    container.consignView()->netRequest();
    container.moneyView()->netRequest();
    ASSERT_TRUE(container.moneyView()->progress()->isAnimating());
    ASSERT_TRUE(pumpUntil([&] { return !container.consignView()->isBusy() && !container.moneyView()->isBusy(); },
                          4000ms));
    // The bound is loose against the 300 ms deadline to allow for a slow machine, yet lies under
    // the 4 s wait, so it is a check of its own.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
    EXPECT_FALSE(container.consignView()->progress()->isAnimating());
    EXPECT_FALSE(container.moneyView()->progress()->isAnimating());
    EXPECT_EQ(container.consignView()->dataArray().size(), 1u);
}

TEST_F(TradeQueryTabsTest, TheContainerShowsOneTabAndAsksOnlyWhileLoggedIn) {
    BrokerGateway gateway("jsd", BrokerTransport::Http);
    TradeFindView container(QRect(0, 0, 1000, 300));
    container.show();
    // The tab bar starts 50 above the bottom edge: 300 - 50 = 250. The orders tab ends another 50
    // higher, at 200, while the positions tab reaches down to the bar.
    EXPECT_EQ(container.tabView()->geometry(), QRect(0, 250, 400, 40));
    ASSERT_EQ(container.tabView()->count(), 5);
    EXPECT_EQ(container.tabView()->tabText(3), TradeText::of("hisTradeSeach"));
    EXPECT_EQ(container.consignView()->geometry(), QRect(0, 0, 1000, 200));
    EXPECT_EQ(container.holdView()->geometry(), QRect(0, 0, 1000, 250));
    EXPECT_EQ(container.shownTab(), container.consignView());

    container.tabView()->setCurrentIndex(2);  // logged out: shown, nothing asked
    EXPECT_EQ(container.shownTab(), container.holdView());
    EXPECT_TRUE(container.holdView()->isVisible());
    EXPECT_FALSE(container.consignView()->isVisible());
    EXPECT_FALSE(container.holdView()->isBusy());

    logIn(gateway, "jsd");
    // Counted after the login, which is an exchange itself. Selecting the tab and the panel's
    // request then account for the two added below.
    const std::size_t before = gateway.exchangeCount();
    container.tabView()->setCurrentIndex(4);
    EXPECT_TRUE(container.moneyView()->isBusy());
    container.netRequest();  // the panel's: to the tab shown
    ASSERT_TRUE(pumpUntil([&] { return !container.moneyView()->isBusy(); }));
    ASSERT_TRUE(settle());
    EXPECT_EQ(paramsStartingWith(gateway, "14|").size(), 2u);
    EXPECT_EQ(gateway.exchangeCount(), before + 2);

    container.resize(1200, 500);
    // The same distances at the new size: the bar at 500 - 50 = 450, the orders tab 400 high and
    // the funds tab 450.
    EXPECT_EQ(container.tabView()->geometry(), QRect(0, 450, 400, 40));
    EXPECT_EQ(container.consignView()->geometry(), QRect(0, 0, 1200, 400));
    EXPECT_EQ(container.moneyView()->geometry(), QRect(0, 0, 1200, 450));
    container.tabView()->setCurrentIndex(0);  // a hidden tab lays itself out when shown
    EXPECT_EQ(container.consignView()->outlineView()->geometry(), QRect(20, 0, 1160, 400));
}

TEST_F(TradeQueryTabsTest, ANewLoginClearsEveryTabAndDropsTheFormerSessionsAnswers) {
    BrokerGateway gateway("jsd", BrokerTransport::Http);
    logIn(gateway, "jsd");
    placeOrder("cu2503", "3", "80000", kTradeBuy, kTradeOpen);
    placeOrder("cu2503", "1", "70000", kTradeBuy, kTradeOpen);
    TradeFindView container(QRect(0, 0, 1100, 400));
    container.show();
    query(*container.consignView());
    query(*container.moneyView());
    ASSERT_EQ(container.consignView()->dataArray().size(), 2u);
    ASSERT_FALSE(texts(*container.moneyView()).isEmpty());
    // Read from one tab but compared with all of them below, so the tabs must have counted the
    // same number of logins, and the new one must add exactly 1.
    const uint64_t epoch = container.holdView()->epoch();

    gateway.setDelay(150ms);
    container.holdView()->netRequest();  // still on its way when the new login comes
    // Posts the login notification without logging in again, so what follows is caused by the
    // notification alone and the client and desk stay the same.
    TradeNotifications::getInstance().post(QString::fromLatin1(TradeNotifications::kLongon));
    ASSERT_TRUE(pumpUntil([&] { return container.consignView()->dataArray().empty(); }));
    ASSERT_TRUE(settle());
    // Longer than the 150 ms delay, so the positions answer sent for the former session has had
    // time to arrive and be discarded before the tabs are examined.
    pumpFor(200ms);
    for (TradeQueryTab* tab : container.tabs()) {
        EXPECT_EQ(tab->epoch(), epoch + 1);
        EXPECT_FALSE(tab->isBusy());
        EXPECT_FALSE(tab->progress()->isAnimating());
        EXPECT_FALSE(tab->isReload());
    }
    EXPECT_TRUE(container.holdView()->dataArray().empty()) << "the former session's answer is dropped";
    EXPECT_EQ(container.consignView()->model()->rowCount(), 0);
    EXPECT_TRUE(texts(*container.moneyView()).isEmpty());
    EXPECT_EQ(container.holdView()->model()->headerData(0, Qt::Horizontal).toString(), TradeText::of("tradeUserName"))
        << "the built-in titles again";
}

// ---- the arbitrage tables ----------------------------------------------------------------

TEST_F(TradeQueryTabsTest, TheArbitrageTablesAskForTheOrdersUnderTitlesOfTheirOwn) {
    BrokerGateway gateway("jsd", BrokerTransport::Http);
    logIn(gateway, "jsd");
    TradeTaoView arbitrage(QRect(0, 0, 1000, 300));
    arbitrage.show();
    EXPECT_EQ(arbitrage.tabView()->geometry(), QRect(0, 250, 330, 40));
    ASSERT_EQ(arbitrage.tables().size(), 4u);
    EXPECT_EQ(arbitrage.tables()[0]->geometry(), QRect(0, 0, 1000, 200));
    EXPECT_EQ(arbitrage.tables()[0]->model()->columnCount(), 12);
    EXPECT_EQ(arbitrage.tables()[1]->model()->columnCount(), 11);
    EXPECT_EQ(arbitrage.tables()[2]->model()->headerData(6, Qt::Horizontal).toString(), QStringLiteral("委托号"));
    EXPECT_EQ(arbitrage.tables()[3]->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("账户"));
    EXPECT_FALSE(arbitrage.tables()[0]->isBusy()) << "nothing asked at creation";

    // The override stays in force for both queries that follow. Its five titles and five cells are
    // fewer than the table's twelve columns, which shows whether the reply's titles are taken over
    // and how the missing cells read.
    gateway.answerWith("查询成功;|a;b;c;d;e|1;2;3;4;5|");
    arbitrage.tabView()->setCurrentIndex(2);
    ASSERT_TRUE(pumpUntil([&] { return !arbitrage.tables()[2]->isBusy(); }));
    arbitrage.tabView()->setCurrentIndex(0);
    ASSERT_TRUE(pumpUntil([&] { return !arbitrage.tables()[0]->isBusy(); }));
    ASSERT_TRUE(settle());
    // These tables send the same kind of query as each other, one when its tab is selected. The
    // two tables not selected add nothing to the count.
    EXPECT_EQ(paramsStartingWith(gateway, "11|").size(), 2u) << "one query from each table";
    EXPECT_EQ(arbitrage.shownTable(), arbitrage.tables()[0]);
    const TradeTableTab& contract = *arbitrage.tables()[0];
    EXPECT_EQ(contract.model()->columnCount(), 12) << "the built-in titles, never the reply's";
    EXPECT_EQ(cell(contract, 0, 4), QStringLiteral("5"));
    // Cell 5 is the first one past the reply's row and cell 11 is the last column; both must read
    // as empty.
    EXPECT_EQ(cell(contract, 0, 5), QString());
    EXPECT_EQ(cell(contract, 0, 11), QString());
}

}  // namespace
}  // namespace nuvela::test
