// The right-click menu's dialogs as the price table uses them: products chosen in the code
// selector go into the own list (saved at once) or the market after the selected row and
// are selected; the close box adds nothing; the column chooser's columns apply at once,
// persist, and the table goes on taking pushes while the chooser is open.
#include "PriceTableFixture.h"

#include "foundation/TableHeader.h"
#include "foundation/catalogue/APData.h"
#include "foundation/catalogue/CodeTableV3.h"
#include "quote/messages/QuoteFieldId.h"
#include "quotelist/CodeSelectView.h"
#include "quotelist/CodeSelectWinwdowController.h"
#include "quotelist/PriceTableModel.h"
#include "quotelist/ProductPicker.h"
#include "quotelist/TitleSetView.h"
#include "quotelist/TitleSetWindowController.h"
#include "shell/kit/APTableHeaderView.h"
#include "shell/kit/APTableView.h"
#include "shell/kit/TabsView.h"

#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>

namespace nuvela::pricetabletest {
namespace {

void clickRow(QAbstractItemView& view, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QRect cell = view.visualRect(view.model()->index(row, 0));
    ASSERT_TRUE(cell.isValid()) << "row " << row << " is not shown";
    QTest::mouseClick(view.viewport(), Qt::LeftButton, modifiers, cell.center());
}

class PriceTableDialogTest : public PriceTableFixture {
protected:
    // Acts inside the dialog whose window has that object name once it shows, from inside
    // its modal run; the test then opens it through the table's menu.
    void whenWindowOpens(const char* objectName, std::function<void(QWidget&)> inDialog) {
        opened = false;
        poller = std::make_unique<QTimer>();
        poller->setInterval(5);
        const QString name = QString::fromLatin1(objectName);
        QObject::connect(poller.get(), &QTimer::timeout, [this, name, inDialog] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (window->objectName() == name && window->isVisible()) {
                    poller->stop();
                    opened = true;
                    inDialog(*window);
                    return;
                }
            }
        });
        poller->start();
    }
    // Picks products of the futures market by row in the code selector, then OK.
    void chooseInSelector(std::vector<int> rows) {
        whenWindowOpens(CodeSelectWinwdowController::kWindowName, [rows](QWidget& window) {
            CodeSelectView& selector = *window.findChild<CodeSelectView*>();
            selector.picker().selectMarket(kFuturesMarket);
            clickRow(*selector.picker().codeTableView(), rows.front());
            for (std::size_t i = 1; i < rows.size(); ++i)
                clickRow(*selector.picker().codeTableView(), rows[i], Qt::ControlModifier);
            QTest::mouseClick(selector.okButton(), Qt::LeftButton);
        });
        menuItem(2)->trigger();
        EXPECT_TRUE(opened);
    }
    QAction* menuItem(int position) const { return page->rightMouseMenu()->actions().at(position); }
    static std::vector<uint32_t> codesOf(const std::vector<ProductPtr>& products) {
        std::vector<uint32_t> codes;
        for (const auto& product : products) codes.push_back(product->CodeIndex());
        return codes;
    }
    static std::vector<uint32_t> ownListAfterRestart() {
        APData restarted;
        restarted.setNuvelaDir(APData::getInstance().nuvelaDir());
        restarted.loadMyselfCodeFile();
        return codesOf(restarted.arrayMyself());
    }

    std::unique_ptr<QTimer> poller;
    bool opened = false;
};

TEST_F(PriceTableDialogTest, ChosenProductsNewToTheOwnListGoAfterTheSelectedRowAreSavedAndSelected) {
    APData::getInstance().setArrayMyself({futuresProducts[0], futuresProducts[9]});
    openPage();
    page->tabView()->clickAction(PriceTableView::kOwnListTab);
    ASSERT_EQ(page->selectedRow(), 0);

    chooseInSelector({2, 9});  // code 3 is new, code 10 is in the own list already
    EXPECT_EQ(codesOf(APData::getInstance().arrayMyself()), (std::vector<uint32_t>{1, 3, 10}));
    EXPECT_EQ(ownListAfterRestart(), (std::vector<uint32_t>{1, 3, 10})) << "saved at once";
    EXPECT_EQ(codesOf(page->currentProducts()), (std::vector<uint32_t>{1, 3, 10}));
    EXPECT_EQ(page->selectedRows(), std::vector<int>{1}) << "exactly the inserted row";

    // Nothing new: nothing inserted and nothing selected.
    chooseInSelector({0});
    EXPECT_EQ(codesOf(APData::getInstance().arrayMyself()), (std::vector<uint32_t>{1, 3, 10}));
    EXPECT_TRUE(page->selectedRows().empty());
}

