// The price table driven as the user drives it, without quotes: the arrow keys and the
// toolbar's row buttons, the double click, the main window's actions, the right-click
// menu's own-list items (saved at once and there after a restart) and their messages.
#include "PriceTableFixture.h"

#include "foundation/catalogue/APData.h"
#include "foundation/catalogue/CodeTableV3.h"
#include "platform/Bundle.h"
#include "platform/Files.h"
#include "platform/StringsTable.h"
#include "support/protocol/ProductRecordEncoder.h"
#include "quotelist/PriceTableModel.h"
#include "shell/kit/APTableView.h"
#include "shell/kit/TabsView.h"
#include "shell/kit/Toast.h"

#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace nuvela::pricetabletest {
namespace {

// Expected texts come from the same strings table the program reads, so the tests do not depend on
// the wording.
QString localized(const char* key) { return QString::fromStdString(StringsTable::localized(key)); }

class PriceTableMenuTest : public PriceTableFixture {
protected:
    // The page is opened without connectClients. It still counts the windows it asks for, which is
    // what the tests below compare.
    void SetUp() override {
        PriceTableFixture::SetUp();
        openPage();
    }
    // Found by its place, the fourth in the menu, because its text changes between adding and
    // deleting with the tab shown.
    QAction* selfItem() const { return page->rightMouseMenu()->actions().at(3); }
    // Hands the middle of the row's first cell straight to menuForEvent, in viewport coordinates,
    // in place of a real mouse event. A row that does not exist has an invalid rectangle and fails
    // here; the ASSERT leaves only this helper, and the calling test goes on.
    void rightClickRow(int row) {
        const QRect cell = page->tableView()->visualRect(page->model().index(row, 0));
        ASSERT_TRUE(cell.isValid()) << row;
        page->tableView()->menuForEvent(cell.center());
    }
    // The own list as a fresh start of the program reads it from its file.
    static std::vector<uint32_t> ownListAfterRestart() {
        // A second instance that takes over nothing but the directory, so whatever it lists was
        // read from the file and not from memory.
        APData restarted;
        restarted.setNuvelaDir(APData::getInstance().nuvelaDir());
        restarted.loadMyselfCodeFile();
        std::vector<uint32_t> codes;
        for (const auto& product : restarted.arrayMyself()) codes.push_back(product->CodeIndex());
        return codes;
    }
    // Gives code indexes only, so future 3 and stock 3 look the same. A test that cares about the
    // kind must look at the products.
    static std::vector<uint32_t> ownList() {
        std::vector<uint32_t> codes;
        for (const auto& product : APData::getInstance().arrayMyself()) codes.push_back(product->CodeIndex());
        return codes;
    }
    std::string myselfFile() const { return APData::getInstance().nuvelaDir() + "/" + APData::kMyselfFile; }
};

TEST_F(PriceTableMenuTest, ArrowKeysAndRowButtonsMoveTheSelectionAndChooseTheProduct) {
    page->doKeyUp();
    EXPECT_FALSE(page->selectedRow().has_value()) << "up without a selection does nothing";
    page->doKeyDown();
    EXPECT_EQ(page->selectedRow(), 0) << "down without a selection takes the first row";
    EXPECT_EQ(APData::getInstance().currentSelectProductCode(), futuresProducts[0]);
    page->doKeyDown();
    EXPECT_EQ(page->selectedRow(), 1);
    EXPECT_EQ(APData::getInstance().currentSelectProductCode(), futuresProducts[1]);
    // The first step goes from row 1 to row 0, the second finds no row above.
    page->doKeyUp();
    page->doKeyUp();
    EXPECT_EQ(page->selectedRow(), 0) << "up on the first row stays";

    // The toolbar's up button announces the product even when the row did not move.
    page->up();
    // Exactly one: the key moves above chose products but announced none of them.
    ASSERT_EQ(notified.size(), 1u);
    EXPECT_EQ(notified[0].first, kActionProductSelected);
    EXPECT_EQ(std::get<ProductPtr>(notified[0].second), futuresProducts[0]);

    // On the last row, down stays.
    const int last = static_cast<int>(page->currentProducts().size()) - 1;
    // Goes straight to row 299 instead of pressing the key 299 times.
    page->tableView()->selectRow(last);
    page->down();
    EXPECT_EQ(page->selectedRow(), last);
    // The last announcement is the one from down(), sent although the row stayed.
    EXPECT_EQ(std::get<ProductPtr>(notified.back().second), APData::getInstance().currentSelectProductCode());
}

TEST_F(PriceTableMenuTest, DoubleClickOpensTheTimeSharingPageForTheRow) {
    const QRect cell = page->tableView()->visualRect(page->model().index(3, 1));
    // A user's double click begins with a single one, so both are sent.
    QTest::mouseClick(page->tableView()->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(page->tableView()->viewport(), Qt::LeftButton, {}, cell.center());
    // One entry in all: the single click opens no page, and the double click asks for it once.
    EXPECT_EQ(viewsChanged, std::vector<int32_t>{kViewTimeSharing});
    ASSERT_FALSE(notified.empty());
    // Only the last announcement is compared, so the test leaves open how many the clicks send in
    // all.
    EXPECT_EQ(notified.back().first, kActionProductSelected);
    EXPECT_EQ(std::get<ProductPtr>(notified.back().second), futuresProducts[3]);
    EXPECT_EQ(APData::getInstance().currentSelectProductCode(), futuresProducts[3]);
}

TEST_F(PriceTableMenuTest, ARightClickSelectsItsRowWithoutChoosingTheProduct) {
    rightClickRow(4);
    EXPECT_EQ(page->selectedRow(), 4);
    // SetUp cleared the chosen product, and neither opening the page nor the right click has set
    // one.
    EXPECT_EQ(APData::getInstance().currentSelectProductCode(), nullptr);
    // Tab 0 is the own list, so the market at index i is at tab i + 1.
    page->tabView()->clickAction(kSmallMarket + 1);  // three rows, room below them
    // The tab change has selected a row, so the empty selection further down is the work of the
    // click.
    ASSERT_EQ(page->selectedRow(), 0);
    // Three rows end at three row heights, so a point at five lies in the empty space below them.
    QMenu* shown = page->tableView()->menuForEvent(QPoint(10, 5 * PriceTableView::kRowHeight));
    EXPECT_FALSE(page->selectedRow().has_value()) << "a click below the rows clears the selection";
    ASSERT_NE(shown, nullptr);
    for (QAction* item : shown->actions()) EXPECT_FALSE(item->isEnabled()) << "no row: every item disabled";
}

TEST_F(PriceTableMenuTest, AddingToTheOwnListSavesAtOnceAndAProductAlreadyThereIsRefused) {
    EXPECT_EQ(selfItem()->text(), localized("actionAddSelfQuoter"));
    selfItem()->trigger();  // no row selected: nothing
    EXPECT_TRUE(ownList().empty());

    rightClickRow(2);
    selfItem()->trigger();
    // Code indexes start at 1, so row 2 holds code 3.
    EXPECT_EQ(ownList(), std::vector<uint32_t>{3});
    EXPECT_EQ(ownListAfterRestart(), std::vector<uint32_t>{3});
    EXPECT_EQ(Toast::liveCount(), 1);

    // The first toast has to be gone, or the count of 1 below could be that one and not the
    // refusal's.
    ASSERT_TRUE(test::waitUntil([] { return Toast::liveCount() == 0; }, 3000));
    // Read after the wait, so a second write would carry a later time.
    const auto written = std::filesystem::last_write_time(myselfFile());
    rightClickRow(2);
    selfItem()->trigger();
    EXPECT_EQ(ownList(), std::vector<uint32_t>{3}) << "already there";
    EXPECT_EQ(std::filesystem::last_write_time(myselfFile()), written) << "the file is not written again";
    EXPECT_EQ(Toast::liveCount(), 1) << "the refusal is told";
    EXPECT_EQ(page->currentProducts().size(), futuresProducts.size()) << "the shown rows do not change";
}

// Stocks 1..10 share their code indexes with futures: the stock is another product and
// joins the own list beside the future of the same code index.
TEST_F(PriceTableMenuTest, AStockSharingAFuturesCodeIndexIsAddedBesideIt) {
    rightClickRow(2);
    selfItem()->trigger();
    ASSERT_EQ(ownList(), std::vector<uint32_t>{3});
    ASSERT_TRUE(test::waitUntil([] { return Toast::liveCount() == 0; }, 3000));

    page->tabView()->clickAction(kStockMarket + 1);
    rightClickRow(2);
    // Makes sure the row really is a stock with the future's code index; otherwise the test would
    // prove nothing.
    ASSERT_EQ(page->currentProducts().at(2)->productCodeType(), ProductCodeV3::kStocks);
    ASSERT_EQ(page->currentProducts().at(2)->CodeIndex(), 3u);
    selfItem()->trigger();
    EXPECT_EQ(ownList(), (std::vector<uint32_t>{3, 3}));
    EXPECT_EQ(ownListAfterRestart(), (std::vector<uint32_t>{3, 3}));
    ASSERT_EQ(APData::getInstance().arrayMyself().size(), 2u);
    // The codes 3 and 3 would look the same if the future had been added twice, so the kind of the
    // second entry decides.
    EXPECT_EQ(APData::getInstance().arrayMyself()[1]->productCodeType(), ProductCodeV3::kStocks);
}

TEST_F(PriceTableMenuTest, OnTheOwnListTabTheItemDeletesTheRowsEntryAndSavesAtOnce) {
    // Code indexes 1, 5 and 10, with a stock in the middle. The list is set before the tab is
    // opened, so the tab shows these three rows.
    APData::getInstance().setArrayMyself({futuresProducts[0], stockProduct(5), futuresProducts[9]});
    page->tabView()->clickAction(PriceTableView::kOwnListTab);
    EXPECT_EQ(selfItem()->text(), localized("toolBtDelSelf"));
    ASSERT_EQ(page->currentProducts().size(), 3u);

    rightClickRow(1);
    selfItem()->trigger();
    EXPECT_EQ(ownList(), (std::vector<uint32_t>{1, 10}));
    EXPECT_EQ(ownListAfterRestart(), (std::vector<uint32_t>{1, 10}));
    // Compares the products themselves, in order, so the page has to have taken over the new list.
    EXPECT_EQ(page->currentProducts(), APData::getInstance().arrayMyself()) << "the table shows the shorter list";
    EXPECT_EQ(Toast::liveCount(), 0) << "deleting tells nothing";

    // Emptied, the tab shows no rows and asks for nothing.
    rightClickRow(0);
    selfItem()->trigger();
    // Row 0 again: after the first deletion the remaining product, code 10, has moved up.
    rightClickRow(0);
    selfItem()->trigger();
    EXPECT_TRUE(ownListAfterRestart().empty());
    EXPECT_EQ(page->model().rowCount(), 0);
    // With no rows a refresh must leave the count alone, whereas with rows the refresh action
    // raises it by one, as the next test shows.
    const int requests = page->windowRequests();
    page->refresh();
    EXPECT_EQ(page->windowRequests(), requests);
}

TEST_F(PriceTableMenuTest, SelectInThePriceTableLeavesTheOwnListForTheProductsMarket) {
    page->tabView()->clickAction(PriceTableView::kOwnListTab);
    ASSERT_TRUE(page->isMySelfTab());
    // The second product of the small market, so row 1 is expected below. This local hides the
    // fixture's member of the same name.
    const ProductPtr target = CodeTableV3::getInstance().codeTableArray()[kSmallMarket]->productCodeArray().at(1);
    // The product travels as the action's second object; the first stays empty.
    page->actionPerformed(kActionSelectInPriceTable, {}, target);
    EXPECT_FALSE(page->isMySelfTab());
    EXPECT_EQ(page->marketArrayIndex(), kSmallMarket);
    EXPECT_EQ(page->tabView()->getSelected(), kSmallMarket + 1);
    EXPECT_EQ(page->selectedRow(), 1);
    // After leaving the own list the text comes from another key than the one a newly opened page
    // uses, actionAddSelfQuoter.
    EXPECT_EQ(selfItem()->text(), localized("toolBtAddSelf"));

    // No right click is needed: the row selected by the action is the one the item works on.
    selfItem()->trigger();
    EXPECT_EQ(ownList(), std::vector<uint32_t>{target->CodeIndex()}) << "the item adds to the own list again";

    const int requests = page->windowRequests();
    page->actionPerformed(kActionRefresh, {}, {});
    EXPECT_EQ(page->windowRequests(), requests + 1);
    // Carries a product just like the action above, but must not make the table ask again.
    page->actionPerformed(kActionProductSelected, {}, target);
    EXPECT_EQ(page->windowRequests(), requests + 1) << "other actions are not the table's";
}

// ---- a catalogue with fewer than two markets

struct FewMarketsCase {
    const char* name;
    bool keepSecondMarket;  // one market (the futures one), or none at all
    // Counted with the own list as tab 0.
    int shownTab;
    bool ownList;
    std::size_t rows;
};

// The fixture already derives from GoogleTest's test class, so only the parameter interface is
// added. The page is not opened in SetUp, because the markets have to be replaced first.
class PriceTableFewMarketsTest : public PriceTableFixture, public ::testing::WithParamInterface<FewMarketsCase> {
protected:
    QString selfItemText() const { return page->rightMouseMenu()->actions().at(3)->text(); }
    // The data directory's copy of the market file, which the catalogue reads, keeps at
    // most the futures market.
    void useMarkets(bool keepSecondMarket) {
        // If the file cannot be opened the text stays empty, and the ASSERT below stops the
        // helper.
        std::ifstream in(Bundle::pathForResource("MarketInfo", "xml").value_or(""));
        std::stringstream text;
        text << in.rdbuf();
        const std::string xml = text.str();
        ASSERT_FALSE(xml.empty());
        std::smatch market;
        std::string kept;
        // [\s\S] also matches line breaks, which a dot would not, and the lazy *? stops at the
        // first closing tag, so just one market is kept.
        if (keepSecondMarket && std::regex_search(xml, market, std::regex(R"(<Market MarketID="2"[\s\S]*?</Market>)"))) {
            kept = market.str();
        }
        ASSERT_TRUE(writeFileAtomically(APData::getInstance().nuvelaDir() + "/MarketInfo.xml",
                                        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<MarketInfo>\n" + kept +
                                            "\n</MarketInfo>\n"));
        CodeTableV3& catalogue = CodeTableV3::getInstance();
        if (keepSecondMarket) {
            catalogue.loadMarketInfoXml();
        } else {
            // A copy without markets gives way to the bundle's file, so the catalogue is
            // left with none only when the bundle has none either.
            const std::string bundle = Bundle::resourceDirectory();
            const std::string emptyBundle = APData::getInstance().nuvelaDir() + "/empty-bundle";
            // Checked before the resource directory is switched, so a failure here cannot leave
            // the wrong one set for later tests.
            ASSERT_EQ(::mkdir(emptyBundle.c_str(), 0700), 0);
            Bundle::setResourceDirectory(emptyBundle);
            catalogue.loadMarketInfoXml();
            // Put back right after the load, so the empty directory applies to this one call.
            Bundle::setResourceDirectory(bundle);
        }
        // Sends the futures again for the markets just loaded. By now futuresProducts holds the
        // 300 of the second market, so a single market ends up with 300 rows.
        catalogue.updateCodeTableV3("FutureTable.dat", 100, true, static_cast<uint32_t>(futuresProducts.size()),
                                    ProductRecordEncoder::encode(futuresProducts));
    }
};

TEST_P(PriceTableFewMarketsTest, ShowsWhatThereIsAndStillAsksForItsRows) {
    const FewMarketsCase& c = GetParam();
    APData::getInstance().setArrayMyself({futuresProducts[4], futuresProducts[8]});
    // Comes before openPage, since the tabs and the first list shown depend on the markets. An
    // ASSERT that fails inside leaves only the helper, so the number of markets is checked here as
    // well.
    useMarkets(c.keepSecondMarket);
    ASSERT_EQ(CodeTableV3::getInstance().codeTableArray().size(), c.keepSecondMarket ? 1u : 0u);
    openPage();
    // One tab for the own list and one for each market.
    EXPECT_EQ(page->tabView()->tabCount(), c.keepSecondMarket ? 2 : 1);
    EXPECT_EQ(page->tabView()->getSelected(), c.shownTab);
    EXPECT_EQ(page->isMySelfTab(), c.ownList);
    EXPECT_EQ(page->currentProducts().size(), c.rows);
    // Exactly one window, whether the page starts on a market or on the own list.
    EXPECT_EQ(page->windowRequests(), 1);
    EXPECT_EQ(selfItemText(), localized(c.ownList ? "toolBtDelSelf" : "actionAddSelfQuoter"));
}

// With one market left the futures one moves from index 1 to index 0, hence tab 1 and 300 rows.
// With none, the page falls back to the own list at tab 0 and shows the two products put there.
INSTANTIATE_TEST_SUITE_P(Catalogues, PriceTableFewMarketsTest,
                         ::testing::Values(FewMarketsCase{"OneMarket", true, 1, false, kFuturesCount},
                                           FewMarketsCase{"NoMarket", false, 0, true, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nuvela::pricetabletest
