// The column chooser: adding, removing and moving shown columns with the first one
// fixed; Save puts the choice into the column model and its file (read back as a new
// start reads it), Cancel, Esc and the close box leave both alone.
#include "DialogTestSupport.h"

#include "foundation/TableHeader.h"
#include "quotelist/DialogTables.h"
#include "quotelist/TitleSetModel.h"
#include "quotelist/TitleSetView.h"
#include "quotelist/TitleSetWindowController.h"
#include "shell/kit/APTableView.h"
#include "shell/kit/APWindow.h"

#include <QPushButton>
#include <QTest>

#include <filesystem>

namespace nuvela::test {
namespace {

// Drives the column chooser by mouse and keys and compares lists of net ids, the numbers that
// identify columns here. SetUp puts six known columns into the shared TableHeader, and the chooser
// works on a list of its own that reaches TableHeader only on Save. Tests of the editing itself
// open the chooser through openChooser and look at its lists directly. Tests of how it ends go
// through runModal, with the actions registered beforehand by whenWindowOpens, and then check the
// model and its file.
std::vector<int32_t> netIdsOf(const TableHeader::List& headers) {
    std::vector<int32_t> ids;
    for (const TableHeader& header : headers) ids.push_back(header.netId());
    return ids;
}

// The row of the column in the catalogue (the left list).
int catalogueRow(int32_t netId) {
    // The position depends on the catalogue's order, so it is looked up by id and not written down
    // as a number.
    const TableHeader::List& all = TableHeader::getInstance().arrayHeaders();
    for (std::size_t n = 0; n < all.size(); ++n) {
        if (all[n].netId() == netId) return static_cast<int>(n);
    }
    // Records a failure without leaving the function: gtest's ASSERT macros return void and cannot
    // be used where an int is returned.
    ADD_FAILURE() << "no column " << netId;
    return -1;
}

class TitleSetTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // A short shown list makes the moves easy to read: name, open, high, low, close, last.
        TableHeader& model = TableHeader::getInstance();
        TableHeader::List shown;
        // The order of the ids is the order of the columns, with id 0, the fixed one, in front.
        for (int32_t id : {0, 5, 7, 8, 4, 9}) shown.push_back(model.arrayHeaders()[catalogueRow(id)]);
        model.setArrayShowHeaders(shown);
    }

    TitleSetView& openChooser() {
        // A further call replaces the controller, and the old one is destroyed with it, so a
        // chooser reference from an earlier call must not be used again.
        controller = std::make_unique<TitleSetWindowController>();
        controller->window()->show();
        // EXPECT and not ASSERT, since the function returns a reference.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(controller->window()));
        return *controller->titleSetView();
    }

    static std::vector<int32_t> shownNetIds() { return netIdsOf(TableHeader::getInstance().arrayShowHeaders()); }

    std::unique_ptr<TitleSetWindowController> controller;
};

TEST_F(TitleSetTest, ListsEveryColumnOnTheLeftAndTheShownOnesOnTheRight) {
    TitleSetView& chooser = openChooser();
    EXPECT_EQ(netIdsOf(chooser.tableHeaders().headers()), netIdsOf(TableHeader::getInstance().arrayHeaders()));
    EXPECT_EQ(netIdsOf(chooser.tableShowHeaders().headers()), (std::vector<int32_t>{0, 5, 7, 8, 4, 9}));
    const QModelIndex first = chooser.userSelectTableView()->model()->index(0, 0);
    EXPECT_EQ(first.data().toString().toStdString(), TableHeader::getInstance().arrayShowHeaders()[0].title());
}

