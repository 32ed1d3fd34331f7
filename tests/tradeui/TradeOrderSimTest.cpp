// The order ticket on the running simulator through the real trade transports: a one-lot
// buy through the ticket fills and the broker lists the position; the close action on that
// position row opens the prefilled ticket, whose sell closes it; the broker then lists none.
// And the whole panel on the simulator: logged on to the quote service and, through the
// panel's login dialog, to a broker; a buy at the ticket's live ask comes back on the
// trade-return push, which alone refreshes the positions tab on screen; nothing secret
// reaches standard error on the way. And one dialect of every broker family, each through
// the windows: log in, order, the fill on the push, today's deals listed, the close, and a
// cancel.
#include "TradeUiFixture.h"

#include "../sim/EventWaiter.h"
#include "../sim/SimProcess.h"
#include "foundation/catalogue/ProductCodeV3.h"
#include "quote/Vesk3Account.h"
#include "quote/Vesk3Client.h"
#include "quote/Vesk3Context.h"
#include "trade/TFindCode.h"
#include "trade/TFindHold.h"
#include "trade/TUserTradeLogin.h"
#include "trade/TradeData.h"
#include "quote/session/NetClient.h"
#include "quote/session/TQuoteUserLogonV3.h"
#include "trade/ImplTradeClientWithReturn.h"
#include "tradeui/TradeClosePosition.h"
#include "tradeui/TradeConsignView.h"
#include "tradeui/TradeDealView.h"
#include "tradeui/TradeFindView.h"
#include "tradeui/TradeHoldView.h"
#include "tradeui/TradeLoginWindowController.h"
#include "tradeui/TradeMainView.h"
#include "tradeui/TradeQueryRefresh.h"
#include "tradeui/TradeReturnSubscription.h"
#include "tradeui/TradeOrderViewController.h"
#include "tradeui/TradeOrderWindowController.h"
#include "tradeui/TradeRequestTracker.h"

#include "tradeui/ColorButtonCell.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <fstream>
#include <unistd.h>

namespace nuvela::test {
namespace {

constexpr const char* kSimPassword = "sim-pw";
constexpr const char* kSimUser = "ticket-e2e";
constexpr const char* kTrader = "PUSH-E2E-4417";
constexpr const char* kTraderPassword = "Tp-e2e-9931";
constexpr const char* kQuotePassword = "Qp-e2e-5528";

class TradeOrderSimTest : public TradeUiFixture {
protected:
    void SetUp() override {
        TradeUiFixture::SetUp();
        ASSERT_TRUE(sim.start(simArguments())) << sim.errorOutput();
        TradeAlert::setPresenter([this](const TradeAlertContent& content) {
            alerts.push_back(content);
            return content.question;  // "YES"
        });
    }

    void TearDown() override {
        ImplTradeClientWithReturn::newClient().close();
        ImplTradeClientWithReturn::newClient().setServer(std::nullopt);
        NetClient::getInstance().reset();
        QCoreApplication::processEvents();
        TradeData::getInstance().setTradeCodeTable({});
        TradeUiFixture::TearDown();
        EXPECT_EQ(sim.stop(), 0) << sim.errorOutput();
    }

    virtual std::vector<std::string> simArguments() const {
        return {"--seed", "5", "--speed", "1", "--start", "2026-12-07 10:00:00"};
    }

    template <class Request>
    std::shared_ptr<Request> ask(std::shared_ptr<Request> request) {
        bool answered = false;
        bool failed = false;
        requests.send<Request>(TradeData::getInstance().client(), request, [&](Request&, Vesk3Context& context) {
            answered = true;
            failed = context.isTransportFailed();
        });
        EXPECT_TRUE(pumpUntil([&] { return answered; }));
        EXPECT_FALSE(failed) << "the exchange with the simulator failed";
        return request;
    }

