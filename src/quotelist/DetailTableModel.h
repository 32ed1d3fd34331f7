#pragma once
// The rows of the data-detail table as the table view reads them: one record per row,
// oldest first, all ticks, all minute records or all bars, with the columns of that kind.
// Each cell's text and colour come from the record's cell model, formatted with the
// context captured when the rows were asked for; text is right-aligned in the default font.
#include "quote/messages/TAcceptDailyHQ.h"
#include "quote/messages/TAcceptMinHQ.h"
#include "quote/messages/TKLine.h"
#include "quotelist/DetailTabKind.h"
#include "quotelist/HistoryCell.h"

#include <QAbstractTableModel>

#include <string>
#include <variant>
#include <vector>

namespace nuvela {

class DetailTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using Rows = std::variant<std::vector<TAcceptDailyHQ>, std::vector<TAcceptMinHQ>, std::vector<TKLine>>;

    explicit DetailTableModel(QObject* parent = nullptr);

    // New columns for a kind of record; the rows are emptied.
    void setColumns(DetailColumns columns);
    DetailColumns columns() const { return mColumns; }
    const std::vector<std::string>& columnIdentifiers() const { return mIdentifiers; }
    const std::vector<std::string>& columnTitles() const { return mTitles; }

    // Rows of the kind of the columns (rows of another kind are ignored), shown with the context.
    void setRows(Rows rows, const HistoryCellContext& context);
    void clear();
    // The records listed, oldest first.
    const Rows& rows() const { return mRows; }

    TableCellModel cellModel(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    static Rows emptyRowsOf(DetailColumns columns);

    DetailColumns mColumns = DetailColumns::Minutes;
    std::vector<std::string> mIdentifiers;
    std::vector<std::string> mTitles;
    Rows mRows;
    HistoryCellContext mContext;
};

}  // namespace nuvela
