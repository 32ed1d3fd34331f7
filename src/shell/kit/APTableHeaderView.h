#pragma once
// The horizontal header of an APTableView: each section is painted by its
// APTableHeaderCell; a section without one shows the model's title on the default cell.
// The space right of the last column is black.
#include "shell/kit/APTableHeaderCell.h"

#include <QHeaderView>
#include <QMap>

namespace nuvela {

class APTableHeaderView : public QHeaderView {
    Q_OBJECT
public:
    explicit APTableHeaderView(QWidget* parent = nullptr);

    void setHeaderCell(int logicalIndex, const APTableHeaderCell& cell);
    void removeAllHeaderCells();
    APTableHeaderCell headerCell(int logicalIndex) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;

private:
    QMap<int, APTableHeaderCell> mCells;
};

}  // namespace nuvela