    std::vector<TradeReplyRow> positions() {
        auto hold = std::make_shared<TFindHold>();
        hold->setReqUser(std::string(kSimUser));
        hold->setReqPassword(std::string(kSimPassword));
        ask(hold);
        return hold->respIsSuccess() && hold->respData() ? *hold->respData() : std::vector<TradeReplyRow>{};
    }

    simtest::SimProcess sim;
    TradeRequestTracker requests;
};

TEST_F(TradeOrderSimTest, ABuyThroughTheTicketFillsAndTheCloseActionClosesIt) {
    const int port = sim.ports().brokerPort("jsd", "http");
    ASSERT_NE(port, 0);
    auto account = std::make_shared<Vesk3Account>();
    account->set_host("127.0.0.1");
    account->set_port(port);
    account->set_user(kSimUser);
    account->set_password(kSimPassword);
    account->set_clientType("jsd");
    account->set_protocol("http");
    auto client = Vesk3Client::newClient();
    client->set_account(account);
    TradeData::getInstance().setLogin(client, "jsd", kSimUser, kSimPassword);
    auto login = std::make_shared<TUserTradeLogin>();
    login->setReqUser(std::string(kSimUser));
    login->setReqPassWord(std::string(kSimPassword));
    ASSERT_TRUE(ask(login)->respIsSuccess());
    TradeData::getInstance().setIsLogin(true);
    // The broker's tradable codes, as the login dialog fetches them.
    auto codes = std::make_shared<TFindCode>();
    codes->setReqUser(std::string(kSimUser));
    codes->setReqPassword(std::string(kSimPassword));
    ASSERT_TRUE(ask(codes)->respIsSucess());
    // The first code the broker trades (cell 0 of the first row after the titles); the
    // simulator's contract months follow its date, so none is written here.
    const TradeReplyTable table = RequestTrade::readTableRaw(codes->respContext());
    ASSERT_GE(table.size(), 2u);
    ASSERT_FALSE(table[1].empty());
    const std::string code(table[1].front());
    auto product = std::make_shared<ProductCodeV3>();
    product->setAlias(code);
    product->setProductCodeType(ProductCodeV3::kFutures);
    auto exchange = std::make_shared<MarketV3>();
    exchange->setMarketName("上期所");
    exchange->productCodeArray() = {product};
    TradeData::getInstance().setTradeCodeTable({exchange});

    {
        TradeOrderWindowController window;
        window.show();
        TradeOrderViewController& ticket = *window.ticket();
        ticket.marketBox()->setCurrentIndex(0);
        ticket.marketChosen(0);
        ticket.numBox()->setEditText("1");
        ticket.priceField()->setText("999999");  // above the market: fills at once
        ticket.order(kTradeBuy);
        ASSERT_TRUE(pumpUntil([&] { return alerts.size() == 2; }));
        EXPECT_TRUE(alerts[1].informative.contains("委托成功")) << alerts[1].informative.toStdString();
        EXPECT_TRUE(pumpUntil([&] { return !window.isVisible(); }));
    }
    std::vector<TradeReplyRow> held;
    ASSERT_TRUE(pumpUntil([&] { return (held = positions()).size() == 1; }));
    ASSERT_GE(held[0].size(), 5u);
    EXPECT_EQ(held[0][2], code);

    alerts.clear();
    bool closing = false;
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<TradeOrderWindowController*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        TradeOrderViewController& ticket = *window->ticket();
        closing = ticket.isCloseMode() && ticket.codeBox()->currentText().toStdString() == code &&
                  ticket.numBox()->currentText() == "1";
        ticket.priceField()->setText("1");  // below the market: the sell fills at once
        ticket.order(kTradeSell);
    });
    ASSERT_TRUE(TradeClosePosition::run(nullptr, held[0]));
    EXPECT_TRUE(closing);
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_TRUE(alerts[1].informative.contains("委托成功")) << alerts[1].informative.toStdString();
    EXPECT_TRUE(pumpUntil([&] { return positions().empty(); }));
}

