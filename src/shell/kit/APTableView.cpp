/*
 * Configures a read-only table that selects whole rows, picks the context menu by the selection
 * and hands key presses to its window. A right click first adjusts the selection in
 * menuForEvent(), which then returns the real menu, a greyed copy or null. keyPressEvent() does
 * not call the base class, so the table's own key handling does not run.
 */
#include "shell/kit/APTableView.h"

#include "shell/kit/APTableHeaderView.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>

namespace nuvela {

APTableView::APTableView(QWidget* parent) : QTableView(parent), mHeader(std::make_unique<APTableHeaderView>()) {
    setHorizontalHeader(mHeader.get());
    verticalHeader()->hide();
    setShowGrid(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
}

APTableView::APTableView(const QRect& frame, QWidget* parent) : APTableView(parent) { setGeometry(frame); }

APTableView::~APTableView() = default;

QMenu* APTableView::menuForEvent(const QPoint& pos) {
    setFocus(Qt::MouseFocusReason);
    QItemSelectionModel* selection = selectionModel();
    const int row = rowAt(pos.y());
    if (selection) {
        if (row < 0) {
            selection->clearSelection();
        } else if (!selection->isRowSelected(row, rootIndex())) {
            const QModelIndex index = model()->index(row, 0, rootIndex());
            // NoUpdate moves only the current index; the next call replaces the selection with the
            // whole row.
            selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
            selection->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        }
    }
    if (!mMenu) return nullptr;
    if (selection && selection->hasSelection()) return mMenu;
    return disabledCopyOfMenu();
}

QMenu* APTableView::disabledCopyOfMenu() {
    // popup() returns at once, so the copy must outlive this call and is held in a member.
    // Assigning it deletes the previous copy, which ends pointers to that one.
    mDisabledMenu = std::make_unique<QMenu>(mMenu->title());
    for (QAction* action : mMenu->actions()) {
        if (action->isSeparator()) {
            mDisabledMenu->addSeparator();
            continue;
        }
        mDisabledMenu->addAction(action->text())->setEnabled(false);
    }
    return mDisabledMenu.get();
}

void APTableView::contextMenuEvent(QContextMenuEvent* event) {
    if (QMenu* shown = menuForEvent(event->pos())) shown->popup(event->globalPos());
    event->accept();
}

void APTableView::keyPressEvent(QKeyEvent* event) {
    QWidget* owner = window();
    // When the table is itself the window, sending the event there would enter this handler again
    // without end.
    if (owner != this) QCoreApplication::sendEvent(owner, event);
    // Accepted either way, so that the event does not climb to the window a second time.
    event->accept();
}

}  // namespace nuvela
