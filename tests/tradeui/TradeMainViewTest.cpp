// The trade panel: its layout, its tabs, the login and order buttons, the logout answer,
// and its host in the main window's trade page.
#include "TradeUiFixture.h"

#include "charts/APTradeView.h"
#include "quote/Vesk3Account.h"
#include "quote/Vesk3Client.h"
#include "trade/TUserOrder.h"
#include "trade/TradeData.h"
#include "tradeui/TradeFindView.h"
#include "tradeui/TradeHoldView.h"
#include "tradeui/TradeNotifications.h"
#include "tradeui/TradeConsignView.h"
#include "tradeui/TradeLoginWindowController.h"
#include "tradeui/TradeMainView.h"
#include "tradeui/TradeOrderWindowController.h"
#include "tradeui/TradeReplyModel.h"
#include "tradeui/TradeRequestTracker.h"
#include "tradeui/TradeText.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>

namespace nuvela::test {
namespace {

using namespace std::chrono_literals;

// Drives a trade panel and the host around it through real widget clicks, with a local gateway
// playing the broker. A login goes from the panel's button through its dialog to the gateway, and
// the outcome lands in the TradeData singleton, which the panel, its query tabs and the tests
// read. Alerts are gathered in the fixture's list, so a test can check their text after a click.
// Answers come asynchronously: tests pump events until a condition holds, and settle before they
// count exchanges.
class TradeMainViewTest : public TradeUiFixture {
protected:
    void SetUp() override {
        TradeUiFixture::SetUp();
        loadCatalogue();
    }

    // A jsd session over HTTP at the gateway, in force in the trade state (the desk is not asked).
    static std::shared_ptr<Vesk3Client> sessionAt(const BrokerGateway& gateway) {
        auto account = std::make_shared<Vesk3Account>();
        account->set_host("127.0.0.1");
        account->set_port(gateway.port());
        account->set_clientType("jsd");
        account->set_protocol("http");
        auto client = Vesk3Client::newClient();
        client->set_account(account);
        // The login is written straight into the trade state and nothing is sent, so the gateway's
        // exchange count is still zero afterwards. The logout test relies on that when it expects
        // exactly one exchange.
        TradeData::getInstance().setLogin(client, "jsd", kUser, kPassword);
        TradeData::getInstance().setIsLogin(true);
        return client;
    }

