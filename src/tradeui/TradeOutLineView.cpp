#include "tradeui/TradeOutLineView.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QPointer>

namespace nuvela {

TradeOutLineView::TradeOutLineView(QWidget* parent) : QTreeView(parent) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setAlternatingRowColors(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTextElideMode(Qt::ElideRight);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    header()->setDefaultAlignment(Qt::AlignCenter);
}

int TradeOutLineView::selectedRow() const {
    if (!selectionModel()) return -1;
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

std::unique_ptr<QMenu> TradeOutLineView::menuForEvent(const QPoint& position) {
    setFocus(Qt::MouseFocusReason);
    const QModelIndex under = indexAt(position);
    if (under.isValid() && selectedRow() != under.row())
        selectionModel()->select(under, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    const int row = selectedRow();
    auto menu = std::make_unique<QMenu>(this);
    if (mMenuBuilder) mMenuBuilder(*menu, row);
    if (row < 0)
        for (QAction* action : menu->actions()) action->setEnabled(false);
    return menu;
}

void TradeOutLineView::contextMenuEvent(QContextMenuEvent* event) {
    // A scroll area hands the viewport's event on: its position is the viewport's.
    std::unique_ptr<QMenu> menu = menuForEvent(event->pos());
    if (menu->isEmpty()) return;
    // The menu's actions may run a modal alert; if the view went away meanwhile, the menu went with it.
    QPointer<QMenu> shown(menu.get());
    menu->exec(event->globalPos());
    if (!shown) menu.release();
}

}  // namespace nuvela