TEST_F(TitleSetTest, DoubleClickOnTheLeftAddsOnceAndNeverTheFirstColumn) {
    TitleSetView& chooser = openChooser();
    APTableView& left = *chooser.tableView();
    doubleClickRow(left, 0);  // the catalogue's first column (the name) is never added
    EXPECT_EQ(netIdsOf(chooser.tableShowHeaders().headers()), (std::vector<int32_t>{0, 5, 7, 8, 4, 9}));
    // The refused double click leaves the right list without a selection.
    EXPECT_EQ(chooser.selectedShownRow(), -1);

    doubleClickRow(left, catalogueRow(18));  // level-2 bid price: new, appended and selected
    EXPECT_EQ(netIdsOf(chooser.tableShowHeaders().headers()), (std::vector<int32_t>{0, 5, 7, 8, 4, 9, 18}));
    EXPECT_EQ(chooser.selectedShownRow(), 6);

    doubleClickRow(left, catalogueRow(8));  // shown already: selected where it is
    EXPECT_EQ(netIdsOf(chooser.tableShowHeaders().headers()), (std::vector<int32_t>{0, 5, 7, 8, 4, 9, 18}));
    // Id 8 stands at row 3 of the shown list, counting from 0.
    EXPECT_EQ(chooser.selectedShownRow(), 3);
}

TEST_F(TitleSetTest, DoubleClickOnTheRightRemovesAnyColumnButTheFirst) {
    TitleSetView& chooser = openChooser();
    doubleClickRow(*chooser.userSelectTableView(), 0);
    EXPECT_EQ(netIdsOf(chooser.tableShowHeaders().headers()), (std::vector<int32_t>{0, 5, 7, 8, 4, 9}));
    // Row 2 holds id 7, the one missing from the list expected next.
    doubleClickRow(*chooser.userSelectTableView(), 2);
    EXPECT_EQ(netIdsOf(chooser.tableShowHeaders().headers()), (std::vector<int32_t>{0, 5, 8, 4, 9}));
}

TEST_F(TitleSetTest, ReorderButtonsNeverMoveTheFirstColumnNorAnythingInFrontOfIt) {
    struct Case {
        const char* name;
        // The getter of the button to press, kept as a pointer to member so that one loop can
        // serve all four buttons.
        QPushButton* (TitleSetView::*button)() const;
        // Row clicked before the button; -1 means no click, so the chooser is used without a
        // selection.
        int row;
        std::vector<int32_t> shown;
        int selected;
    };
    const std::vector<int32_t> unchanged = {0, 5, 7, 8, 4, 9};
    // First case: row 4 holds id 4, which goes to row 1, right behind the fixed 0, and pushes 5, 7
    // and 8 down one. Where nothing moves, the clicked row must stay selected.
    const std::vector<Case> cases = {
        {"top of row 4 stops at row 1", &TitleSetView::upEndButton, 4, {0, 4, 5, 7, 8, 9}, 1},
        {"bottom of row 1", &TitleSetView::downEndButton, 1, {0, 7, 8, 4, 9, 5}, 5},
        {"up of row 2", &TitleSetView::upButton, 2, {0, 7, 5, 8, 4, 9}, 1},
        {"down of row 2", &TitleSetView::downButton, 2, {0, 5, 8, 7, 4, 9}, 3},
        {"top of row 1", &TitleSetView::upEndButton, 1, unchanged, 1},
        {"up of row 1", &TitleSetView::upButton, 1, unchanged, 1},
        {"top of the first", &TitleSetView::upEndButton, 0, unchanged, 0},
        {"bottom of the first", &TitleSetView::downEndButton, 0, unchanged, 0},
        {"down of the first", &TitleSetView::downButton, 0, unchanged, 0},
        {"down of the last", &TitleSetView::downButton, 5, unchanged, 5},
        {"bottom of the last", &TitleSetView::downEndButton, 5, unchanged, 5},
        {"top without selection", &TitleSetView::upEndButton, -1, unchanged, -1},
        {"bottom without selection", &TitleSetView::downEndButton, -1, unchanged, -1},
    };
    for (const Case& c : cases) {
        // A new chooser for each case starts from the six columns again, because nothing here
        // presses Save and the model keeps its list.
        TitleSetView& chooser = openChooser();
        if (c.row >= 0) clickRow(*chooser.userSelectTableView(), c.row);
        QTest::mouseClick((chooser.*c.button)(), Qt::LeftButton);
        EXPECT_EQ(netIdsOf(chooser.tableShowHeaders().headers()), c.shown) << c.name;
        EXPECT_EQ(chooser.selectedShownRow(), c.selected) << c.name;
    }
}