    // Logs in through the dialog the panel's login button opens, with this password.
    void loginThroughThePanel(TradeMainView& panel, const char* password, bool cancelAfterRefusal = false) {
        // Queued before the click because the click does not return until the dialog has closed;
        // the zero timer fires inside the dialog's own event loop. The panel can be captured by
        // reference for the same reason.
        QTimer::singleShot(0, [&panel, password, cancelAfterRefusal] {
            TradeLoginWindowController* dialog = panel.loginWindow();
            // A failed ASSERT in here leaves only the lambda, not the test that called the helper.
            ASSERT_NE(dialog, nullptr);
            dialog->nameField()->setText(QString::fromLatin1(kUser));
            dialog->passField()->setText(QString::fromLatin1(password));
            dialog->pressLogin();
            // An accepted login closes the dialog by itself, but a refused one leaves it open, and
            // the click would then never return. Cancel is pressed only once the phase is Idle
            // again, that is, after the refusal has come in.
            if (cancelAfterRefusal) {
                ASSERT_TRUE(pumpUntil([dialog] { return dialog->phase() == TradeLoginWindowController::Phase::Idle; }));
                dialog->pressCancel();
            }
        });
        QTest::mouseClick(panel.loginButton(), Qt::LeftButton);
    }
};

TEST_F(TradeMainViewTest, TheTabsThePagesAndTheButtonsAreWhereTheyBelong) {
    TradeMainView panel(QRect(0, 0, 1000, 260));
    EXPECT_EQ(panel.tabView()->geometry(), QRect(10, 10, 230, 40));
    ASSERT_EQ(panel.tabView()->count(), 3);
    EXPECT_EQ(panel.tabView()->tabText(0), TradeText::of("transation"));
    EXPECT_EQ(panel.tabView()->tabText(1), TradeText::of("changePassword"));
    EXPECT_EQ(panel.tabView()->tabText(2), TradeText::of("statementCheck"));
    EXPECT_EQ(panel.tabView()->currentIndex(), 0);
    EXPECT_EQ(panel.shownPage(), panel.findView());
    EXPECT_EQ(panel.findView()->geometry(), QRect(0, 50, 1000, 200));
    // The buttons keep their distance from the right and bottom edges: 1000 - 140 = 860 and 1000 -
    // 80 = 920 across, 260 - 30 = 230 down. The page starts under the tabs at 50 and is 260 - 60 =
    // 200 high, so it reaches 250 and shares the strip from 230 with the buttons.
    EXPECT_EQ(panel.orderButton()->geometry(), QRect(860, 230, 50, 20));
    EXPECT_EQ(panel.loginButton()->geometry(), QRect(920, 230, 50, 20));
    EXPECT_EQ(panel.orderButton()->text(), TradeText::of("btTrade"));
    EXPECT_EQ(panel.loginButton()->text(), TradeText::of("btLogin"));

    // Shown before the resize because Qt holds back the resize event of a hidden widget, and
    // because isVisible is false for every child of a window not on screen.
    panel.show();
    panel.resize(1280, 300);
    // The same margins at the new size: 1280 - 140 = 1140, 1280 - 80 = 1200 and 300 - 30 = 270.
    // The page grows to 300 - 60 = 240, while the tabs stay put.
    EXPECT_EQ(panel.orderButton()->geometry(), QRect(1140, 270, 50, 20));
    EXPECT_EQ(panel.loginButton()->geometry(), QRect(1200, 270, 50, 20));
    EXPECT_EQ(panel.findView()->geometry(), QRect(0, 50, 1280, 240));
    EXPECT_EQ(panel.tabView()->geometry(), QRect(10, 10, 230, 40));

    panel.tabView()->setCurrentIndex(2);
    EXPECT_EQ(panel.shownPage(), panel.pages()[2]);
    EXPECT_TRUE(panel.pages()[2]->isVisible());
    EXPECT_FALSE(panel.findView()->isVisible());
    panel.tabView()->setCurrentIndex(0);
    EXPECT_TRUE(panel.findView()->isVisible());
    EXPECT_FALSE(panel.pages()[2]->isVisible());

    // The point (500, 120) lies below the tabs and inside the shown page, so this checks the
    // colour really painted there.
    const QImage picture = panel.grab().toImage();
    EXPECT_EQ(picture.pixelColor(500, 120), QColor(Qt::white));
}

TEST_F(TradeMainViewTest, TheOrderButtonAsksForALoginFirst) {
    TradeMainView panel(QRect(0, 0, 1000, 260));
    panel.show();
    QTest::mouseClick(panel.orderButton(), Qt::LeftButton);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].message, TradeText::of("infoTip"));
    EXPECT_EQ(alerts[0].informative, TradeText::of("loginFirst"));
}

TEST_F(TradeMainViewTest, AfterALoginTheQueryContainerIsShownOnlyWhenItsTabIsChosen) {
    BrokerGateway gateway("jsd", BrokerTransport::Http);
    useSites({gateway.site("经纪商甲")});
    TradeMainView panel(QRect(0, 0, 1000, 260));
    panel.show();

    // A refusal, then Cancel: no login, nothing shown changes.
    panel.tabView()->setCurrentIndex(1);
    // The cancel is needed here for the click to return.
    loginThroughThePanel(panel, "wrong-password", true);
    EXPECT_FALSE(TradeData::getInstance().isLogin());
    EXPECT_EQ(panel.shownPage(), panel.pages()[1]);

    // A login with the password tab chosen leaves the page shown.
    loginThroughThePanel(panel, kPassword);
    EXPECT_TRUE(TradeData::getInstance().isLogin());
    EXPECT_EQ(panel.shownPage(), panel.pages()[1]);

    // Logging in again replaces the dialog; with the first tab chosen the container shows.
    QPointer<TradeLoginWindowController> first = panel.loginWindow();
    panel.tabView()->setCurrentIndex(0);
    loginThroughThePanel(panel, kPassword);
    EXPECT_NE(panel.loginWindow(), first.data());
    EXPECT_TRUE(TradeData::getInstance().isLogin());
    EXPECT_EQ(panel.shownPage(), panel.findView());
    EXPECT_TRUE(panel.findView()->isVisible());
    EXPECT_FALSE(panel.pages()[1]->isVisible());
    // The container's query may still be under way when the click returns, so the count is read
    // only after everything has settled.
    ASSERT_TRUE(settle());
    // One refusal, two exchanges for each of the two logins, and one query: 1 + 2 * 2 + 1 = 6.
    EXPECT_EQ(gateway.exchangeCount(), 6u)
        << "one refusal, two logins with their code tables, the open orders of the container shown";
    // The last request is the query of the container, carrying the user and password of the login
    // in force.
    EXPECT_EQ(gateway.params().back(), std::string("11|") + kUser + "|" + kPassword + "|");

    // With a login in force the order window opens, application-modal, and no login is asked for.
    bool opened = false;
    // Runs inside the order window's modal loop, and the reject ends that loop so that the click
    // below returns. The flag is set after the ASSERT, so it also proves that the active modal
    // widget was an order window.
    QTimer::singleShot(0, [&opened] {
        auto* window = qobject_cast<TradeOrderWindowController*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        opened = true;
        window->reject();
    });
    QTest::mouseClick(panel.orderButton(), Qt::LeftButton);
    EXPECT_TRUE(opened);
    // The list was never cleared in this test, so this also shows that the refused login raised no
    // alert.
    EXPECT_TRUE(alerts.empty());
}