TEST_F(PriceTableDialogTest, TheSelectorsCloseBoxAddsNothingEvenAfterAnEarlierChoice) {
    APData::getInstance().setArrayMyself({futuresProducts[0]});
    APData::getInstance().saveMyselfCodeFile();
    APData::getInstance().setCodeSelectArray({futuresProducts[5]});  // left by an earlier run
    openPage();
    page->tabView()->clickAction(PriceTableView::kOwnListTab);
    const auto written = std::filesystem::last_write_time(APData::getInstance().nuvelaDir() + "/myself.dat");

    whenWindowOpens(CodeSelectWinwdowController::kWindowName, [](QWidget& window) {
        CodeSelectView& selector = *window.findChild<CodeSelectView*>();
        selector.picker().selectMarket(kFuturesMarket);
        clickRow(*selector.picker().codeTableView(), 4);
        window.close();
    });
    menuItem(2)->trigger();
    ASSERT_TRUE(opened);
    EXPECT_EQ(codesOf(APData::getInstance().arrayMyself()), std::vector<uint32_t>{1});
    EXPECT_EQ(std::filesystem::last_write_time(APData::getInstance().nuvelaDir() + "/myself.dat"), written);
    EXPECT_EQ(page->currentProducts().size(), 1u);
}

TEST_F(PriceTableDialogTest, OnAMarketTabChosenProductsJoinTheMarketAfterTheSelectedRow) {
    openPage();
    page->tabView()->clickAction(kSmallMarket + 1);
    ASSERT_EQ(page->currentProducts().size(), 3u);
    page->doKeyDown();  // the tab selected row 0: now row 1
    chooseInSelector({4});
    ASSERT_EQ(page->currentProducts().size(), 4u);
    EXPECT_EQ(page->currentProducts()[2]->CodeIndex(), 5u);
    EXPECT_EQ(page->selectedRows(), std::vector<int>{2});
    EXPECT_EQ(CodeTableV3::getInstance().codeTableArray()[kSmallMarket]->productCodeArray().size(), 4u);

    // The product still belongs to its own market: selecting it there finds its own row.
    page->actionPerformed(kActionSelectInPriceTable, {}, futuresProduct(5));
    EXPECT_EQ(page->marketArrayIndex(), kFuturesMarket);
    EXPECT_EQ(page->selectedRows(), std::vector<int>{4});
}

TEST_F(PriceTableDialogTest, ChosenColumnsApplyAtOncePersistAndPushesGoOnDuringTheChooser) {
    connectClients();
    openPage();
    ASSERT_TRUE(waitForText(2, kLastColumn, "10.03"));
    ASSERT_TRUE(futuresMarket->waitForSubscriptions(codesOfRows(0, 40)));

    bool livedDuringDialog = false;
    whenWindowOpens(TitleSetWindowController::kWindowName, [&](QWidget& window) {
        // A push while the chooser is open still reaches the table.
        futuresMarket->pushChanges(10, 0, 0, {TSingleHQV3(3, QuoteFieldId::kLast, 1212)});
        livedDuringDialog = waitForText(2, kLastColumn, "12.12");
        // Drop the volume column (third shown), move the close column up one, save.
        TitleSetView& chooser = *window.findChild<TitleSetView*>();
        clickRow(*chooser.userSelectTableView(), kVolumeColumn);
        chooser.doubleClickUserSelectTableView();
        clickRow(*chooser.userSelectTableView(), 3);
        chooser.upButtonAction();
        chooser.okButtonAction();
    });
    menuItem(0)->trigger();
    ASSERT_TRUE(opened);
    EXPECT_TRUE(livedDuringDialog);

    const std::vector<int32_t> expected{QuoteFieldId::kName, QuoteFieldId::kLast, QuoteFieldId::kClose,
                                        QuoteFieldId::kUpdateTime};
    std::vector<int32_t> shown;
    for (const auto& column : page->model().columns()) shown.push_back(column.netId());
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(page->model().cellText(2, 2), "10.00") << "the close column's cells, now third";
    EXPECT_EQ(page->tableView()->headerView()->headerCell(2).title(),
              QString::fromStdString(page->model().columns()[2].title()));

    TableHeader restarted;
    restarted.loadHeadersFile(APData::getInstance().nuvelaDir());
    std::vector<int32_t> saved;
    for (const auto& column : restarted.arrayShowHeaders()) saved.push_back(column.netId());
    EXPECT_EQ(saved, expected);

    // Pushes land in the new columns.
    futuresMarket->pushChanges(10, 0, 1, {TSingleHQV3(3, QuoteFieldId::kClose, 1300)});
    EXPECT_TRUE(waitForText(2, 2, "13.00"));
}

}  // namespace
}  // namespace nuvela::pricetabletest