// What the program writes to its standard error (the file descriptor itself, so that
// writes below the C++ streams count too) while the object lives.
class StandardErrorCapture {
public:
    explicit StandardErrorCapture(std::string path) : mPath(std::move(path)) {
        fflush(stderr);
        mSaved = dup(STDERR_FILENO);
        const int file = open(mPath.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
        if (mSaved < 0 || file < 0) return;
        dup2(file, STDERR_FILENO);
        close(file);
        mCapturing = true;
    }
    ~StandardErrorCapture() { end(); }
    bool isCapturing() const { return mCapturing; }
    std::string end() {
        if (mCapturing) {
            fflush(stderr);
            dup2(mSaved, STDERR_FILENO);
            close(mSaved);
            mCapturing = false;
        }
        std::ifstream in(mPath);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

private:
    std::string mPath;
    int mSaved = -1;
    bool mCapturing = false;
};

// The panel resolves the broker's codes in the program's catalogue, the bundle's here: the
// simulator starts before the bundle's first contract month, so that it lists the same
// contracts under the same codes.
class TradePanelSimTest : public TradeOrderSimTest {
protected:
    std::vector<std::string> simArguments() const override {
        return {"--seed", "5", "--speed", "1", "--start", "2025-02-10 10:00:00"};
    }
};

TEST_F(TradePanelSimTest, ABuyAtTheAskComesBackOnThePushAndTheShownPositionsTabListsItWithoutAClick) {
    const int brokerPort = sim.ports().brokerPort("jsd", "http");
    ASSERT_NE(brokerPort, 0);
    ASSERT_NE(sim.ports().tradeReturn, 0) << "the simulator serves no trade-return push";
    loadCatalogue();
    // The push client's server: the simulator's kernel-chosen trade-return port.
    ImplTradeClientWithReturn::newClient().setServer(std::string("127.0.0.1"), sim.ports().tradeReturn);
    useSites({TradeSite(std::string("模拟经纪商"), std::string("127.0.0.1"), std::to_string(brokerPort), std::string("jsd"),
                        std::string("http"))});

    StandardErrorCapture capture(home + "/stderr.txt");
    ASSERT_TRUE(capture.isCapturing());

    // The quote service: the futures logon through the simulator's boot server, handed to
    // the program's connection front as the login window does.
    {
        auto account = std::make_shared<Vesk3Account>();
        account->set_host("127.0.0.1");
        account->set_port(sim.ports().boot);
        account->set_user("quote-e2e");
        account->set_password(kQuotePassword);
        account->set_company("NV");
        auto quotes = Vesk3Client::newClient();
        quotes->set_account(account);
        auto waiter = std::make_shared<simtest::EventWaiter>();
        quotes->setListener(waiter);
        auto logon = std::make_shared<TQuoteUserLogonV3>();
        quotes->sendRequest(logon);
        ASSERT_TRUE(waiter->waitFor(logon)) << "no answer to the quote logon";
        ASSERT_EQ(logon->getErrorCode(), 0);
        NetClient& front = NetClient::getInstance();
        quotes->setListener(front.listener());
        front.setNetClient(quotes);
    }

    {
        TradeMainView panel(QRect(0, 0, 1200, 400));
        panel.show();
        QSignalSpy records(panel.tradeReturns(), &TradeReturnSubscription::recordArrived);
        QTimer::singleShot(0, [&panel] {
            TradeLoginWindowController* dialog = panel.loginWindow();
            ASSERT_NE(dialog, nullptr);
            dialog->nameField()->setText(QString::fromLatin1(kTrader));
            dialog->passField()->setText(QString::fromLatin1(kTraderPassword));
            dialog->pressLogin();
        });
        QTest::mouseClick(panel.loginButton(), Qt::LeftButton);
        ASSERT_TRUE(TradeData::getInstance().isLogin());
        ASSERT_TRUE(panel.tradeReturns()->isActive());
        ASSERT_TRUE(pumpUntil([] { return !TradeData::getInstance().tradeCodeTable().empty(); }))
            << "the broker's code table never came";

        // The positions tab is the one shown; its first answer lists nothing yet.
        TradeFindView& queries = *panel.findView();
        TradeHoldView* hold = queries.holdView();
        ASSERT_NE(hold, nullptr);
        const auto tabs = queries.tabs();
        const auto holdTab = std::find(tabs.begin(), tabs.end(), static_cast<TradeQueryTab*>(hold));
        ASSERT_NE(holdTab, tabs.end());
        queries.tabView()->setCurrentIndex(static_cast<int>(holdTab - tabs.begin()));
        ASSERT_EQ(panel.shownPage(), &queries);
        ASSERT_EQ(queries.shownTab(), hold);
        EXPECT_TRUE(hold->isBusy()) << "showing the tab asked nothing";
        ASSERT_TRUE(settle());
        EXPECT_TRUE(hold->dataArray().empty()) << "a new account holds positions already";
        const int refreshesBefore = panel.queryRefresh()->refreshCount();

        // The ticket shows the product's live ask; a press on it makes the price, and the
        // buy at that price fills at once.
        std::string code;
        {
            TradeOrderWindowController window;
            window.show();
            TradeOrderViewController& ticket = *window.ticket();
            ticket.marketBox()->setCurrentIndex(0);
            ticket.marketChosen(0);
            ASSERT_NE(ticket.currentProduct(), nullptr);
            code = ticket.codeBox()->currentText().toStdString();
            ASSERT_FALSE(code.empty());
            const QString noQuote = ticket.sellJiaBt()->text();
            ASSERT_TRUE(pumpUntil([&] {
                const QString ask = ticket.sellJiaBt()->text();
                return ask != noQuote && !ask.startsWith("0/") && !ask.startsWith("0.");
            })) << "no live ask for " << code << ": " << ticket.sellJiaBt()->text().toStdString();
            QTest::mouseClick(ticket.sellJiaBt(), Qt::LeftButton);
            const QString price = ticket.priceField()->text();
            ASSERT_FALSE(price.isEmpty());
            EXPECT_TRUE(ticket.sellJiaBt()->text().startsWith(price + "/")) << price.toStdString();
            ticket.numBox()->setEditText("1");
            ticket.order(kTradeBuy);
            ASSERT_TRUE(pumpUntil([&] { return alerts.size() == 2; }));
            EXPECT_TRUE(alerts[1].informative.contains("委托成功")) << alerts[1].informative.toStdString();
            EXPECT_TRUE(pumpUntil([&] { return !window.isVisible(); }));
        }

        // The fill's record, pushed by the simulator, is this account's and refreshes the
        // positions tab on screen, which then lists the lot.
        // A record: state, order number, account, product, open/close, side, lots, price,
        // lots filled, fill price, time.
        const auto filledRecord = [&] {
            for (const QList<QVariant>& record : records) {
                const QStringList fields = record.first().toStringList();
                if (fields.size() > 8 && fields[2] == QString::fromLatin1(kTrader) &&
                    fields[3] == QString::fromStdString(code) && fields[8] == "1")
                    return true;
            }
            return false;
        };
        ASSERT_TRUE(pumpUntil(filledRecord, std::chrono::milliseconds(20000)))
            << "no record of the fill arrived; " << records.count() << " records";
        EXPECT_EQ(queries.shownTab(), hold);
        ASSERT_TRUE(pumpUntil([&] {
            for (const TradeReplyRow& row : hold->dataArray())
                if (std::find(row.begin(), row.end(), code) != row.end()) return true;
            return false;
        }, std::chrono::milliseconds(20000))) << "the positions tab never listed " << code;
        EXPECT_GT(panel.queryRefresh()->refreshCount(), refreshesBefore);
        EXPECT_EQ(hold->dataArray().size(), 1u);

        panel.loginOut();
        EXPECT_TRUE(settle());
    }

    const std::string written = capture.end();
    for (const std::string& secret : {std::string(kTraderPassword), std::string(kQuotePassword), std::string(kTrader),
                                      std::string("Param")})
        EXPECT_EQ(written.find(secret), std::string::npos) << secret << " in:\n" << written;
}

// One dialect of each broker family, over HTTP or TCP.
struct FamilyCase {
    const char* type;
    const char* protocol;
};

// Runs the close action on the row with the modal ticket selling (or buying) at a price that
// fills at once.
bool closeThrough(const TradeReplyRow& row, std::vector<TradeAlertContent>& alerts) {
    bool closing = false;
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<TradeOrderWindowController*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        TradeOrderViewController& ticket = *window->ticket();
        closing = ticket.isCloseMode() && ticket.numBox()->currentText() == "1";
        const bool sells = ticket.sellBt()->isEnabled();
        ticket.priceField()->setText(sells ? "1" : "999999");
        ticket.order(sells ? kTradeSell : kTradeBuy);
    });
    const std::size_t before = alerts.size();
    const bool ran = TradeClosePosition::run(nullptr, row);
    return ran && closing && alerts.size() == before + 2 && alerts.back().informative.contains("委托成功");
}

