// The detail-quote panel hosted in a page, against the fake futures and stock quote
// servers over loopback: which snapshots, pushes and day answers it takes, the deal a push
// makes, and a panel that comes back to life after its connection was lost.
#include "DetailQuoteFixture.h"

#include "foundation/catalogue/APData.h"
#include "panels/FieldTableView.h"
#include "panels/PulsateTableView.h"
#include "panels/record/FieldLayoutFile.h"
#include "platform/Files.h"
#include "quote/messages/QuoteFieldId.h"
#include "quote/messages/TQuoteSetCodeV3.h"
#include "quote/session/NetClient.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace nuvela::panelstest {
namespace {

class DetailQuoteLiveTest : public DetailQuoteFixture {
protected:
    void SetUp() override {
        DetailQuoteFixture::SetUp();
        connectClients();
        openPage();
    }
    DetailQuoteViewController& panel() { return page->panel(); }
    // Shows the product and waits until its quote and its day's deals are on the panel and
    // the server pushes it (the subscription may arrive after the snapshot's answer).
    void showLoaded(const ProductPtr& product) {
        show(product);
        ASSERT_TRUE(test::waitUntil([&] { return panel().hasQuote() && panel().dayTicks().loaded(); }, 5000));
        FakeQuoteMarket& market = product->productCodeType() == ProductCodeV3::kStocks ? *stockMarket : *futuresMarket;
        ASSERT_TRUE(market.waitForSubscriptions({static_cast<int32_t>(product->CodeIndex())}));
    }
    // Subscribes the code on a client without asking for its snapshot.
    void subscribeOnly(int32_t productType, int32_t code) {
        auto subscription = std::make_shared<TQuoteSetCodeV3>();
        subscription->addCode(code);
        NetClient::getInstance().sendRequest(productType, subscription, this);
    }
    ~DetailQuoteLiveTest() override { NetClient::getInstance().forgetPage(this); }
};

TEST_F(DetailQuoteLiveTest, ShowsTheProductItsQuoteAndTheNewestDeals) {
    showLoaded(copper);
    EXPECT_EQ(panel().name()->text(), QString::fromUtf8("沪铜2603"));
    EXPECT_EQ(panel().code()->text(), QStringLiteral("CU2603"));
    EXPECT_EQ(valueOf(QuoteFieldId::kLast), QStringLiteral("7004.0"));
    EXPECT_EQ(valueOf(QuoteFieldId::kForeClose), QStringLiteral("7000.0"));
    EXPECT_EQ(panel().fieldTables().left.size(), 9u) << "the futures defaults: 18 fields";
    EXPECT_TRUE(test::waitUntil([&] { return tickRowCount() > 0; }));
    const int rows = tickRowCount();
    EXPECT_LT(rows, kTicks) << "only the rows that fit";
    const TickRow& newest = panel().pulsateTableView()->rows().back();
    EXPECT_EQ(newest.priceText, "7004.0");
    EXPECT_EQ(newest.timeText, "09:02:00");
    EXPECT_EQ(newest.volume, 10);
}

TEST_F(DetailQuoteLiveTest, APushBeforeTheSnapshotChangesNothing) {
    // The panel is reset to the product, but no snapshot was asked: only the subscription.
    APData::getInstance().setCurrentSelectProductCode(copper);
    panel().actionPerformed(kActionProductSelected, std::monostate{}, copper);
    subscribeOnly(ProductCodeV3::kFutures, kCopper);
    ASSERT_TRUE(futuresMarket->waitForSubscriptions({kCopper}));
    const int before = page->pushes();
    futuresMarket->pushChanges(10, 0, 1, {TSingleHQV3(kCopper, QuoteFieldId::kLast, 71111)});
    ASSERT_TRUE(pushesReached(before + 1));
    EXPECT_FALSE(panel().hasQuote());
    EXPECT_EQ(valueOf(QuoteFieldId::kLast), QStringLiteral("0"));
    EXPECT_EQ(panel().currentQuote()._currentHQ().Last_Price, 0);
}

TEST_F(DetailQuoteLiveTest, OnlyPushesOfTheProductOnItsOwnClientCount) {
    showLoaded(copper);
    // The stock with the copper's code index changes on the stock server: not the copper.
    subscribeOnly(ProductCodeV3::kStocks, kBank);
    ASSERT_TRUE(stockMarket->waitForSubscriptions({kBank}));
    int pushes = page->pushes();
    stockMarket->pushChanges(10, 0, 1, {TSingleHQV3(kBank, QuoteFieldId::kLast, 99999)});
    ASSERT_TRUE(pushesReached(pushes + 1));
    EXPECT_EQ(valueOf(QuoteFieldId::kLast), QStringLiteral("7004.0"));

    // The copper's own push counts.
    pushes = page->pushes();
    futuresMarket->pushChanges(10, 0, 2, {TSingleHQV3(kCopper, QuoteFieldId::kLast, 70123)});
    ASSERT_TRUE(pushesReached(pushes + 1));
    EXPECT_EQ(valueOf(QuoteFieldId::kLast), QStringLiteral("7012.3"));

    // After a move to the zinc, the copper's pushes no longer count.
    showLoaded(zinc);
    EXPECT_EQ(valueOf(QuoteFieldId::kLast), QStringLiteral("20040"));
    pushes = page->pushes();
    futuresMarket->pushChanges(10, 0, 3, {TSingleHQV3(kCopper, QuoteFieldId::kLast, 70999)});
    ASSERT_TRUE(pushesReached(pushes + 1));
    EXPECT_EQ(valueOf(QuoteFieldId::kLast), QStringLiteral("20040"));
    EXPECT_EQ(panel().currentQuote()._currentHQ().CodeIndex, kZinc);
}

TEST_F(DetailQuoteLiveTest, APushThatMovesTheVolumeAddsOneDealCarryingTheWholeMessage) {
    showLoaded(copper);
    ASSERT_TRUE(test::waitUntil([&] { return tickRowCount() > 0; }));
    const std::size_t dealsBefore = panel().dayTicks().size();
    const int pushes = page->pushes();
    // The volume comes first in the message; the deal must still carry the price, open
    // interest and book that follow it.
    futuresMarket->pushChanges(10, 0, 5,
                               {TSingleHQV3(kCopper, QuoteFieldId::kVolume, 10 * kTicks + 6),
                                TSingleHQV3(kCopper, QuoteFieldId::kLast, 70050),
                                TSingleHQV3(kCopper, QuoteFieldId::kOpenInterest, 5000 + kTicks + 4),
                                TSingleHQV3(kCopper, QuoteFieldId::levelId(1, QuoteFieldId::kBuyPrice), 70049),
                                TSingleHQV3(kCopper, QuoteFieldId::levelId(1, QuoteFieldId::kSellPrice), 70050)});
    ASSERT_TRUE(pushesReached(pushes + 1));
    ASSERT_EQ(panel().dayTicks().size(), dealsBefore + 1) << "one deal for the whole message";
    const TickRow& newest = panel().pulsateTableView()->rows().back();
    EXPECT_EQ(newest.priceText, "7005.0");
    EXPECT_EQ(newest.timeText, "10:00:05");
    EXPECT_EQ(newest.volume, 6);
    EXPECT_EQ(newest.opened, 5);  // 6 lots, open interest up 4
    EXPECT_EQ(newest.closed, 1);
    EXPECT_EQ(newest.arrow, TickArrow::Up) << "at the ask";

    // A push that does not move the volume makes no deal.
    futuresMarket->pushChanges(10, 0, 6, {TSingleHQV3(kCopper, QuoteFieldId::kLast, 70060)});
    ASSERT_TRUE(pushesReached(pushes + 2));
    EXPECT_EQ(panel().dayTicks().size(), dealsBefore + 1);
    EXPECT_EQ(valueOf(QuoteFieldId::kLast), QStringLiteral("7006.0"));
}

TEST_F(DetailQuoteLiveTest, PushTimesRollPastMidnightAndADamagedTimeMovesNoClock) {
    showLoaded(copper);
    int pushes = page->pushes();
    futuresMarket->pushChanges(23, 59, 58, {TSingleHQV3(kCopper, QuoteFieldId::kLast, 70010)});
    ASSERT_TRUE(pushesReached(pushes + 1));
    EXPECT_EQ(panel().currentQuote()._currentHQ().UpdateTime, dayStamp(23, 59, 58));
    pushes = page->pushes();
    futuresMarket->pushChanges(0, 0, 2, {TSingleHQV3(kCopper, QuoteFieldId::kLast, 70020)});
    ASSERT_TRUE(pushesReached(pushes + 1));
    EXPECT_EQ(panel().currentQuote()._currentHQ().UpdateTime, dayStamp(24, 0, 2)) << "the next day";
    pushes = page->pushes();
    futuresMarket->pushChanges(99, 0, 0, {TSingleHQV3(kCopper, QuoteFieldId::kLast, 70030)});
    ASSERT_TRUE(pushesReached(pushes + 1));
    EXPECT_EQ(valueOf(QuoteFieldId::kLast), QStringLiteral("7003.0"));
    EXPECT_EQ(panel().currentQuote()._currentHQ().UpdateTime, dayStamp(24, 0, 2));
}

TEST_F(DetailQuoteLiveTest, TheSnapshotSentAgainAfterAReconnectIsTaken) {
    showLoaded(copper);
    _tCurrentHQ moved = *futuresMarket->quote(kCopper);
    moved.Last_Price = 71234;
    futuresMarket->setQuote(moved);
    const int firstConnection = lastLogonConnection(*futuresDesk);
    futures.closeConnection(firstConnection);
    ASSERT_TRUE(futuresDesk->waitForLogons(2, 10s));
    EXPECT_TRUE(test::waitUntil([&] { return valueOf(QuoteFieldId::kLast) == QStringLiteral("7123.4"); }, 10000));
    // Pushes reach the panel again on the new connection.
    const int secondConnection = lastLogonConnection(*futuresDesk);
    ASSERT_TRUE(test::waitUntil([&] { return futuresMarket->subscriptions(secondConnection).count(kCopper) > 0; }));
    futuresMarket->pushChanges(11, 0, 0, {TSingleHQV3(kCopper, QuoteFieldId::kLast, 71300)});
    EXPECT_TRUE(test::waitUntil([&] { return valueOf(QuoteFieldId::kLast) == QStringLiteral("7130.0"); }));
}

TEST_F(DetailQuoteLiveTest, AWholeQuotePushedForANewDayReplacesTheQuote) {
    showLoaded(copper);
    _tCurrentHQ nextDay = *futuresMarket->quote(kCopper);
    nextDay.UpdateTime = dayStamp(24 + 8, 55, 0);
    nextDay.Fore_Close_Price = 71000;
    nextDay.Last_Price = 71000;
    futuresMarket->setQuote(nextDay);
    ASSERT_EQ(futuresMarket->pushQuotes({kCopper}), 1);
    EXPECT_TRUE(test::waitUntil([&] { return valueOf(QuoteFieldId::kForeClose) == QStringLiteral("7100.0"); }));
    EXPECT_EQ(panel().currentQuote()._currentHQ().UpdateTime, dayStamp(24 + 8, 55, 0));
}

TEST_F(DetailQuoteLiveTest, OtherActionsLeaveThePanelAsItIs) {
    showLoaded(copper);
    APData::getInstance().setCurrentSelectProductCode(zinc);
    for (const int32_t action : {1, 7, 4, 0}) page->panel().actionPerformed(action, std::monostate{}, zinc);
    EXPECT_EQ(panel().product(), copper);
    EXPECT_TRUE(panel().hasQuote());
    EXPECT_EQ(valueOf(QuoteFieldId::kLast), QStringLiteral("7004.0"));
    // A refresh resets it to the product selected now.
    page->actionPerformed(kActionRefresh, std::monostate{}, std::monostate{});
    EXPECT_EQ(panel().product(), zinc);
    EXPECT_EQ(valueOf(QuoteFieldId::kLast), QStringLiteral("0")) << "until the zinc's snapshot";
    EXPECT_TRUE(test::waitUntil([&] { return valueOf(QuoteFieldId::kLast) == QStringLiteral("20040"); }));
}

TEST_F(DetailQuoteLiveTest, OnTheKLinePageAPeriodChangeReloadsThePanelWhichKeepsOneQuote) {
    screen.page = nullptr;
    KLinePanelPage kline;
    screen.page = &kline;
    kline.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&kline));
    APData::getInstance().setCurrentSelectProductCode(copper);
    // A new period: the page passes it to the panel as itself and as a product selection.
    kline.actionPerformed(kActionKLinePeriod, std::monostate{}, copper);
    EXPECT_EQ(kline.panel().product(), copper);
    ASSERT_TRUE(test::waitUntil([&] { return kline.panel().hasQuote() && kline.panel().dayTicks().loaded(); }));
    const TCurrentHQ* shared = &kline.panel().currentQuote();
    EXPECT_EQ(shared->_currentHQ().Last_Price, kCopperClose + kTicks);
    const int pushes = kline.pushes();
    futuresMarket->pushChanges(10, 1, 0, {TSingleHQV3(kCopper, QuoteFieldId::kHigh, 70444)});
    ASSERT_TRUE(test::waitUntil([&] { return kline.pushes() > pushes; }));
    EXPECT_EQ(kline.panel().currentQuote()._currentHQ().High_Price, 70444);
    EXPECT_EQ(&kline.panel().currentQuote(), shared) << "the same object after a push";
    screen.page = page.get();
}

TEST_F(DetailQuoteLiveTest, AStockShowsItsBookLayoutWithSeparators) {
    showLoaded(bank);
    EXPECT_EQ(panel().fieldTables().left.size(), 16u);
    EXPECT_EQ(panel().fieldTableView1()->separatorRows(), (std::vector<int>{5, 10}));
    EXPECT_EQ(valueOf(QuoteFieldId::kLast), QStringLiteral("12.74"));
    EXPECT_TRUE(fileExists(FieldLayoutFile::path(APData::getInstance().nuvelaDir(), ProductCodeV3::kStocks)));
    showLoaded(copper);
    EXPECT_TRUE(panel().fieldTableView1()->separatorRows().empty());
}

}  // namespace
}  // namespace nuvela::panelstest