TEST_F(TradeMainViewTest, ALoginThatPostsNoNotificationStillClearsTheQueryTabs) {
    BrokerGateway gateway("jsd", BrokerTransport::Http);
    useSites({gateway.site("经纪商甲")});
    TradeData::getInstance().importWithObject(int64_t{1}, TradeData::kUserSave);  // the remember box off
    int notices = 0;
    QObject listening;  // ends the connection with the test
    // The count must stay at zero; otherwise the clearing checked below could have been set off by
    // the notification instead of by the login itself.
    QObject::connect(&TradeNotifications::getInstance(), &TradeNotifications::longon, &listening, [&] { ++notices; });
    TradeMainView panel(QRect(0, 0, 1000, 300));
    panel.show();
    loginThroughThePanel(panel, kPassword);
    ASSERT_TRUE(TradeData::getInstance().isLogin());
    TradeHoldView& positions = *panel.findView()->holdView();
    // The positions tab is loaded first, so that there is something for the second login to clear.
    positions.netRequest();
    ASSERT_TRUE(pumpUntil([&] { return !positions.isBusy(); }));
    ASSERT_TRUE(positions.isReload());
    // Taken just before the second login, so that epoch + 1 means the tab was cleared exactly
    // once.
    const uint64_t epoch = positions.epoch();

    loginThroughThePanel(panel, kPassword);
    ASSERT_TRUE(settle());
    EXPECT_EQ(notices, 0);
    EXPECT_EQ(positions.epoch(), epoch + 1);
    // The positions tab is not the one shown, so it stays cleared, titles included, instead of
    // asking again as the shown tab does.
    EXPECT_FALSE(positions.isReload());
    EXPECT_FALSE(positions.headArray().has_value());
    EXPECT_TRUE(panel.findView()->consignView()->isReload()) << "the tab shown asked again after the login";
}

