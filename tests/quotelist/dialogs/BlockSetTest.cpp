// The own-list editor: adding from the picker without duplicates, removing, the four
// reorder buttons, and how the dialog ends: OK replaces and saves the own list at once
// (it reads back after a restart), every other way leaves the list and its file alone.
#include "DialogTestSupport.h"

#include "foundation/catalogue/APData.h"
#include "quotelist/BlockSetView.h"
#include "quotelist/BlockSetWindowController.h"
#include "quotelist/DialogTables.h"
#include "quotelist/ProductPicker.h"
#include "shell/kit/APTableView.h"
#include "shell/kit/APWindow.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <utility>

namespace nuvela::test {
namespace {

// Each test first puts its own list into APData and only then opens an editor, either directly
// through openEditor() for checks on the edits alone or through runModal() for checks on how the
// dialog ends.
class BlockSetTest : public DialogTest {
protected:
    // The editor shown without its modal run, for the edits.
    BlockSetView& openEditor() {
        // A second call in one test builds a new controller and then destroys the earlier one, so
        // a view reference from a previous call must not be used after this line.
        controller = std::make_unique<BlockSetWindowController>();
        controller->window()->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(controller->window()));
        return *controller->blockSetView();
    }

    // Returns the catalogue's own shared pointers, not copies of the products, so a test can
    // compare lists by object as well as by alias.
    static std::vector<ProductPtr> firstProducts(int marketRow, std::size_t count) {
        const std::vector<ProductPtr>& all = productsOf(marketRow);
        EXPECT_GE(all.size(), count);
        // EXPECT_GE only records a failure and runs on, so the count is cut to the size to keep
        // the end iterator inside the vector: asking for 5 of 3 products gives 3.
        return {all.begin(), all.begin() + static_cast<std::ptrdiff_t>(std::min(count, all.size()))};
    }

    // The own list as a fresh start reads it from "myself.dat".
    static std::vector<std::string> ownListAfterRestart() {
        // A separate APData stands in for the next process: it gets the data folder from the
        // singleton but not its list, so what it returns has come through the file.
        APData restarted;
        restarted.setNuvelaDir(APData::getInstance().nuvelaDir());
        // The placeholder keeps an empty result meaningful: if the load did nothing, one entry
        // would remain instead of none.
        restarted.setArrayMyself({std::make_shared<ProductCodeV3>()});  // replaced by what the file holds
        restarted.loadMyselfCodeFile();
        return aliasesOf(restarted.arrayMyself());
    }

