// The order ticket's live quote against the fake futures quote server, logged on through
// the fake boot server: the snapshot and the pushes of the ticket's product on the quote
// buttons, pushes of other products ignored, and a ticket that is gone taking nothing.
#include "SessionTestSupport.h"

#include "foundation/catalogue/MarketV3.h"
#include "foundation/catalogue/ProductCodeV3.h"
#include "quote/messages/TQuoteSetCodeV3.h"
#include "quote/session/NetClient.h"
#include "trade/TradeData.h"
#include "tradeui/ColorButtonCell.h"
#include "tradeui/TradeOrderViewController.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

namespace nuvela {
namespace {

using namespace std::chrono_literals;

constexpr int32_t kCopper = 501;  // two implied decimals
constexpr int32_t kRebar = 502;   // none

ProductPtr quotedProduct(int32_t code, const std::string& alias, uint32_t dot) {
    auto p = std::make_shared<ProductCodeV3>();
    p->setCodeIndex(static_cast<uint32_t>(code));
    p->setAlias(alias);
    p->setName(alias);
    p->setDot(dot);
    p->setValid(true);
    p->setProductCodeType(ProductCodeV3::kFutures);
    return p;
}

_tCurrentHQ quoteOf(int32_t code, int64_t bid, int64_t bidVolume, int64_t ask, int64_t askVolume, int64_t high,
                    int64_t low) {
    _tCurrentHQ quote{};
    quote.CodeIndex = code;
    quote.Last_Price = bid;
    quote.High_Price = high;
    quote.Low_Price = low;
    quote.bspv[1] = _tCurrentHqBSPV{bid, bidVolume, ask, askVolume};
    return quote;
}

class TradeOrderQuoteTest : public sessiontest::SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        NetClient& front = NetClient::getInstance();
        auto login = std::make_shared<sessiontest::RecordingListener>();
        auto client = quoteClient(login);
        ASSERT_EQ(bootLogOn(client, *login), 0);
        client->setListener(front.listener());
        front.setNetClient(client);
        futuresMarket->setQuote(quoteOf(kCopper, 12345, 7, 12350, 9, 12500, 12000));
        futuresMarket->setQuote(quoteOf(kRebar, 3312, 40, 3313, 41, 3350, 3290));

        auto market = std::make_shared<MarketV3>();
        market->setMarketName("上期所");
        market->productCodeArray() = {quotedProduct(kCopper, "cu2503", 2), quotedProduct(kRebar, "rb2505", 0)};
        TradeData::getInstance().setTradeCodeTable({market});
        TradeData::getInstance().setIsTradePing(false);
    }

    void TearDown() override {
        NetClient::getInstance().reset();
        QCoreApplication::processEvents();
        TradeData::getInstance().setTradeCodeTable({});
        SessionTest::TearDown();
    }

    static bool pumpUntil(const std::function<bool()>& pred) { return QTest::qWaitFor(pred, 10000); }
};

