#pragma once
// The cells of the price table: one row per product of the shown list, one column per
// shown quote field (a copy of the column model's shown columns, taken when the columns
// are set, so that a column chooser editing them never leaves the table half changed).
// Texts come from the product's current quote; colours and the font are read from
// TableFontAndColor at display time, so the user's colour settings reach every cell; a
// flashing cell is drawn in the large font.
#include "foundation/TableHeader.h"
#include "quotelist/PriceTableFlash.h"
#include "quotelist/PriceTableRecords.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>

#include <cstddef>
#include <vector>

namespace nuvela {

class PriceTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kFlashFontSize = 17;

    explicit PriceTableModel(QObject* parent = nullptr);

    PriceTableRecords& records() { return mRecords; }
    const PriceTableRecords& records() const { return mRecords; }
    PriceTableFlash& flash() { return mFlash; }

    // A new row list: every quote and every enlargement is dropped.
    void setRows(std::vector<ProductPtr> rows, int placeholders);
    void setColumns(TableHeader::List columns);
    const TableHeader::List& columns() const { return mColumns; }
    // The position of the first shown column of that quote field; -1 when not shown.
    int columnOfField(int32_t hqType) const;
    bool isNameColumn(int column) const;  // left-aligned and clipped

    // Quotes delivered by a snapshot or a whole-quote push; true when any was filed.
    bool storeRecords(int32_t productType, const std::vector<TCurrentHQ>& quotes);
    // A push of changed fields: the rows of the changed products are redrawn (their
    // update time and derived cells change too) and each changed shown field flashes.
    void applyPush(int32_t productType, const TQuoteZipHQV3& push);

    // The text and the colour of a cell as the table shows it.
    struct Cell {
        QString text;
        QColor color;
    };
    Cell cell(int row, int column) const;
    QString cellText(int row, int column) const;
    QColor cellColor(int row, int column) const;
    QFont cellFont(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void redrawCells(const std::vector<PriceTableFlash::Cell>& cells);

    PriceTableRecords mRecords;
    TableHeader::List mColumns;
    PriceTableFlash mFlash;
};

}  // namespace nuvela
