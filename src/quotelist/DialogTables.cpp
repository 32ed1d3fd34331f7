/*
 * Builds the dialogs' list tables and reads or sets which of their rows are selected. The model is
 * attached first, then the row and scroller settings are made, and the header is styled last from
 * the model's own titles. The selection helpers go through the table's selection model and do
 * nothing, or report no rows, when there is none.
 */
#include "quotelist/DialogTables.h"

#include "shell/kit/APTableHeaderCell.h"
#include "shell/kit/APTableHeaderView.h"
#include "shell/kit/APTableView.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QItemSelectionModel>

#include <algorithm>

namespace nuvela::DialogTables {

namespace {

// Needs the model already set on the table, because the header has sections to resize only once
// the model supplies its columns. Columns beyond the listed widths keep the header's defaults.
void styleHeader(APTableView& table, QAbstractItemModel& model, const Style& style) {
    APTableHeaderView* header = table.headerView();
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setFont(style.headerFont);
    for (int column = 0; column < static_cast<int>(style.columnWidths.size()); ++column) {
        header->resizeSection(column, style.columnWidths[static_cast<std::size_t>(column)]);
        APTableHeaderCell cell(model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
        cell.setHeaderBackgroundColor(Qt::darkGray);
        cell.setTextColor(Qt::white);
        cell.setFont(style.headerFont);
        header->setHeaderCell(column, cell);
    }
}

}  // namespace

APTableView* make(QWidget* parent, const QRect& frame, QAbstractItemModel* model, const Style& style) {
    auto* table = new APTableView(frame, parent);
    table->setModel(model);
    table->setSelectionMode(style.multipleSelection ? QAbstractItemView::ExtendedSelection
                                                    : QAbstractItemView::SingleSelection);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(kRowHeight);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (style.whiteBackground) table->setStyleSheet(QStringLiteral("QTableView { background: white; color: black; }"));
    // Tab then moves the focus on to the dialog's next control instead of stepping from cell to
    // cell.
    table->setTabKeyNavigation(false);
    styleHeader(*table, *model, style);
    return table;
}

int selectedRow(const QTableView& table) {
    const std::vector<int> rows = selectedRows(table);
    return rows.empty() ? -1 : rows.front();
}

std::vector<int> selectedRows(const QTableView& table) {
    std::vector<int> rows;
    if (!table.selectionModel()) return rows;
    // Qt gives the selected rows in no promised order, hence the sort; selectedRow relies on it to
    // return the topmost one.
    for (const QModelIndex& index : table.selectionModel()->selectedRows()) rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void selectRow(QTableView& table, int row) { selectRows(table, row, row); }

void selectRows(QTableView& table, int first, int last) {
    QAbstractItemModel* model = table.model();
    QItemSelectionModel* selection = table.selectionModel();
    // A range that is negative, reversed or past the end leaves the present selection untouched:
    // with 5 rows, 3..5 is refused and 3..4 accepted.
    if (!model || !selection || first < 0 || last < first || last >= model->rowCount()) return;
    const QItemSelection rows(model->index(first, 0), model->index(last, model->columnCount() - 1));
    selection->select(rows, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // NoUpdate moves the current index without altering the selection just made; a selecting flag
    // here could reduce it to the last row.
    selection->setCurrentIndex(model->index(last, 0), QItemSelectionModel::NoUpdate);
    table.scrollTo(model->index(last, 0));
}

void clearSelection(QTableView& table) {
    if (QItemSelectionModel* selection = table.selectionModel()) selection->clearSelection();
}

}  // namespace nuvela::DialogTables
