/*
 * Runs a search on every change of the input line and shows the matches in a table that never
 * takes the focus. textDidChange() refills the model, fits the columns and selects the first row;
 * the arrow keys then move that selection from within the input. choose() and leave() are the two
 * deliberate ways out: each marks the outcome as decided, stores it in APData and closes the
 * window. The event filter watches the input for those keys and the window for a close that came
 * without a decision.
 */
#include "quotelist/SearchView.h"

#include "foundation/ColumnRoom.h"
#include "foundation/catalogue/APData.h"
#include "foundation/catalogue/CodeTableV3.h"
#include "platform/StringsTable.h"
#include "quotelist/SearchResultModel.h"
#include "shell/kit/APTextFieldFormatter.h"
#include "shell/kit/APWindow.h"
#include "shell/kit/CellText.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

#include <algorithm>
#include <vector>

namespace nuvela {

// The input, table and model must exist before setupControllers() wires them together. The window
// may be null; then the view works without key forwarding and nothing is closed.
SearchView::SearchView(const QRect& frame, APWindow* window)
    : APView(frame, window), mWindow(window), mInput(new QLineEdit(this)), mTableView(new QTableView(this)),
      mModel(new SearchResultModel(this)) {
    setupControllers();
    if (mWindow) {
        mWindow->setKeyDownDelegate(this);
        mWindow->installEventFilter(this);
    }
}

// The window owns this view and goes away with it: nothing to detach here (the window
// is already being destroyed when its children are).
SearchView::~SearchView() = default;

void SearchView::setupControllers() {
    const int w = width();
    const int h = height();
    QFont headerFont = font();
    headerFont.setPointSize(15);
    headerFont.setBold(true);

    // In a 360 x 400 frame the table covers y 10 to 360, and the input line follows directly from
    // 360 to 390.
    mTableView->setGeometry(10, 10, w - 20, h - 50);
    mTableView->setModel(mModel);
    mTableView->verticalHeader()->hide();
    mTableView->verticalHeader()->setDefaultSectionSize(kRowHeight);
    mTableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    mTableView->setSelectionMode(QAbstractItemView::SingleSelection);
    mTableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // An always visible bar keeps the room for the columns the same whether there are few or many
    // matches.
    mTableView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mTableView->setStyleSheet(QStringLiteral("QTableView { background: white; }"
                                             "QHeaderView::section { background: gray; color: black; }"));
    mTableView->setFocusPolicy(Qt::NoFocus);  // typing always goes to the input
    QHeaderView* header = mTableView->horizontalHeader();
    header->setFont(headerFont);
    // Fixed stops the user from dragging the sections; resizeSection() in fitColumns() still
    // works.
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setDefaultSectionSize(kColumnWidth);
    connect(mTableView, &QTableView::doubleClicked, this, [this] { choose(); });

    mInput->setGeometry(10, h - 40, w - 20, 30);
    mInput->setPlaceholderText(QString::fromStdString(StringsTable::localized("seachTip")));
    QFont inputFont = mInput->font();
    inputFont.setPointSize(20);
    mInput->setFont(inputFont);
    auto* formatter = new APTextFieldFormatter(mInput);
    formatter->setMaximumLength(kMaxInputLength);
    mInput->setValidator(formatter);
    mInput->installEventFilter(this);
    connect(mInput, &QLineEdit::textChanged, this, [this] { textDidChange(); });
    // Focus given to this view as a whole lands in the input line.
    setFocusProxy(mInput);
}

// setText() emits textChanged only when the text differs, so reopening with the same code would
// not search by itself. The explicit call at the end covers that case; when the text did change,
// the search merely runs twice with the same input.
void SearchView::windowDidBecomeMain() {
    const QString code = QString::fromStdString(APData::getInstance().searchCode());
    mInput->setText(code);  // searches through textChanged when the text changed
    mInput->end(false);
    mInput->setFocus();
    if (!code.isEmpty()) textDidChange();
}

void SearchView::textDidChange() {
    const std::string text = mInput->text().toStdString();
    // Empty input lists nothing and does not query the catalogue.
    mModel->setProducts(text.empty() ? std::vector<ProductPtr>{} : CodeTableV3::getInstance().searchProduct(text));
    fitColumns();
    // Must follow setProducts(), whose reset clears the selection. With a match selected, Return
    // works right after typing; without one, choose() stores no product.
    if (mModel->rowCount() > 0) selectRow(0);
}

void SearchView::fitColumns() {
    // Every column holds its title and its cells whole beside the scroll bar; where the
    // columns cannot all be whole, the English name gives way (the Chinese name and the
    // code tell the products apart).
    const QFontMetricsF cells(mTableView->font());
    QHeaderView* header = mTableView->horizontalHeader();
    std::vector<ColumnRoom::Column> columns;
    for (int column = 0; column < SearchResultModel::kColumnCount; ++column) {
        // Starting from the title's own width keeps the header readable even when there are no
        // products.
        int widest = header->sectionSizeHint(column);
        for (const ProductPtr& product : mModel->products()) {
            if (product)
                widest = std::max(widest, CellText::widthNeeded(*mTableView, cells, SearchResultModel::cellText(*product, column)));
        }
        // Passes the standard width, the widest need found and whether the column may give way. If
        // the longest cell needs 130, the entry holds 80 and 130.
        columns.push_back({kColumnWidth, widest, column == SearchResultModel::kEnglishNameColumn});
    }
    const std::vector<int> widths = ColumnRoom::widths(columns, mTableView->maximumViewportSize().width());
    for (int column = 0; column < SearchResultModel::kColumnCount; ++column)
        header->resizeSection(column, widths[static_cast<std::size_t>(column)]);
}

int SearchView::selectedRow() const {
    const QModelIndexList rows = mTableView->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

// The table has no focus and does not handle the arrow keys itself, so the newly selected row is
// scrolled into view here.
void SearchView::selectRow(int row) {
    mTableView->selectRow(row);
    mTableView->scrollTo(mModel->index(row, 0));
}

void SearchView::moveSelection(int step) {
    const int row = selectedRow();
    // No selection is -1, and a step of 1 would otherwise turn it into row 0.
    if (row < 0) return;
    const int target = row + step;
    if (target < 0 || target >= mModel->rowCount()) return;
    selectRow(target);
}

void SearchView::choose() {
    // Set before close(): the Close event passes through eventFilter(), which would replace the
    // stored product with null if nothing were decided yet.
    mDecided = true;
    const int row = selectedRow();
    // The result is stored before the window closes, so it is in place when a modal run waiting
    // for the close returns.
    APData::getInstance().setSearchProductCode(
        row >= 0 ? mModel->products()[static_cast<std::size_t>(row)] : nullptr);
    if (mWindow) mWindow->close();
}

void SearchView::leave() {
    // Marks the null stored next as the final result, so the Close event does not store it again.
    mDecided = true;
    APData::getInstance().setSearchProductCode(nullptr);
    if (mWindow) mWindow->close();
}

// Handles keys the window passes on. Return and Enter choose; any other key only brings the focus
// back to the input, with the caret at the end.
void SearchView::apKeyDown(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        choose();
        return;
    }
    mInput->setFocus();
    mInput->end(false);
}

// The Close event is only observed and still reaches the window. The handled keys return true, so
// the line edit does not process them as well.
bool SearchView::eventFilter(QObject* watched, QEvent* event) {
    // The close box leaves with no product; choosing and leaving have stored theirs.
    if (watched == mWindow && event->type() == QEvent::Close && !mDecided) {
        APData::getInstance().setSearchProductCode(nullptr);
    }
    if (watched == mInput && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Up: moveSelection(-1); return true;
        case Qt::Key_Down: moveSelection(1); return true;
        case Qt::Key_Return:
        case Qt::Key_Enter: choose(); return true;
        case Qt::Key_Escape: leave(); return true;
        default: break;
        }
    }
    return APView::eventFilter(watched, event);
}

}  // namespace nuvela
