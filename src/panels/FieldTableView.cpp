/*
 * Paints the rows it holds from top to bottom at one fixed height, so a row's place and the row
 * under a pointer follow from the same arithmetic. The setters store new state and ask for a
 * repaint; those that change the rows or their height also renew the minimum height. A right-click
 * runs the geometry backwards to note its row before the menu opens.
 */
#include "panels/FieldTableView.h"

#include "shell/kit/CocoaColor.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QMenu>
#include <QPainter>
#include <QTextOption>

namespace nuvela {

namespace {

constexpr int kCellMargin = 3;

}  // namespace

FieldTableView::FieldTableView(QWidget* parent) : QWidget(parent) {
    // paintEvent fills the whole widget, so Qt need not erase it first; an area left unfilled
    // could show stale pixels.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void FieldTableView::setRows(std::vector<FieldTableRow> rows) {
    mRows = std::move(rows);
    setMinimumHeight(static_cast<int>(mRows.size()) * mRowHeight);
    update();
}

void FieldTableView::setRowHeight(int height) {
    // At least 1, because rowAt divides by this height.
    mRowHeight = std::max(1, height);
    setMinimumHeight(static_cast<int>(mRows.size()) * mRowHeight);
    update();
}

void FieldTableView::setCellFont(const QFont& font) {
    mFont = font;
    update();
}

void FieldTableView::setSeparatorRows(std::vector<int> rows) {
    mSeparatorRows = std::move(rows);
    update();
}

int FieldTableView::rowAt(int y) const {
    // Integer division rounds towards zero, so without this test y = -5 would count as row 0.
    if (y < 0) return -1;
    const int row = y / mRowHeight;
    return row < static_cast<int>(mRows.size()) ? row : -1;
}

QMenu* FieldTableView::prepareMenuAt(const QPoint& pos) {
    mClickedRow = rowAt(pos.y());
    return mMenu;
}

QString FieldTableView::displayName(const QString& title) {
    if (title.size() != 2) return title;
    return title.left(1) + QStringLiteral("\t ") + title.right(1);
}

void FieldTableView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), CocoaColor::blackColor());
    painter.setFont(mFont);
    // A tab stop two characters in: a spread two-character name ends where a three-character one does.
    QTextOption nameOption(Qt::AlignLeft | Qt::AlignVCenter);
    nameOption.setTabStopDistance(QFontMetrics(mFont).horizontalAdvance(QStringLiteral("你好")));
    nameOption.setWrapMode(QTextOption::NoWrap);
    const int valueLeft = std::min(kNameColumnWidth, width());
    for (int row = 0; row < static_cast<int>(mRows.size()); ++row) {
        const FieldTableRow& cells = mRows[static_cast<std::size_t>(row)];
        const int top = row * mRowHeight;
        painter.setPen(CocoaColor::cyanColor());
        painter.drawText(QRectF(kCellMargin, top, kNameColumnWidth - kCellMargin, mRowHeight), cells.name, nameOption);
        painter.setPen(cells.valueColor);
        painter.drawText(QRect(valueLeft, top, width() - valueLeft - kCellMargin, mRowHeight),
                         Qt::AlignRight | Qt::AlignVCenter, cells.value);
    }
    for (const int row : mSeparatorRows) {
        // The number counts the rows above the line: 5 draws between the fifth and the sixth row,
        // and the row count itself draws under the last one.
        if (row <= 0 || row > static_cast<int>(mRows.size())) continue;
        // With rows 20 px high, separator 5 covers y 99 and 100, one pixel on either side of the
        // edge.
        painter.fillRect(QRect(0, row * mRowHeight - 1, width(), 2), CocoaColor::redColor());
    }
}

void FieldTableView::contextMenuEvent(QContextMenuEvent* event) {
    if (QMenu* menu = prepareMenuAt(event->pos())) menu->popup(event->globalPos());
    event->accept();
}

}  // namespace nuvela
