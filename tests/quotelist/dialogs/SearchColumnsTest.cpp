// The keyboard search's list reads whole: over the bundle's catalogue, every pinyin, name
// and code a search lists (the index futures 中证1000, 中证500 and 沪深300 among them)
// is measured in the table's font against its cell's margins, and must stand left of the
// scroll bar. The English name is the
// column that gives way, and the list never has to be scrolled sideways to reach the code.
#include "DialogTestSupport.h"

#include "quotelist/SearchView.h"
#include "quotelist/SearchWindowController.h"
#include "shell/kit/APWindow.h"
#include "support/CellTextRoom.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>

#include <set>
#include <string>
#include <vector>

namespace nuvela::test {
namespace {

class SearchColumnsTest : public DialogTest {};

constexpr int kEnglishName = 1;

TEST_F(SearchColumnsTest, PinyinNamesAndCodesReadWholeBesideTheScrollBar) {
    SearchWindowController controller;
    controller.window()->show();
    SearchView& search = *controller.searchView();
    QTableView& table = *search.tableView();
    const QAbstractItemModel& model = *table.model();

    struct Case {
        const char* typed;
        std::vector<std::string> codes;  // products the list must hold, by code letters
    };
    const Case cases[] = {
        {"中证", {"IC", "IM"}},
        {"沪深", {"IF"}},
        {"I", {"IC", "IM", "IF", "IH"}},
        {"1", {}},  // nearly every futures contract
        {"zz", {}},
    };
    for (const Case& c : cases) {
        search.input()->setText(QString::fromUtf8(c.typed));
        QApplication::processEvents();
        ASSERT_GT(model.rowCount(), 0) << c.typed;
        EXPECT_FALSE(table.horizontalScrollBar()->isVisible()) << c.typed << ": the code is out of sight";
        std::set<std::string> listed;
        for (int row = 0; row < model.rowCount(); ++row) {
            const std::string code = model.index(row, 3).data().toString().toStdString();
            const std::string letters = code.substr(0, code.find_first_of("0123456789"));
            listed.insert(letters);
            for (int column = 0; column < model.columnCount(); ++column) {
                if (column == kEnglishName) continue;
                ASSERT_EQ(cutCellText(table, model.index(row, column)), "") << c.typed;
            }
        }
        for (const std::string& code : c.codes) EXPECT_TRUE(listed.count(code)) << c.typed << " lists no " << code;
    }
    controller.window()->close();
}

}  // namespace
}  // namespace nuvela::test