TEST_F(TradeMainViewTest, AFailedReLoginShowsNoAccountLoggedInAndARefreshSaysWhyItAsksNothing) {
    BrokerGateway gateway("jsd", BrokerTransport::Http);
    useSites({gateway.site("经纪商甲")});
    TradeMainView panel(QRect(0, 0, 1000, 300));
    panel.show();
    loginThroughThePanel(panel, kPassword);
    ASSERT_TRUE(TradeData::getInstance().isLogin());
    // An order of this session, listed in its open-orders tab.
    auto order = std::make_shared<TUserOrder>();
    order->setReqUser(std::string(kUser));
    order->setReqPassword(std::string(kPassword));
    order->setReqCode("cu2503");
    order->setReqAmount("1");
    order->setReqPrice("70000");
    order->setReqBS(kTradeBuy);
    order->setReqKP(kTradeOpen);
    bool placed = false;
    // Declared after the flag its callback writes to, so on an early return the tracker is
    // destroyed while the flag still exists.
    TradeRequestTracker requests;
    // The callback only tells that an answer came. That the order was accepted is shown by the
    // single row listed below.
    requests.send<TUserOrder>(TradeData::getInstance().client(), order, [&](TUserOrder&, Vesk3Context&) { placed = true; });
    ASSERT_TRUE(pumpUntil([&] { return placed; }));
    TradeConsignView& orders = *panel.findView()->consignView();
    orders.netRequest();
    ASSERT_TRUE(pumpUntil([&] { return !orders.isBusy(); }));
    ASSERT_EQ(orders.dataArray().size(), 1u);

    // A refusal while a login is in force ends that login, even though the dialog is then
    // cancelled.
    loginThroughThePanel(panel, "wrong-password", true);
    ASSERT_FALSE(TradeData::getInstance().isLogin());
    for (TradeQueryTab* tab : panel.findView()->tabs()) {
        // isHidden reads the label's own flag. isVisible would be false on the tabs that are not
        // in front, whatever their status line says.
        EXPECT_FALSE(tab->statusLine()->isHidden());
        EXPECT_EQ(tab->statusLine()->text(), TradeText::of("loggedOut"));
    }
    EXPECT_TRUE(orders.dataArray().empty()) << "the former session's orders stay as if current";
    // The rows and the table model are checked separately, since the model is what the table
    // displays.
    EXPECT_EQ(orders.model()->rowCount(), 0);

    // A refresh asks nothing, and says why.
    ASSERT_TRUE(settle());
    // Read after settling, so that no exchange still under way from the logins is counted as
    // caused by the refresh.
    const std::size_t before = gateway.exchangeCount();
    // A refresh concerns no particular row, so an empty one is passed.
    orders.cdClick(TradeTableTab::kRefreshTag, TradeReplyRow{});
    EXPECT_EQ(orders.statusLine()->text(), TradeText::of("refreshNeedsLogin"));
    EXPECT_FALSE(orders.isBusy());
    panel.findView()->tabView()->setCurrentIndex(2);  // another tab: nothing asked either
    ASSERT_TRUE(settle());
    EXPECT_EQ(gateway.exchangeCount(), before);
}

TEST_F(TradeMainViewTest, TheLogoutAnswerIsShownAsItCameAndTheLoginStays) {
    BrokerGateway gateway("jsd", BrokerTransport::Http);
    // Markup and format specifiers in one answer: the text must be neither rendered as rich text
    // nor used as a format string.
    gateway.answerWith("退出成功 <b>100%</b> %@ %d");
    const auto client = sessionAt(gateway);

    TradeMainView panel(QRect(0, 0, 1000, 260));
    panel.loginOut();
    ASSERT_TRUE(pumpUntil([&] { return !alerts.empty(); }));
    EXPECT_EQ(alerts[0].informative, QStringLiteral("退出成功 <b>100%</b> %@ %d"));
    // The answer to a logout changes no login state: the flag and the client stay, and only the
    // client's listener is taken off.
    EXPECT_TRUE(TradeData::getInstance().isLogin());
    EXPECT_EQ(TradeData::getInstance().client(), client);
    EXPECT_EQ(client->getListener(), nullptr);
    ASSERT_TRUE(settle());
    EXPECT_EQ(gateway.exchangeCount(), 1u);
    client->shutdown();
}

// A logout answered with nothing, or with bytes nobody can read, is never an empty alert.
TEST_F(TradeMainViewTest, ALogoutAnsweredWithNothingReadableSaysWhyInsteadOfAnEmptyAlert) {
    const std::pair<std::string, QString> answers[] = {
        {"", QStringLiteral("network error")},
        {"\xFF\xFE", TradeText::of("brokerAnswerUnreadable")},
    };
    for (const auto& [bytes, shown] : answers) {
        SCOPED_TRACE(shown.toStdString());
        // Without this the second round's wait would end at once on the alert left by the first.
        alerts.clear();
        BrokerGateway gateway("jsd", BrokerTransport::Http);
        gateway.answerRawBytes(bytes);
        const auto client = sessionAt(gateway);
        TradeMainView panel(QRect(0, 0, 1000, 260));
        panel.loginOut();
        ASSERT_TRUE(pumpUntil([&] { return !alerts.empty(); }));
        EXPECT_EQ(alerts[0].informative, shown);
        ASSERT_TRUE(settle());
        client->shutdown();
    }
}

