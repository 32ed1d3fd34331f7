// The price table against the fake futures and stock quote servers over loopback: the
// rows it asks for (and asks for again on scroll, resize and tab change), how answers and
// pushes reach the cells, the short enlargement of changed cells, the colours of the
// user's settings, and a table that comes back to life after its connection was lost.
#include "PriceTableFixture.h"

#include "foundation/catalogue/APData.h"
#include "quote/messages/QuoteFieldId.h"
#include "quote/messages/TCurrentHQ.h"
#include "quotelist/PriceTableModel.h"
#include "shell/kit/APTableView.h"
#include "shell/kit/TableFontAndColor.h"
#include "shell/kit/TabsView.h"

#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>

namespace nuvela::pricetabletest {
namespace {

using Clock = std::chrono::steady_clock;

class PriceTableLiveTest : public PriceTableFixture {
protected:
    void SetUp() override {
        PriceTableFixture::SetUp();
        connectClients();
    }
    // Waits until the snapshots the futures server received since it was last cleared ask
    // for exactly these codes.
    bool waitForSnapshotOf(const std::set<int32_t>& codes) {
        return test::waitUntil([&] { return allCodes(codeLists(futures, 123)) == codes; }, 5000);
    }
    void scrollTo(int topRow) { page->tableView()->verticalScrollBar()->setValue(topRow); }
};

TEST_F(PriceTableLiveTest, AsksForTheRowsAroundTheVisibleOnesOnOpenScrollResizeAndTabChange) {
    openPage();
    ASSERT_EQ(page->pageRows(), kVisibleRows);
    ASSERT_EQ(page->marketArrayIndex(), kFuturesMarket) << "the second market is shown first";
    ASSERT_TRUE(waitForSnapshotOf(codesOfRows(0, 40)));
    EXPECT_TRUE(futuresMarket->waitForSubscriptions(codesOfRows(0, 40)));
    EXPECT_TRUE(stock.framesWithOpcode(123).empty()) << "no stock among the rows: nothing asked of the stock server";

    // Half a page down asks for nothing; one row more asks for the window around row 11.
    futures.clearFrames();
    scrollTo(10);
    EXPECT_EQ(page->rowStartIndex(), 10);
    scrollTo(11);
    ASSERT_TRUE(waitForSnapshotOf(codesOfRows(1, 40)));
    EXPECT_EQ(codeLists(futures, 123).size(), 1u) << "one request, half a page was not enough";
    EXPECT_EQ(page->lastRequestedWindow(), (PriceTableWindow{1, 40}));

    // Taller: more rows fit, so a longer window.
    futures.clearFrames();
    page->resize(page->width(), pageHeightFor(30));
    EXPECT_EQ(page->pageRows(), 30);
    ASSERT_TRUE(waitForSnapshotOf(codesOfRows(0, 60)));
    EXPECT_EQ(page->lastRequestedWindow(), (PriceTableWindow{0, 60})) << "half of 30 rows above row 11 is the top";

    // Another market: its rows from the top, on the server of their kind.
    futures.clearFrames();
    const int requestsBeforeTab = page->windowRequests();
    page->tabView()->clickAction(kStockMarket + 1);
    ASSERT_EQ(page->currentProducts().size(), static_cast<std::size_t>(kStockCount));
    EXPECT_TRUE(test::waitUntil([&] { return allCodes(codeLists(stock, 123)) == codesOfRows(0, kStockCount); }));
    EXPECT_TRUE(codeLists(futures, 123).empty());
    EXPECT_EQ(page->windowRequests(), requestsBeforeTab + 1) << "one window for the new list";
    EXPECT_EQ(page->selectedRow(), 0) << "a tab change selects the first row";
}

TEST_F(PriceTableLiveTest, AWindowOfMoreThan255RowsGoesOutInRequestsOfAtMost255Codes) {
    openPage(130);  // 260 rows asked for
    ASSERT_EQ(page->pageRows(), 130);
    const std::set<int32_t> expected = codesOfRows(0, 260);
    ASSERT_TRUE(test::waitUntil([&] { return allCodes(codeLists(futures, 123)) == expected; }));
    ASSERT_TRUE(futuresMarket->waitForSubscriptions(expected));
    std::size_t snapshotCodes = 0;
    for (const auto& list : codeLists(futures, 123)) {
        EXPECT_LE(list.size(), 255u);
        snapshotCodes += list.size();
    }
    EXPECT_EQ(snapshotCodes, expected.size()) << "each code asked for once";
    for (const auto& list : codeLists(futures, 209)) EXPECT_LE(list.size(), 255u);
    EXPECT_TRUE(waitForText(259, kLastColumn, "12.60")) << "the answers of every request fill their rows";
}

TEST_F(PriceTableLiveTest, APushChangesOnlyItsCellsAndOnlyThoseFlashForAboutFiftyMilliseconds) {
    openPage();
    ASSERT_TRUE(waitForText(2, kLastColumn, "10.03"));
    ASSERT_TRUE(futuresMarket->waitForSubscriptions(codesOfRows(0, 40)));
    EXPECT_EQ(page->model().cellText(2, kNameColumn), "期货3");
    EXPECT_EQ(page->model().cellText(50, kLastColumn), "--") << "outside the window: no quote yet";

    // Each font change, noted as it happens: when a cell starts and stops being large.
    struct FontChange {
        int row, column;
        bool large;
        Clock::time_point at;
    };
    std::vector<FontChange> fontChanges;
    bool onlySingleCells = true;  // a range would repaint the whole table
    QObject::connect(&page->model(), &QAbstractItemModel::dataChanged, page.get(),
                     [&](const QModelIndex& from, const QModelIndex& to) {
                         onlySingleCells = onlySingleCells && from == to;
                         for (int row = from.row(); row <= to.row(); ++row)
                             for (int column = from.column(); column <= to.column(); ++column)
                                 fontChanges.push_back({row, column, page->model().flash().isFlashing(row, column),
                                                        Clock::now()});
                     });

    // Row 2 gets a new last price and volume; row 6 a settlement price, which is no column.
    const auto pushed = Clock::now();
    futuresMarket->pushChanges(10, 11, 12, {TSingleHQV3(3, QuoteFieldId::kLast, 1234),
                                            TSingleHQV3(3, QuoteFieldId::kVolume, 777),
                                            TSingleHQV3(7, QuoteFieldId::kSettlement, 1500)});
    ASSERT_TRUE(waitForText(2, kLastColumn, "12.34"));
    EXPECT_EQ(page->model().cellText(2, kVolumeColumn), "777");
    EXPECT_EQ(page->model().cellText(2, kTimeColumn), "10:11:12");
    EXPECT_EQ(page->model().cellText(6, kTimeColumn), "10:11:12") << "a field that is no column still moves the time";
    EXPECT_EQ(page->model().cellText(6, kLastColumn), "10.07");

    std::set<std::pair<int, int>> enlarged, redrawn;
    for (const auto& change : fontChanges) {
        redrawn.insert({change.row, change.column});
        if (change.large) enlarged.insert({change.row, change.column});
    }
    EXPECT_EQ(enlarged, (std::set<std::pair<int, int>>{{2, kLastColumn}, {2, kVolumeColumn}}));
    EXPECT_EQ(redrawn, (std::set<std::pair<int, int>>{{2, kLastColumn}, {2, kVolumeColumn}, {2, kTimeColumn},
                                                      {6, kTimeColumn}}));
    EXPECT_TRUE(onlySingleCells);

    // Back to the normal font on its own, after about 0.05 s.
    ASSERT_TRUE(test::waitUntil([&] { return page->model().flash().flashingCount() == 0; }, 2000));
    EXPECT_EQ(page->model().cellFont(2, kLastColumn), TableFontAndColor::share().tableFont());
    Clock::time_point started{}, ended{};
    for (const auto& change : fontChanges) {
        if (change.row != 2 || change.column != kLastColumn) continue;
        if (change.large && started == Clock::time_point{}) started = change.at;
        if (!change.large && started != Clock::time_point{}) ended = change.at;
    }
    ASSERT_NE(ended, Clock::time_point{}) << "the cell was redrawn in the normal font";
    EXPECT_GE(ended - started, PriceTableFlash::kDuration - 5ms);
    EXPECT_LT(ended - pushed, 2s);
}

TEST_F(PriceTableLiveTest, FuturesAndStocksSharingACodeIndexNeverTakeEachOthersQuotes) {
    APData::getInstance().setArrayMyself({futuresProduct(5), stockProduct(5)});
    openPage();
    page->tabView()->clickAction(PriceTableView::kOwnListTab);
    ASSERT_TRUE(page->isMySelfTab());
    ASSERT_TRUE(waitForText(0, kLastColumn, "10.05"));
    ASSERT_TRUE(waitForText(1, kLastColumn, "50.05"));
    ASSERT_TRUE(futuresMarket->waitForSubscriptions({5}));
    ASSERT_TRUE(stockMarket->waitForSubscriptions({5}));

    stockMarket->pushChanges(10, 0, 1, {TSingleHQV3(5, QuoteFieldId::kLast, 5020)});
    ASSERT_TRUE(waitForText(1, kLastColumn, "50.20"));
    futuresMarket->pushChanges(10, 0, 2, {TSingleHQV3(5, QuoteFieldId::kLast, 990)});
    ASSERT_TRUE(waitForText(0, kLastColumn, "9.90"));
    EXPECT_EQ(page->model().cellText(1, kLastColumn), "50.20") << "the future's push left the stock alone";
    futuresMarket->pushQuotes({5});  // a whole quote pushed for the future
    ASSERT_TRUE(waitForText(0, kCloseColumn, "10.00"));
    EXPECT_EQ(page->model().cellText(1, kLastColumn), "50.20");

    // Selecting the stock row gives the stock's reference price.
    QTest::mouseClick(page->tableView()->viewport(), Qt::LeftButton, {},
                      page->tableView()->visualRect(page->model().index(1, 0)).center());
    EXPECT_EQ(APData::getInstance().currentSelectProductCode(), stockProduct(5));
    EXPECT_EQ(APData::getInstance().Fore_Close_Price(), 5000);
}

TEST_F(PriceTableLiveTest, CellsTakeTheUsersColoursWhenTheyAreDrawn) {
    openPage();
    ASSERT_TRUE(waitForText(2, kLastColumn, "10.03"));
    const QColor blue(0, 0, 255);
    const QColor grey(128, 128, 128);
    TableFontAndColor::share().setUpColor(blue);
    TableFontAndColor::share().setEqualColor(grey);
    EXPECT_EQ(page->model().cellColor(2, kLastColumn), blue) << "above the previous close";
    EXPECT_EQ(page->model().cellColor(2, kCloseColumn), grey) << "equal to it";
    futuresMarket->pushChanges(10, 0, 0, {TSingleHQV3(3, QuoteFieldId::kLast, 900)});
    ASSERT_TRUE(waitForText(2, kLastColumn, "9.00"));
    EXPECT_EQ(page->model().cellColor(2, kLastColumn), TableFontAndColor::share().downColor());
    EXPECT_EQ(page->model().cellColor(2, kVolumeColumn), TableFontAndColor::share().volumeColor());
}

TEST_F(PriceTableLiveTest, AfterALostConnectionTheTableIsLiveAgainWithoutTheUser) {
    openPage();
    ASSERT_TRUE(waitForText(2, kLastColumn, "10.03"));
    ASSERT_TRUE(futuresMarket->waitForSubscriptions(codesOfRows(0, 40)));
    const int firstConnection = lastLogonConnection(*futuresDesk);
    const int requestsBefore = page->windowRequests();

    futuresMarket->setQuote([] {
        _tCurrentHQ moved;
        moved.CodeIndex = 3;
        moved.Fore_Close_Price = 1000;
        moved.Last_Price = 1111;
        return moved;
    }());
    futures.closeConnection(firstConnection);
    ASSERT_TRUE(futuresDesk->waitForLogons(2, 10s));
    const int secondConnection = lastLogonConnection(*futuresDesk);
    ASSERT_NE(secondConnection, firstConnection);

    // The window is asked for again on the new connection: its snapshot brings the quote
    // that moved meanwhile, and pushes reach the table again.
    ASSERT_TRUE(waitForText(2, kLastColumn, "11.11"));
    ASSERT_TRUE(test::waitUntil([&] { return futuresMarket->subscriptions(secondConnection).size() >= 40; }));
    futuresMarket->pushChanges(11, 0, 0, {TSingleHQV3(4, QuoteFieldId::kLast, 1444)});
    EXPECT_TRUE(waitForText(3, kLastColumn, "14.44"));
    EXPECT_EQ(page->windowRequests(), requestsBefore) << "the page did nothing: the connection front restored it";
}

TEST_F(PriceTableLiveTest, AReconnectAsksOnlyForTheRowsShownNow) {
    APData::getInstance().setArrayMyself({stockProduct(5)});
    openPage();
    page->tabView()->clickAction(PriceTableView::kOwnListTab);
    ASSERT_TRUE(waitForText(0, kLastColumn, "50.05"));
    page->tabView()->clickAction(kFuturesMarket + 1);  // no stock among the rows any more
    ASSERT_TRUE(waitForText(0, kLastColumn, "10.01"));

    const int firstConnection = lastLogonConnection(*stockDesk);
    stock.closeConnection(firstConnection);
    ASSERT_TRUE(stockDesk->waitForLogons(2, 10s));
    const int secondConnection = lastLogonConnection(*stockDesk);
    // The restored subscription goes first, the snapshots right after it, then the
    // connection idles into a keep-alive: by then every restored request is in.
    ASSERT_TRUE(stock.waitForFrames([&](const std::vector<InboundFrame>& frames) {
        bool subscribed = false;
        for (const auto& frame : frames) {
            if (frame.connectionId != secondConnection) continue;
            subscribed = subscribed || frame.opcode == 209;
            if (subscribed && frame.opcode == 120) return true;
        }
        return false;
    }));
    for (const auto& frame : stock.framesWithOpcode(123)) {
        EXPECT_NE(frame.connectionId, secondConnection) << "the stock snapshot of a list no longer shown";
    }
}

}  // namespace
}  // namespace nuvela::pricetabletest
