// The order ticket on the running simulator through the real trade transports: a one-lot
// buy through the ticket fills and the broker lists the position; the close action on that
// position row opens the prefilled ticket, whose sell closes it; the broker then lists none.
#include "TradeUiFixture.h"

#include "../sim/SimProcess.h"
#include "foundation/catalogue/ProductCodeV3.h"
#include "quote/Vesk3Account.h"
#include "quote/Vesk3Client.h"
#include "quote/Vesk3Context.h"
#include "trade/TFindCode.h"
#include "trade/TFindHold.h"
#include "trade/TUserTradeLogin.h"
#include "trade/TradeData.h"
#include "tradeui/TradeClosePosition.h"
#include "tradeui/TradeOrderViewController.h"
#include "tradeui/TradeOrderWindowController.h"
#include "tradeui/TradeRequestTracker.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

namespace nuvela::test {
namespace {

constexpr const char* kSimPassword = "sim-pw";
constexpr const char* kSimUser = "ticket-e2e";

class TradeOrderSimTest : public TradeUiFixture {
protected:
    void SetUp() override {
        TradeUiFixture::SetUp();
        ASSERT_TRUE(sim.start({"--seed", "5", "--speed", "1", "--start", "2026-12-07 10:00:00"})) << sim.errorOutput();
        TradeAlert::setPresenter([this](const TradeAlertContent& content) {
            alerts.push_back(content);
            return content.question;  // "YES"
        });
    }

    void TearDown() override {
        TradeUiFixture::TearDown();
        EXPECT_EQ(sim.stop(), 0) << sim.errorOutput();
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
    const std::string code = table[1].front();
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

}  // namespace
}  // namespace nuvela::test
