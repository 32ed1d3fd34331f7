/*
 * Serves a table view from a variant holding one vector of records, whose type has to match the
 * current columns. setColumns picks the kind and its headers, setRows then fills it, and both work
 * as whole-model resets, so a view's selection has to be made again afterwards. A cell is built on
 * demand: data calls cellModel, which visits the variant and lets the record type choose the
 * formatter.
 */
#include "quotelist/DetailTableModel.h"

#include "quotelist/ExtendsAcceptDailyHQ.h"
#include "quotelist/ExtendsAcceptMinHQ.h"
#include "quotelist/ExtendsKLine.h"
#include "shell/kit/APFont.h"
#include "shell/kit/ModelColor.h"

namespace nuvela {

namespace {

// The three overloads give the visitor in cellModel one name to call. A record type added to Rows
// needs its own overload, or that visit does not compile.
TableCellModel modelOf(const TAcceptDailyHQ& record, const std::string& id, const HistoryCellContext& context) {
    return ExtendsAcceptDailyHQ::getACCModelWithIdentifier(record._data(), id, context);
}
TableCellModel modelOf(const TAcceptMinHQ& record, const std::string& id, const HistoryCellContext& context) {
    return ExtendsAcceptMinHQ::getACMModelWithIdentifier(record._data(), id, context);
}
TableCellModel modelOf(const TKLine& record, const std::string& id, const HistoryCellContext& context) {
    return ExtendsKLine::getKLineModelWithIdentifier(record._data(), id, context);
}

}  // namespace

// Fills the headers for the default kind. It also replaces the variant's initial tick vector, its
// first alternative, with the one matching mColumns.
DetailTableModel::DetailTableModel(QObject* parent) : QAbstractTableModel(parent) { setColumns(mColumns); }

// The result is both the cleared state and, through its index, the tag setRows compares with.
DetailTableModel::Rows DetailTableModel::emptyRowsOf(DetailColumns columns) {
    switch (columns) {
        case DetailColumns::Ticks: return std::vector<TAcceptDailyHQ>{};
        case DetailColumns::Minutes: return std::vector<TAcceptMinHQ>{};
        case DetailColumns::Bars: break;
    }
    return std::vector<TKLine>{};
}

void DetailTableModel::setColumns(DetailColumns columns) {
    beginResetModel();
    mColumns = columns;
    switch (columns) {
        case DetailColumns::Ticks:
            mIdentifiers = ExtendsAcceptDailyHQ::getACCHeaderIdentifier();
            mTitles = ExtendsAcceptDailyHQ::getACCHeaderTitle();
            break;
        case DetailColumns::Minutes:
            mIdentifiers = ExtendsAcceptMinHQ::getACMHeaderIdentifier();
            mTitles = ExtendsAcceptMinHQ::getACMHeaderTitle();
            break;
        case DetailColumns::Bars:
            mIdentifiers = ExtendsKLine::getKLineHeaderIdentifier();
            mTitles = ExtendsKLine::getKLineHeaderTitle();
            break;
    }
    // Emptied within the same reset, so old records are never read with the new kind's
    // identifiers.
    mRows = emptyRowsOf(columns);
    endResetModel();
}

void DetailTableModel::setRows(Rows rows, const HistoryCellContext& context) {
    // Bars (index 2) offered while minute columns (index 1) are set are dropped, and the context
    // stays as it was.
    if (rows.index() != emptyRowsOf(mColumns).index()) return;
    beginResetModel();
    mRows = std::move(rows);
    mContext = context;
    endResetModel();
}

void DetailTableModel::clear() {
    beginResetModel();
    mRows = emptyRowsOf(mColumns);
    endResetModel();
}

TableCellModel DetailTableModel::cellModel(int row, int column) const {
    // Checked first because the vector accesses below are unchecked.
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return HistoryCell::unknown();
    const std::string& id = mIdentifiers[static_cast<std::size_t>(column)];
    return std::visit([&](const auto& records) { return modelOf(records[static_cast<std::size_t>(row)], id, mContext); },
                      mRows);
}

int DetailTableModel::rowCount(const QModelIndex& parent) const {
    // A flat table: cells have no children.
    if (parent.isValid()) return 0;
    return std::visit([](const auto& records) { return static_cast<int>(records.size()); }, mRows);
}

int DetailTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(mIdentifiers.size());
}

QVariant DetailTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    switch (role) {
        case Qt::DisplayRole: return ModelColor::textOf(cellModel(index.row(), index.column()));
        case Qt::ForegroundRole: return ModelColor::colorOf(cellModel(index.row(), index.column()));
        case Qt::TextAlignmentRole: return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        case Qt::FontRole: return APFont::defaultFont();
        default: return {};
    }
}

QVariant DetailTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    if (section < 0 || section >= columnCount()) return {};
    // The bound above comes from mIdentifiers, so mTitles must be at least as long.
    return QString::fromStdString(mTitles[static_cast<std::size_t>(section)]);
}

}  // namespace nuvela
