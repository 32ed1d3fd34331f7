/*
 * Adapts a Qt tree view into a flat, read-only table with a right-click menu, its own key routing
 * and an optional drawing mode. The drawing flag decides in each mouse handler whether the base
 * view or the stroke gets the event. The mouse handlers only collect points, and paintEvent turns
 * them into a line after the rows are drawn.
 */
#include "tradeui/TradeOutLineView.h"

#include "shell/kit/TypedSearchKey.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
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
    // Before a model is set there is no selection model, and that counts as no selection.
    if (!selectionModel()) return -1;
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

std::unique_ptr<QMenu> TradeOutLineView::menuForEvent(const QPoint& position) {
    setFocus(Qt::MouseFocusReason);
    const QModelIndex under = indexAt(position);
    // A valid index means a model is set, so the selection model used below exists. A row already
    // selected is left alone, which spares a needless selection change.
    if (under.isValid() && selectedRow() != under.row())
        selectionModel()->select(under, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    const int row = selectedRow();
    auto menu = std::make_unique<QMenu>(this);
    if (mMenuBuilder) mMenuBuilder(*menu, row);
    // Done after the builder has run, so whatever it enabled itself for row -1 is overruled.
    if (row < 0)
        for (QAction* action : menu->actions()) action->setEnabled(false);
    return menu;
}

void TradeOutLineView::contextMenuEvent(QContextMenuEvent* event) {
    // A scroll area hands the viewport's event on: its position is the viewport's.
    std::unique_ptr<QMenu> menu = menuForEvent(event->pos());
    // Without a builder, or when it adds nothing, no popup opens.
    if (menu->isEmpty()) return;
    // The menu's actions may run a modal alert; if the view went away meanwhile, the menu went with it.
    QPointer<QMenu> shown(menu.get());
    menu->exec(event->globalPos());
    // The view, as parent, has then deleted the menu already, and release() keeps the unique_ptr
    // from deleting it a second time. Nothing of this object may be touched after exec() in that
    // case.
    if (!shown) menu.release();
}

namespace {

// Modifiers are not looked at, so Ctrl+Home counts as a table key just as Home does.
bool isTableKey(int key) {
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Return:
    case Qt::Key_Enter: return true;
    default: return false;
    }
}

}  // namespace

void TradeOutLineView::keyPressEvent(QKeyEvent* event) {
    if (!TypedSearchKey::textOf(*event).isEmpty()) {
        event->ignore();  // on to the window, which opens the keyboard search
        return;
    }
    QTreeView::keyPressEvent(event);
    // Qt passes these on where they move nothing (Up on the first row, Return always).
    if (isTableKey(event->key())) event->accept();
}

void TradeOutLineView::mousePressEvent(QMouseEvent* event) {
    if (!mAcceptUserDrawing) {
        QTreeView::mousePressEvent(event);
        return;
    }
    mStartPoint = event->position().toPoint();
    // The former stroke goes at the next press, not at release, so a finished line stays visible
    // until then.
    mLinePointArray.clear();
    event->ignore();  // on to the parent, not to the table
}

void TradeOutLineView::mouseMoveEvent(QMouseEvent* event) {
    if (!mAcceptUserDrawing) {
        QTreeView::mouseMoveEvent(event);
        return;
    }
    // A move event carries no single button, so the held ones are tested; moves without the left
    // button add no point.
    if (event->buttons() & Qt::LeftButton) {
        mLinePointArray.push_back(event->position().toPoint());
        viewport()->repaint();  // the stroke follows the pointer at once
    }
    event->ignore();
}

void TradeOutLineView::mouseReleaseEvent(QMouseEvent* event) {
    if (!mAcceptUserDrawing) {
        QTreeView::mouseReleaseEvent(event);
        return;
    }
    event->ignore();
}

void TradeOutLineView::paintEvent(QPaintEvent* event) {
    // The rows must be painted first, or they would cover the stroke.
    QTreeView::paintEvent(event);
    if (!mAcceptUserDrawing) {
        mLinePointArray.clear();
        return;
    }
    // A press without a drag leaves no points and draws nothing.
    if (mLinePointArray.empty()) return;
    // A press at 10,10 with drags to 20,10 and 20,30 gives two joined segments. The points are the
    // viewport's, so the line does not move with the rows when the table scrolls.
    QPainterPath stroke(mStartPoint);
    for (const QPoint& point : mLinePointArray) stroke.lineTo(point);
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::red, kStrokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(stroke);
}

}  // namespace nuvela
