/*
 * Draws one cell with text, colour and font taken directly from the model given at construction.
 * It passes on only the row and column of the index, so the view must show that same model with no
 * sorting proxy between.
 */
#include "quotelist/PriceTableDelegate.h"

#include "quotelist/PriceTableModel.h"

#include <QPainter>

namespace nuvela {

PriceTableDelegate::PriceTableDelegate(const PriceTableModel& model, QObject* parent)
    : QStyledItemDelegate(parent), mModel(model) {}

void PriceTableDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const int row = index.row();
    const int column = index.column();
    // Filled before the empty-text return, so the selection band also covers empty cells.
    if (option.state & QStyle::State_Selected) painter->fillRect(option.rect, option.palette.highlight());
    const PriceTableModel::Cell cell = mModel.cell(row, column);
    if (cell.text.isEmpty()) return;
    const Qt::Alignment side = mModel.isNameColumn(column) ? Qt::AlignLeft : Qt::AlignRight;
    // The view's painter is shared by the cells; without save and restore this clip would cut off
    // the next one.
    painter->save();
    painter->setClipRect(option.rect);
    painter->setFont(mModel.cellFont(row, column));
    painter->setPen(cell.color);
    painter->drawText(option.rect.adjusted(kTextInset, 0, -kTextInset, 0), side | Qt::AlignVCenter, cell.text);
    painter->restore();
}

}  // namespace nuvela