TEST_F(TradePanelSimTest, EveryBrokerFamilyLogsInOrdersFillsListsTheDealClosesAndCancels) {
    const FamilyCase families[] = {{"jsd", "http"}, {"hs", "tcp"}, {"sq", "http"}, {"dd", "tcp"},
                                   {"xh", "http"},  {"jw", "tcp"}, {"zss", "tcp"}};
    loadCatalogue();
    ASSERT_NE(sim.ports().tradeReturn, 0);
    ImplTradeClientWithReturn::newClient().setServer(std::nullopt);  // the site's own return port
    // A code the simulator trades, as its brokers list it.
    std::string code;
    {
        const int port = sim.ports().brokerPort("hs", "http");
        // Every site of this test has one name: the dialog offers the remembered one by its name.
        useSites({TradeSite(std::string("模拟"), std::string("127.0.0.1"), std::to_string(port), std::string("hs"),
                            std::string("http"))});
        TradeLoginWindowController dialog;
        dialog.nameField()->setText("E2E-CODES");
        dialog.passField()->setText(QString::fromLatin1(kSimPassword));
        dialog.pressLogin();
        ASSERT_TRUE(pumpUntil([&] { return dialog.phase() == TradeLoginWindowController::Phase::Idle; }));
        const auto markets = TradeData::getInstance().tradeCodeTable();
        ASSERT_FALSE(markets.empty());
        ASSERT_FALSE(markets.front()->productCodeArray().empty());
        code = markets.front()->productCodeArray().front()->Alias();
    }

    for (const FamilyCase& family : families) {
        SCOPED_TRACE(std::string(family.type) + " over " + family.protocol);
        const std::string user = std::string("E2E-") + family.type;
        const int port = sim.ports().brokerPort(family.type, family.protocol);
        ASSERT_NE(port, 0);
        TradeSite site(std::string("模拟"), std::string("127.0.0.1"), std::to_string(port), std::string(family.type),
                       std::string(family.protocol));
        site.setReturnPort(std::to_string(sim.ports().tradeReturn));
        useSites({site});
        alerts.clear();

        // Log in through the dialog: the code table, or none for the brokers without one.
        TradeLoginWindowController dialog;
        dialog.nameField()->setText(QString::fromStdString(user));
        dialog.passField()->setText(QString::fromLatin1(kSimPassword));
        dialog.pressLogin();
        ASSERT_TRUE(pumpUntil([&] { return dialog.phase() == TradeLoginWindowController::Phase::Idle; }));
        ASSERT_TRUE(TradeData::getInstance().isLogin()) << dialog.reasonField()->text().toStdString();
        TradeReturnSubscription pushes;
        QSignalSpy records(&pushes, &TradeReturnSubscription::recordArrived);
        ASSERT_TRUE(pushes.start(TradeData::getInstance().client()));
        pumpFor(std::chrono::milliseconds(500));  // the push connection is up before the order's records go out

        // The order, through the ticket.
        {
            TradeOrderWindowController window;
            window.show();
            TradeOrderViewController& ticket = *window.ticket();
            ticket.searchFromCodetable(code);
            ASSERT_NE(ticket.currentProduct(), nullptr) << "the ticket offers no " << code;
            ticket.numBox()->setEditText("1");
            ticket.priceField()->setText("999999");  // above the market: fills at once
            ticket.order(kTradeBuy);
            ASSERT_TRUE(pumpUntil([&] { return alerts.size() == 2; }));
            ASSERT_TRUE(alerts[1].informative.contains("委托成功")) << alerts[1].informative.toStdString();
        }
        // Its fill, on the push.
        const auto filled = [&] {
            for (const QList<QVariant>& record : records) {
                const QStringList fields = record.first().toStringList();
                if (fields.size() > 8 && fields[2] == QString::fromStdString(user) &&
                    fields[3] == QString::fromStdString(code) && fields[8] == "1")
                    return true;
            }
            return false;
        };
        ASSERT_TRUE(pumpUntil(filled, std::chrono::milliseconds(20000))) << records.count() << " records";

        // Today's deals list it.
        TradeFindView queries(QRect(0, 0, 1100, 400));
        TradeDealView& deals = *queries.dealView();
        deals.netRequest();
        ASSERT_TRUE(pumpUntil([&] { return !deals.isBusy(); }));
        EXPECT_FALSE(deals.isNotOffered());
        ASSERT_EQ(deals.dataArray().size(), 1u);
        const TradeReplyRow& deal = deals.dataArray().front();
        EXPECT_NE(std::find(deal.begin(), deal.end(), code), deal.end()) << deal;

        // The close, from the positions row.
        TradeHoldView& hold = *queries.holdView();
        hold.netRequest();
        ASSERT_TRUE(pumpUntil([&] { return !hold.isBusy(); }));
        ASSERT_EQ(hold.dataArray().size(), 1u);
        ASSERT_TRUE(closeThrough(hold.dataArray().front(), alerts));
        EXPECT_TRUE(pumpUntil([&] {
            hold.netRequest();
            return pumpUntil([&] { return !hold.isBusy(); }) && hold.dataArray().empty();
        })) << "the position stays";

        // A cancel of a resting order, from the open-orders row.
        alerts.clear();
        {
            TradeOrderViewController ticket;
            ticket.searchFromCodetable(code);
            ticket.numBox()->setEditText("1");
            ticket.priceField()->setText("1");  // far below the market: rests
            ticket.order(kTradeBuy);
            ASSERT_TRUE(pumpUntil([&] { return alerts.size() == 2; }));
            ASSERT_TRUE(alerts[1].informative.contains("委托成功")) << alerts[1].informative.toStdString();
        }
        TradeConsignView& orders = *queries.consignView();
        orders.netRequest();
        ASSERT_TRUE(pumpUntil([&] { return !orders.isBusy(); }));
        const auto resting = std::find_if(orders.dataArray().begin(), orders.dataArray().end(),
                                          [](const TradeReplyRow& row) { return !row.empty() && row[0] == "已报入"; });
        ASSERT_NE(resting, orders.dataArray().end());
        orders.cdClick(TradeConsignView::kCancelTag, *resting);
        ASSERT_TRUE(pumpUntil([&] { return alerts.size() == 3; }));
        EXPECT_TRUE(alerts[2].informative.contains("撤单成功")) << alerts[2].informative.toStdString();

        pushes.stop();
        ASSERT_TRUE(settle());
    }
}

}  // namespace
}  // namespace nuvela::test