    // The fixture is destroyed after TearDown(), so the controller still exists while TearDown()
    // closes the windows left visible.
    std::unique_ptr<BlockSetWindowController> controller;
};

TEST_F(BlockSetTest, StartsWithACopyOfTheOwnListThatEditsDoNotTouch) {
    // The own products come from market 1 while the picker opens on market 0, so the two lists
    // checked below have different sources.
    const std::vector<ProductPtr> own = firstProducts(1, 2);
    APData::getInstance().setArrayMyself(own);
    BlockSetView& editor = openEditor();
    EXPECT_EQ(aliasesOf(editor.selfCodeDataSource()), aliasesOf(own));
    EXPECT_EQ(aliasesOf(editor.picker().codeDataSource()), aliasesOf(productsOf(0)));

    // From {own0, own1} the first double click appends the picker's product P, giving {own0, own1,
    // P}; the second removes row 0, leaving {own1, P}.
    doubleClickRow(*editor.picker().codeTableView(), 0);
    doubleClickRow(*editor.selfCodeTableView(), 0);
    EXPECT_EQ(aliasesOf(editor.selfCodeDataSource()), aliasesOf((std::vector<ProductPtr>{own[1], productsOf(0)[0]})));
    // This compares shared pointers, so the same objects must still be there in the same order.
    // SetUp() removed the file, so its absence afterwards shows that the edits wrote nothing.
    EXPECT_EQ(APData::getInstance().arrayMyself(), own);
    EXPECT_FALSE(std::filesystem::exists(dataFile(APData::kMyselfFile)));
}

TEST_F(BlockSetTest, AddingSkipsProductsWithTheSameCodesAndSelectsTheAppendedRows) {
    const std::vector<ProductPtr> five = firstProducts(0, 5);
    // Another object with the codes of the fourth product counts as present.
    auto lookalike = std::make_shared<ProductCodeV3>();
    // Both aliases match but the code index is 1000 higher, so a duplicate check by object or by
    // index would let the fourth product in a second time.
    lookalike->setAlias(five[3]->Alias());
    lookalike->setAlias2(five[3]->Alias2());
    lookalike->setCodeIndex(five[3]->CodeIndex() + 1000);
    APData::getInstance().setArrayMyself({five[1], lookalike});
    BlockSetView& editor = openEditor();

    // With the five products as A to E, the list starts as {B, D'}. Rows 0 to 4 are picked; B and
    // D are skipped, and A, C and E land in rows 2, 3 and 4, which become the selection.
    DialogTables::selectRows(*editor.picker().codeTableView(), 0, 4);
    // The handler is called directly because the double click helper starts with a plain click,
    // which would narrow the selection to one row.
    editor.doubleClickCodeTableView();
    EXPECT_EQ(aliasesOf(editor.selfCodeDataSource()), aliasesOf((std::vector<ProductPtr>{five[1], lookalike, five[0], five[2], five[4]})));
    EXPECT_EQ(DialogTables::selectedRows(*editor.selfCodeTableView()), (std::vector<int>{2, 3, 4}));

    // All five present now: nothing more is added and the selection stays.
    editor.doubleClickCodeTableView();
    EXPECT_EQ(editor.selfCodeDataSource().size(), 5u);
    EXPECT_EQ(DialogTables::selectedRows(*editor.selfCodeTableView()), (std::vector<int>{2, 3, 4}));
}

TEST_F(BlockSetTest, ProductsFoundByCodeOrPinyinAreAddedFromTheSearchResults) {
    BlockSetView& editor = openEditor();
    QLineEdit* field = editor.picker().searchCodeTextField();
    const ProductPtr byCode = productsOf(2).at(1);
    const ProductPtr byPinyin = productsOf(4).at(0);
    // An empty pinyin would type nothing and leave the search untested, so the test stops here
    // instead.
    ASSERT_FALSE(byPinyin->pinyin().empty());
    for (const auto& [product, text] : {std::pair{byCode, byCode->Alias()}, std::pair{byPinyin, byPinyin->pinyin()}}) {
        // keyClicks() adds to the text already in the field, so the first search has to be cleared
        // before the second is typed.
        field->clear();
        QTest::keyClicks(field, QString::fromStdString(text));
        const std::vector<ProductPtr>& found = editor.picker().codeDataSource();
        // The search is by pointer, so the results must hold the catalogue's own objects. The
        // product may stand below other matches, hence its row is looked up and not taken to be 0.
        const auto row = std::find(found.begin(), found.end(), product) - found.begin();
        // A product that was not found gives a row equal to the size; stopping here keeps the
        // click from aiming at a row that does not exist.
        ASSERT_LT(static_cast<std::size_t>(row), found.size()) << text;
        doubleClickRow(*editor.picker().codeTableView(), static_cast<int>(row));
    }
    EXPECT_EQ(aliasesOf(editor.selfCodeDataSource()), aliasesOf({byCode, byPinyin}));
}

TEST_F(BlockSetTest, ReorderButtonsMoveTheSelectedEntry) {
    const std::vector<ProductPtr> own = firstProducts(0, 5);  // A B C D E
    // A row of -1 means that nothing is clicked before the button, and a selected value of -1 that
    // no row is selected afterwards.
    struct Case {
        const char* name;
        QPushButton* (BlockSetView::*button)() const;
        int row;
        std::vector<int> order;  // indexes into `own`
        int selected;
    };
    // Each order lists the old indexes in their new places: "top" on row 3 moves D to the front,
    // giving D A B C E with row 0 selected, and "up" on row 2 swaps C with B, so the selection
    // follows to row 1. At either end the order and the selection stay as they were.
    const std::vector<Case> cases = {
        {"top", &BlockSetView::upEndButton, 3, {3, 0, 1, 2, 4}, 0},
        {"bottom", &BlockSetView::downEndButton, 1, {0, 2, 3, 4, 1}, 4},
        {"up", &BlockSetView::upButton, 2, {0, 2, 1, 3, 4}, 1},
        {"down", &BlockSetView::downButton, 2, {0, 1, 3, 2, 4}, 3},
        {"top of the first", &BlockSetView::upEndButton, 0, {0, 1, 2, 3, 4}, 0},
        {"up of the first", &BlockSetView::upButton, 0, {0, 1, 2, 3, 4}, 0},
        {"bottom of the last", &BlockSetView::downEndButton, 4, {0, 1, 2, 3, 4}, 4},
        {"down of the last", &BlockSetView::downButton, 4, {0, 1, 2, 3, 4}, 4},
        // Without a selected row no button does anything, and none selects a row.
        {"top without selection", &BlockSetView::upEndButton, -1, {0, 1, 2, 3, 4}, -1},
        {"bottom without selection", &BlockSetView::downEndButton, -1, {0, 1, 2, 3, 4}, -1},
        {"up without selection", &BlockSetView::upButton, -1, {0, 1, 2, 3, 4}, -1},
        {"down without selection", &BlockSetView::downButton, -1, {0, 1, 2, 3, 4}, -1},
    };
    for (const Case& c : cases) {
        // The list is reset and a new editor opened for each case, so neither the order nor the
        // selection of one case reaches the next.
        APData::getInstance().setArrayMyself(own);
        BlockSetView& editor = openEditor();
        if (c.row >= 0) clickRow(*editor.selfCodeTableView(), c.row);
        QTest::mouseClick((editor.*c.button)(), Qt::LeftButton);
        std::vector<ProductPtr> expected;
        for (int n : c.order) expected.push_back(own[static_cast<std::size_t>(n)]);
        EXPECT_EQ(aliasesOf(editor.selfCodeDataSource()), aliasesOf(expected)) << c.name;
        EXPECT_EQ(editor.selectedSelfRow(), c.selected) << c.name;
    }
}

TEST_F(BlockSetTest, OkReplacesTheOwnListAndSavesItForTheNextStart) {
    const std::vector<ProductPtr> own = firstProducts(0, 3);
    APData::getInstance().setArrayMyself(own);
    // The address is taken before the run to check that OK refills the same vector, so that a
    // reference obtained earlier still shows the new list.
    std::vector<ProductPtr>* const listObject = &APData::getInstance().arrayMyself();
    std::vector<ProductPtr> added;
    // The actions have to be registered before runModal(), which does not return until the dialog
    // has ended; they run from inside its event loop.
    whenWindowOpens(BlockSetWindowController::kWindowName, [&](QWidget& window) {
        auto& editor = *window.findChild<BlockSetView*>();
        editor.picker().selectMarket(1);
        doubleClickRow(*editor.picker().codeTableView(), 1);      // appended as the fourth
        // The product is kept outside the callback because the expected list is built after the
        // run, when the editor is no longer at hand.
        added.push_back(editor.picker().codeDataSource()[1]);
        doubleClickRow(*editor.selfCodeTableView(), 0);           // the first goes
        clickRow(*editor.selfCodeTableView(), 2);                 // the new one ...
        QTest::mouseClick(editor.upEndButton(), Qt::LeftButton);  // ... to the top
        QTest::mouseClick(editor.okButton(), Qt::LeftButton);
    });
    EXPECT_TRUE(BlockSetWindowController::runModal(nullptr));
    ASSERT_TRUE(opened());
    ASSERT_EQ(added.size(), 1u);
    const std::vector<ProductPtr> expected = {added[0], own[1], own[2]};
    // The live list is compared by object, but the reloaded one below by alias, since loading from
    // the file creates products of its own.
    EXPECT_EQ(APData::getInstance().arrayMyself(), expected);
    EXPECT_EQ(&APData::getInstance().arrayMyself(), listObject);  // refilled in place
    EXPECT_EQ(ownListAfterRestart(), aliasesOf(expected));
}

TEST_F(BlockSetTest, ReturnConfirmsFromEitherSearchField) {
    for (const bool inMarketField : {true, false}) {
        // The first pass leaves its product in the list and the file. With both emptied, the
        // second pass can only succeed by adding and saving it again.
        APData::getInstance().arrayMyself().clear();
        std::filesystem::remove(dataFile(APData::kMyselfFile));
        whenWindowOpens(BlockSetWindowController::kWindowName, [&](QWidget& window) {
            auto& editor = *window.findChild<BlockSetView*>();
            doubleClickRow(*editor.picker().codeTableView(), 0);
            ProductPicker& picker = editor.picker();
            QTest::keyClick(inMarketField ? picker.searchMarketTextField() : picker.searchCodeTextField(),
                            Qt::Key_Return);
        });
        EXPECT_TRUE(BlockSetWindowController::runModal(nullptr)) << inMarketField;
        EXPECT_EQ(aliasesOf(APData::getInstance().arrayMyself()), aliasesOf({productsOf(0)[0]})) << inMarketField;
        EXPECT_EQ(ownListAfterRestart(), aliasesOf({productsOf(0)[0]})) << inMarketField;
    }
}

TEST_F(BlockSetTest, OkWithAnEmptiedListSavesAnEmptyOwnList) {
    APData::getInstance().setArrayMyself(firstProducts(0, 2));
    // Two entries are on disk before the run, so an empty list after the restart proves that OK
    // overwrote the file and did not skip saving because there was nothing to save.
    APData::getInstance().saveMyselfCodeFile();
    whenWindowOpens(BlockSetWindowController::kWindowName, [&](QWidget& window) {
        auto& editor = *window.findChild<BlockSetView*>();
        // Row 1 goes before row 0 so that the second index still names an existing row.
        doubleClickRow(*editor.selfCodeTableView(), 1);
        doubleClickRow(*editor.selfCodeTableView(), 0);
        QTest::mouseClick(editor.okButton(), Qt::LeftButton);
    });
    EXPECT_TRUE(BlockSetWindowController::runModal(nullptr));
    EXPECT_TRUE(APData::getInstance().arrayMyself().empty());
    EXPECT_TRUE(ownListAfterRestart().empty());
}

TEST_F(BlockSetTest, CancelEscapeAndTheCloseBoxKeepTheOwnListAndItsFile) {
    // Each way ends the dialog after the same edits; it receives both the view and its window
    // because some ways act on a control and others on the window itself.
    struct Way {
        const char* name;
        std::function<void(BlockSetView&, QWidget&)> end;
    };
    const std::vector<Way> ways = {
        {"cancel button", [](BlockSetView& e, QWidget&) { QTest::mouseClick(e.cancelButton(), Qt::LeftButton); }},
        {"escape in the product field",
         [](BlockSetView& e, QWidget&) { QTest::keyClick(e.picker().searchCodeTextField(), Qt::Key_Escape); }},
        {"escape in the market field",
         [](BlockSetView& e, QWidget&) { QTest::keyClick(e.picker().searchMarketTextField(), Qt::Key_Escape); }},
        {"escape at the window", [](BlockSetView&, QWidget& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
        {"close box", [](BlockSetView&, QWidget& w) { w.close(); }},
    };
    const std::vector<ProductPtr> own = firstProducts(0, 3);
    for (const Way& way : ways) {
        APData::getInstance().setArrayMyself(own);
        APData::getInstance().saveMyselfCodeFile();
        // The raw bytes are kept, so a change in the file counts even if it would load as the same
        // list.
        const std::string savedBytes = readFile(dataFile(APData::kMyselfFile));
        whenWindowOpens(BlockSetWindowController::kWindowName, [&](QWidget& window) {
            auto& editor = *window.findChild<BlockSetView*>();
            // The edits make the editor's list differ from the own list: with P added, {0, 1, 2}
            // becomes {0, 1, 2, P}, then {1, 2, P}, and moving row 1 to the top gives {2, 1, P}.
            // Keeping them by mistake would therefore show in the checks below.
            editor.picker().selectMarket(2);
            doubleClickRow(*editor.picker().codeTableView(), 0);
            doubleClickRow(*editor.selfCodeTableView(), 0);
            clickRow(*editor.selfCodeTableView(), 1);
            QTest::mouseClick(editor.upEndButton(), Qt::LeftButton);
            way.end(editor, window);
        });
        EXPECT_FALSE(BlockSetWindowController::runModal(nullptr)) << way.name;
        // Without this check, a run that returned false before the dialog ever showed would pass
        // as a cancelled one.
        EXPECT_TRUE(opened()) << way.name;
        EXPECT_EQ(APData::getInstance().arrayMyself(), own) << way.name;
        EXPECT_EQ(readFile(dataFile(APData::kMyselfFile)), savedBytes) << way.name;
    }
}

}  // namespace
}  // namespace nuvela::test
