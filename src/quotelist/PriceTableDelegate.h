#pragma once
// Paints a price table cell straight from the model: the selection band, then the text in
// its colour and font, clipped to the cell. The table repaints cells many times a second
// under pushes; this skips the style machinery of the stock delegate, which would ask the
// model for every role of every cell on each paint.
#include <QStyledItemDelegate>

namespace nuvela {

class PriceTableModel;

class PriceTableDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kTextInset = 3;

    PriceTableDelegate(const PriceTableModel& model, QObject* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const PriceTableModel& mModel;
};

}  // namespace nuvela