// A broker's text with direction overrides shows without them, over either transport:
// "exe.txt" must not read as "txt.exe".
TEST_F(TradeMainViewTest, DirectionOverridesInABrokerTextAreRemoved) {
    const std::pair<const char*, BrokerTransport> transports[] = {{"jsd", BrokerTransport::Http},
                                                                  {"hs", BrokerTransport::Tcp}};
    for (const auto& [type, transport] : transports) {
        SCOPED_TRACE(type);
        alerts.clear();
        BrokerGateway gateway(type, transport);
        gateway.answerWith("退出成功 附件\u202Eexe.txt\u202C \u2067说明\u2069");
        // Built by hand because sessionAt is fixed to the jsd type over HTTP, and this test also
        // needs a TCP session.
        auto account = std::make_shared<Vesk3Account>();
        account->set_host("127.0.0.1");
        account->set_port(gateway.port());
        account->set_clientType(type);
        account->set_protocol(transport == BrokerTransport::Http ? "http" : "tcp");
        auto client = Vesk3Client::newClient();
        client->set_account(account);
        TradeData::getInstance().setLogin(client, type, kUser, kPassword);
        TradeData::getInstance().setIsLogin(true);

        TradeMainView panel(QRect(0, 0, 1000, 260));
        panel.loginOut();
        ASSERT_TRUE(pumpUntil([&] { return !alerts.empty(); }));
        // Only the four control characters are gone: the override and its end, the isolate and its
        // end. The letters keep their stored order and the space between the two parts remains.
        EXPECT_EQ(alerts[0].informative, QStringLiteral("退出成功 附件exe.txt 说明"));
        ASSERT_TRUE(settle());
        client->shutdown();
    }
}

TEST_F(TradeMainViewTest, AlertBoxesShowBrokerTextAsPlainText) {
    const auto box = TradeAlert::makeBox(nullptr, {QStringLiteral("提示"), QStringLiteral("<b>拒绝</b> 50%"), false});
    EXPECT_EQ(box->informativeText(), QStringLiteral("<b>拒绝</b> 50%"));
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    // The informative text sits in a label of its own inside the box, found by Qt's internal
    // object name, so the format of that label is checked as well as that of the box.
    const auto* informative = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
    ASSERT_NE(informative, nullptr);
    EXPECT_EQ(informative->textFormat(), Qt::PlainText);
    ASSERT_EQ(box->buttons().size(), 1);
    EXPECT_EQ(box->buttons()[0]->text(), QStringLiteral("OK"));

    // The last member of the content makes it a question: true gives YES and NO, false the single
    // OK.
    const auto question = TradeAlert::makeBox(nullptr, {QStringLiteral("提示"), QStringLiteral("?"), true});
    QStringList titles;
    for (const auto* button : question->buttons()) titles << button->text();
    // Sorted because the order of a message box's buttons can depend on the platform's style.
    titles.sort();
    EXPECT_EQ(titles, (QStringList{"NO", "YES"}));
}

TEST_F(TradeMainViewTest, TheHostKeepsItsCloseButtonAboveThePanel) {
    int closes = 0;
    APTradeView host(QRect(0, 0, 900, 260));
    host.setCloseHandler([&] { ++closes; });
    // childAt passes over hidden widgets, so the host has to be shown before the checks below.
    host.show();
    ASSERT_NE(host.tradeMainView(), nullptr);
    EXPECT_EQ(host.tradeMainView()->geometry(), QRect(0, 0, 900, 260));
    // The button stays 40 from the right edge: 900 - 40 = 860 here, and 1200 - 40 = 1160 after the
    // resize.
    EXPECT_EQ(host.closeButton()->pos(), QPoint(860, 10));
    const QPoint inside = host.closeButton()->geometry().center();
    // The panel covers the whole host, so childAt finds the button only if it is stacked above the
    // panel; otherwise the panel would take the click.
    EXPECT_EQ(host.childAt(inside), host.closeButton());
    QTest::mouseClick(host.closeButton(), Qt::LeftButton);
    EXPECT_EQ(closes, 1);
    host.resize(1200, 300);
    EXPECT_EQ(host.tradeMainView()->geometry(), QRect(0, 0, 1200, 300));
    EXPECT_EQ(host.closeButton()->pos(), QPoint(1160, 10));
    // Checked again because laying out the panel for the new size must not bring it in front of
    // the button.
    EXPECT_EQ(host.childAt(host.closeButton()->geometry().center()), host.closeButton());
}

}  // namespace
}  // namespace nuvela::test