TEST_F(TradeOrderQuoteTest, TheSnapshotAndThePushesOfItsProductShowOnTheButtonsAndOthersAreIgnored) {
    TradeOrderViewController ticket;
    ticket.show();
    // No number before a quote: the four buttons stand blank.
    for (CustomButton* quote : {ticket.buyJiaBt(), ticket.sellJiaBt(), ticket.ztBt(), ticket.dtBt()})
        EXPECT_EQ(quote->text(), "") << "a number stands on a quote button before any quote";
    ticket.marketBox()->setCurrentIndex(0);
    ticket.marketChosen(0);
    ASSERT_EQ(ticket.currentProduct()->CodeIndex(), static_cast<uint32_t>(kCopper));
    EXPECT_EQ(ticket.codeBox()->currentText(), "cu2503");

    ASSERT_TRUE(pumpUntil([&] { return ticket.buyJiaBt()->text() == "123.45/7"; })) << ticket.buyJiaBt()->text().toStdString();
    EXPECT_EQ(ticket.sellJiaBt()->text(), "123.50/9");
    EXPECT_EQ(ticket.ztBt()->text(), "125.00");
    EXPECT_EQ(ticket.dtBt()->text(), "120.00");
    EXPECT_EQ(ticket.buyJiaBt()->cell().textColor(), QColor(Qt::blue));
    EXPECT_EQ(ticket.sellJiaBt()->cell().textColor(), QColor(125, 0, 0));
    ASSERT_TRUE(futuresMarket->waitForSubscriptions({kCopper}));

    // Another product subscribed by someone else: its push reaches the ticket and must
    // change nothing; the copper push after it shows that it was handled.
    auto other = std::make_shared<TQuoteSetCodeV3>();
    other->addCode(kRebar);
    const int otherKey = 0;
    ASSERT_TRUE(NetClient::getInstance().sendRequest(ProductCodeV3::kFutures, other, &otherKey));
    ASSERT_TRUE(futuresMarket->waitForSubscriptions({kRebar}));
    futuresMarket->pushChanges(9, 30, 0, {TSingleHQV3(kRebar, 14, 99999), TSingleHQV3(kRebar, 7, 99999)});
    futuresMarket->pushChanges(9, 30, 1, {TSingleHQV3(kCopper, 9, 12360)});  // a last price only
    futuresMarket->pushChanges(9, 30, 2, {TSingleHQV3(kRebar, 16, 1), TSingleHQV3(kCopper, 15, 11),
                                          TSingleHQV3(kCopper, 16, 12355), TSingleHQV3(kCopper, 7, 12600)});
    ASSERT_TRUE(pumpUntil([&] { return ticket.sellJiaBt()->text() == "123.55/9"; })) << ticket.sellJiaBt()->text().toStdString();
    EXPECT_EQ(ticket.buyJiaBt()->text(), "123.45/11");
    EXPECT_EQ(ticket.ztBt()->text(), "126.00");
    EXPECT_EQ(ticket.dtBt()->text(), "120.00");
    NetClient::getInstance().forgetPage(&otherKey);

    // A press on the bid puts its price into the price field.
    QTest::mouseClick(ticket.buyJiaBt(), Qt::LeftButton);
    EXPECT_EQ(ticket.priceField()->text(), "123.45");
    QTest::mouseClick(ticket.ztBt(), Qt::LeftButton);
    EXPECT_EQ(ticket.priceField()->text(), "126.00");
}

TEST_F(TradeOrderQuoteTest, ChoosingAnotherProductShowsItsQuoteAndATicketThatIsGoneTakesNothing) {
    {
        TradeOrderViewController ticket;
        ticket.marketBox()->setCurrentIndex(0);
        ticket.marketChosen(0);
        ASSERT_TRUE(pumpUntil([&] { return ticket.buyJiaBt()->text() == "123.45/7"; }));
        ticket.codeBox()->setCurrentIndex(1);
        ticket.productChosen(1);
        ASSERT_TRUE(pumpUntil([&] { return ticket.buyJiaBt()->text() == "3312/40"; })) << ticket.buyJiaBt()->text().toStdString();
        EXPECT_EQ(ticket.sellJiaBt()->text(), "3313/41");
        ASSERT_TRUE(futuresMarket->waitForSubscriptions({kRebar}));
        // A copper push is no longer the ticket's.
        futuresMarket->pushChanges(9, 31, 0, {TSingleHQV3(kCopper, 14, 1), TSingleHQV3(kRebar, 14, 3320)});
        ASSERT_TRUE(pumpUntil([&] { return ticket.buyJiaBt()->text() == "3320/40"; }));
    }
    // The ticket is gone: a push and a snapshot on their way find nobody (clean under ASan).
    futuresMarket->pushChanges(9, 32, 0, {TSingleHQV3(kRebar, 14, 3330)});
    QTest::qWait(200);
}

}  // namespace
}  // namespace nuvela
