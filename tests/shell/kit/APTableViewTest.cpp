// APTableView: a right-click selects the clicked row unless it already belongs to the
// selection, then shows the table's menu, or with nothing selected a disabled copy; keys
// go to the window and never move the selection.
#include "KitTestSupport.h"
#include "shell/kit/APTableView.h"
#include "shell/kit/APWindow.h"
#include "shell/kit/KeyDownDelegate.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace nuvela {
namespace {

// Notes what the window passes on. Cancelling arrives through its own method, so Escape is counted
// in cancels and does not appear in keys.
class KeyRecorder : public KeyDownDelegate {
public:
    void apKeyDown(QKeyEvent* event) override { keys.push_back(event->key()); }
    void apCancelOperation() override { ++cancels; }
    std::vector<int> keys;
    int cancels = 0;
};

// A plain class and not a test fixture of the framework, so that each test can build it with its
// own number of rows.
class APTableViewFixture {
public:
    explicit APTableViewFixture(int rows) : window(QRect(50, 50, 300, 400), APWindow::kBorderless), model(rows, 2) {
        // Texts such as "r2c1" name the cell. They start with "r", which gives a type search for R
        // something to find.
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < 2; ++c) model.setData(model.index(r, c), QString("r%1c%2").arg(r).arg(c));
        table = std::make_unique<APTableView>(QRect(0, 0, 300, 400), &window);
        table->setModel(&model);
        menu.addAction("栏目设置");
        // The separator is there so that the disabled copy can be checked for keeping it in its
        // place.
        menu.addSeparator();
        menu.addAction("加入自选");
        table->setMenu(&menu);
        window.setKeyDownDelegate(&keys);
        // The table must be laid out before rightClick, which takes its click position from the
        // rows' rectangles.
        test::showAndSettle(window);
    }

    // A set, so comparisons do not depend on the order in which rows were selected.
    std::set<int> selectedRows() const {
        std::set<int> rows;
        for (const QModelIndex& index : table->selectionModel()->selectedRows()) rows.insert(index.row());
        return rows;
    }

    // Adds to the selection without clearing it. The Rows flag matters: selectedRows() reports
    // only rows selected across their full width.
    void select(const std::set<int>& rows) {
        for (int row : rows)
            table->selectionModel()->select(model.index(row, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // Right-clicks the row (below the last row when row is -1) and answers the menu shown.
    QMenu* rightClick(int row) {
        // For -1 the point is 5 pixels above the viewport's lower edge, which is below the last
        // row only while the rows leave part of the table empty. The cases use 3 rows and 0 rows.
        const QPoint pos =
            row >= 0 ? table->visualRect(model.index(row, 0)).center() : QPoint(20, table->viewport()->height() - 5);
        // Sent to the viewport because a table's context menu positions are in viewport
        // coordinates.
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, table->viewport()->mapToGlobal(pos));
        // sendEvent returns when the handler is done, so the table has to open its menu without
        // waiting for it to close; otherwise this call would block the test.
        QCoreApplication::sendEvent(table->viewport(), &event);
        QMenu* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // Closed so that no popup stays open after the call. Callers still read the returned
        // menu's actions, so a disabled copy has to outlive its closing.
        if (shown) shown->close();
        return shown;
    }

    APWindow window;
    QStandardItemModel model;
    QMenu menu;
    KeyRecorder keys;
    std::unique_ptr<APTableView> table;
};

struct RightClickCase {
    const char* name;
    int rows;
    std::set<int> selectedBefore;
    // The value is passed straight to rightClick.
    int clickedRow;  // -1: below the last row
    std::set<int> selectedAfter;
    bool tableMenu;  // the table's own menu, else its disabled copy
};

class APTableViewRightClickTest : public ::testing::TestWithParam<RightClickCase> {};

TEST_P(APTableViewRightClickTest, SelectsThenShowsMenu) {
    const RightClickCase& c = GetParam();
    APTableViewFixture fixture(c.rows);
    fixture.select(c.selectedBefore);

    QMenu* shown = fixture.rightClick(c.clickedRow);

    EXPECT_EQ(fixture.selectedRows(), c.selectedAfter);
    EXPECT_TRUE(fixture.table->hasFocus());
    // Fatal, because the checks below dereference the menu.
    ASSERT_NE(shown, nullptr);
    if (c.tableMenu) {
        EXPECT_EQ(shown, &fixture.menu);
        return;
    }
    // The copy must match the table's menu entry by entry, in text and order. Separators are left
    // out of the disabled check, since they cannot be chosen anyway.
    EXPECT_NE(shown, &fixture.menu);
    ASSERT_EQ(shown->actions().size(), fixture.menu.actions().size());
    for (int i = 0; i < shown->actions().size(); ++i) {
        EXPECT_EQ(shown->actions()[i]->text(), fixture.menu.actions()[i]->text());
        if (!shown->actions()[i]->isSeparator()) {
            EXPECT_FALSE(shown->actions()[i]->isEnabled());
        }
    }
    // Disabling the copy must not reach the table's own actions, which would then stay disabled at
    // the next right-click on a row.
    for (QAction* original : fixture.menu.actions()) EXPECT_TRUE(original->isEnabled());
}

// With rows 2 and 3 selected, a click on 3 keeps both and a click on 5 leaves 5 alone. A click
// below the rows clears the selection of row 2, which is what leads to the disabled copy.
INSTANTIATE_TEST_SUITE_P(Cases, APTableViewRightClickTest,
                         ::testing::Values(RightClickCase{"RowInsideSelectionKeepsIt", 6, {2, 3}, 3, {2, 3}, true},
                                           RightClickCase{"OtherRowSelectedAlone", 6, {2, 3}, 5, {5}, true},
                                           RightClickCase{"NothingSelectedBefore", 6, {}, 1, {1}, true},
                                           RightClickCase{"BelowTheRowsSelectsNothing", 3, {2}, -1, {}, false},
                                           RightClickCase{"EmptyTable", 0, {}, -1, {}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(APTableViewKeysTest, KeysGoToTheWindowOnce) {
    APTableViewFixture fixture(6);
    fixture.select({2});
    // Gives the keys something to move: a table handling Down itself would go from row 2 to row 3.
    fixture.table->setCurrentIndex(fixture.model.index(2, 0));
    fixture.table->setFocus();

    QTest::keyClick(fixture.table.get(), Qt::Key_Down);
    QTest::keyClick(fixture.table.get(), Qt::Key_R);  // no type select
    QTest::keyClick(fixture.table.get(), Qt::Key_Escape);

    // The exact list shows that each key arrives once and in order, neither swallowed by the table
    // nor delivered a second time by way of the parent widget.
    EXPECT_EQ(fixture.keys.keys, (std::vector<int>{Qt::Key_Down, Qt::Key_R}));
    EXPECT_EQ(fixture.keys.cancels, 1);
    EXPECT_EQ(fixture.selectedRows(), std::set<int>{2});
    EXPECT_EQ(fixture.table->currentIndex().row(), 2);
}

}  // namespace
}  // namespace nuvela