TEST_F(TitleSetTest, SaveAppliesTheColumnsAtOnceAndANewStartReadsThemBack) {
    // The address is taken before the dialog runs, to show later that Save changed the contents of
    // the list and did not put another list in its place.
    const TableHeader::List* const shownList = &TableHeader::getInstance().arrayShowHeaders();
    // Registered before runModal, which does not return until the dialog has ended.
    whenWindowOpens(TitleSetWindowController::kWindowName, [](QWidget& window) {
        auto& chooser = *window.findChild<TitleSetView*>();
        doubleClickRow(*chooser.tableView(), catalogueRow(18));         // 0 5 7 8 4 9 18
        doubleClickRow(*chooser.userSelectTableView(), 1);              // 0 7 8 4 9 18
        // After the removal id 18 stands at row 5, the last; the top button then takes it to row
        // 1.
        clickRow(*chooser.userSelectTableView(), 5);
        QTest::mouseClick(chooser.upEndButton(), Qt::LeftButton);       // 0 18 7 8 4 9
        QTest::mouseClick(chooser.okButton(), Qt::LeftButton);
    });
    EXPECT_TRUE(TitleSetWindowController::runModal(nullptr));
    ASSERT_TRUE(opened());
    const std::vector<int32_t> expected = {0, 18, 7, 8, 4, 9};
    EXPECT_EQ(shownNetIds(), expected);
    EXPECT_EQ(&TableHeader::getInstance().arrayShowHeaders(), shownList);  // what the price table holds
    EXPECT_EQ(TableHeader::getInstance().indexOfNetId(18), 1u);

    // A separate TableHeader that has seen none of the edits, so what it shows comes from the
    // saved file.
    TableHeader restarted;
    restarted.loadHeadersFile(TableHeader::getInstance().nuvelaDir());
    EXPECT_EQ(netIdsOf(restarted.arrayShowHeaders()), expected);
    EXPECT_EQ(restarted.arrayShowHeaders(), TableHeader::getInstance().arrayShowHeaders());  // titles too
}

TEST_F(TitleSetTest, CancelEscapeAndTheCloseBoxLeaveTheColumnModelAndItsFile) {
    struct Way {
        const char* name;
        // Takes both the chooser and its window, as the button belongs to the one while Esc and
        // closing go to the other.
        std::function<void(TitleSetView&, QWidget&)> end;
    };
    const std::vector<Way> ways = {
        {"cancel button", [](TitleSetView& c, QWidget&) { QTest::mouseClick(c.cancelButton(), Qt::LeftButton); }},
        {"escape", [](TitleSetView&, QWidget& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
        {"close box", [](TitleSetView&, QWidget& w) { w.close(); }},
    };
    // Writes the file first, so there are known bytes to compare with afterwards.
    TableHeader::getInstance().saveHeadersFile();
    const std::string path = TableHeader::getInstance().headersFilePath();
    const std::string savedBytes = readFile(path);
    // With an empty read the later comparison could pass without a file being there.
    ASSERT_FALSE(savedBytes.empty());
    for (const Way& way : ways) {
        // Capturing by reference works because the actions run inside runModal, while way is still
        // alive.
        whenWindowOpens(TitleSetWindowController::kWindowName, [&](QWidget& window) {
            auto& chooser = *window.findChild<TitleSetView*>();
            doubleClickRow(*chooser.tableView(), catalogueRow(18));
            // Both an added and a removed column are pending at the end, so a change that slipped
            // through would show in the ids.
            doubleClickRow(*chooser.userSelectTableView(), 1);
            way.end(chooser, window);
        });
        EXPECT_FALSE(TitleSetWindowController::runModal(nullptr)) << way.name;
        EXPECT_TRUE(opened()) << way.name;
        // This also gives the next way the same six columns to start from.
        EXPECT_EQ(shownNetIds(), (std::vector<int32_t>{0, 5, 7, 8, 4, 9})) << way.name;
        EXPECT_EQ(readFile(path), savedBytes) << way.name;
    }
}

}  // namespace
}  // namespace nuvela::test
