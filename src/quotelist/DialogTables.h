#pragma once
// The lists of the selection dialogs: an APTableView with rows of height 25, fixed column
// widths, titles in white on dark grey, black rows on white (unless the style says
// otherwise), a vertical scroller only when needed and no horizontal one; and the row
// selection helpers the dialogs share.
#include <QFont>
#include <QRect>

#include <vector>

class QAbstractItemModel;
class QTableView;
class QWidget;

namespace nuvela {

class APTableView;

namespace DialogTables {

constexpr int kRowHeight = 25;

struct Style {
    std::vector<int> columnWidths;
    QFont headerFont;
    bool multipleSelection = false;
    bool whiteBackground = true;
};

APTableView* make(QWidget* parent, const QRect& frame, QAbstractItemModel* model, const Style& style);

int selectedRow(const QTableView& table);                // the first selected row, -1 without one
std::vector<int> selectedRows(const QTableView& table);  // ascending
void selectRow(QTableView& table, int row);              // that row alone, scrolled into view
// Exactly rows first..last, the last one scrolled into view.
void selectRows(QTableView& table, int first, int last);
void clearSelection(QTableView& table);

}  // namespace DialogTables
}  // namespace nuvela
