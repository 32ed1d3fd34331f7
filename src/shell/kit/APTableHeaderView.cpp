/*
 * Paints a table header from cells stored by logical column index. Both painting and size
 * calculation go through headerCell(), so a section is measured with the same cell that draws it.
 */
#include "shell/kit/APTableHeaderView.h"

#include <QPaintEvent>
#include <QPainter>

namespace nuvela {

APTableHeaderView::APTableHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionsClickable(false);
    setHighlightSections(false);
}

void APTableHeaderView::setHeaderCell(int logicalIndex, const APTableHeaderCell& cell) {
    // A second cell for the same index replaces the first.
    mCells.insert(logicalIndex, cell);
    viewport()->update();
}

void APTableHeaderView::removeAllHeaderCells() {
    mCells.clear();
    viewport()->update();
}

APTableHeaderCell APTableHeaderView::headerCell(int logicalIndex) const {
    if (const auto it = mCells.constFind(logicalIndex); it != mCells.constEnd()) return *it;
    // The fallback cell is built on each call and not stored, so it follows the model's title;
    // without a model the title is empty.
    const QString title = model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
    return APTableHeaderCell(title);
}

void APTableHeaderView::paintEvent(QPaintEvent* event) {
    {
        // The inner scope ends this painter before the base class opens its own on the same
        // viewport.
        QPainter painter(viewport());
        painter.fillRect(event->rect(), APTableHeaderCell().headerBackgroundColor());
    }
    QHeaderView::paintEvent(event);
}

void APTableHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    if (!rect.isValid()) return;
    headerCell(logicalIndex).drawWithFrame(*painter, rect);
}

QSize APTableHeaderView::sectionSizeFromContents(int logicalIndex) const { return headerCell(logicalIndex).cellSize(); }

}  // namespace nuvela
