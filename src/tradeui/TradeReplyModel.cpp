/*
 * Serves a shared reply table to Qt's views, with the titles deciding the columns and the rows
 * deciding the cells. Titles and rows are set separately, and neither call touches the reloaded
 * flag, so the caller must set it to match.
 */
#include "tradeui/TradeReplyModel.h"

namespace nuvela {

void TradeReplyModel::setTitles(const QStringList& titles) {
    beginResetModel();
    mTitles = titles;
    endResetModel();
}

void TradeReplyModel::setRows(std::shared_ptr<const TradeReplyTable> rows) {
    beginResetModel();
    // mRows is never null, so the other methods use it unchecked; a null argument becomes an empty
    // table.
    mRows = rows ? std::move(rows) : std::make_shared<const TradeReplyTable>();
    endResetModel();
}

void TradeReplyModel::setReloaded(bool reloaded) {
    if (mReloaded == reloaded) return;
    mReloaded = reloaded;
    // Without rows or titles the last index would be built from -1 and be invalid, and there is no
    // cell to repaint.
    if (!mRows->empty() && !mTitles.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int TradeReplyModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(mRows->size());
}

int TradeReplyModel::columnCount(const QModelIndex& parent) const {
    // With 3 titles, a row of 5 cells shows its first 3.
    return parent.isValid() ? 0 : static_cast<int>(mTitles.size());
}

QVariant TradeReplyModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    if (!mReloaded || index.row() >= rowCount()) return QString();
    const TradeReplyRow& row = (*mRows)[static_cast<std::size_t>(index.row())];
    const auto column = static_cast<std::size_t>(index.column());
    if (column >= row.size()) return QString();
    const std::string_view cell = row[column];
    // A string_view need not end in a null character, so the length is passed along.
    return QString::fromUtf8(cell.data(), static_cast<qsizetype>(cell.size()));
}

QVariant TradeReplyModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= mTitles.size())
        return {};
    return mTitles[section];
}

Qt::ItemFlags TradeReplyModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}

}  // namespace nuvela
