/*
 * Serves a list of markets to Qt views as a flat, read-only table. setMarkets() swaps the whole
 * list inside a model reset, and data() reaches an entry through the range check of marketAt().
 */
#include "quotelist/PickerMarketModel.h"

#include "platform/StringsTable.h"

#include <utility>

namespace nuvela {

PickerMarketModel::PickerMarketModel(QObject* parent) : QAbstractTableModel(parent) {}

void PickerMarketModel::setMarkets(std::vector<MarketPtr> markets) {
    beginResetModel();
    mMarkets = std::move(markets);
    endResetModel();
}

MarketPtr PickerMarketModel::marketAt(int row) const {
    if (row < 0 || row >= rowCount()) return nullptr;
    return mMarkets[static_cast<std::size_t>(row)];
}

int PickerMarketModel::rowCount(const QModelIndex& parent) const {
    // Qt passes a valid parent to ask for the children of a cell; a flat table must answer 0
    // there.
    return parent.isValid() ? 0 : static_cast<int>(mMarkets.size());
}

int PickerMarketModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 1; }

QVariant PickerMarketModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.column() != 0) return {};
    const MarketPtr market = marketAt(index.row());
    // A null entry in the list shows as an empty cell instead of being dereferenced.
    return market ? QString::fromStdString(market->MarketName()) : QString();
}

QVariant PickerMarketModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section != 0) return {};
    return QString::fromStdString(StringsTable::localized("allMarket"));
}

}  // namespace nuvela
