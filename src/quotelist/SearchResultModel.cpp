/*
 * Serves a flat, read-only table of products to a view. setProducts() replaces all rows at once,
 * and the view then asks for the counts, the headers and each cell, whose text comes from
 * cellText().
 */
#include "quotelist/SearchResultModel.h"

#include "platform/StringsTable.h"

#include <utility>

namespace nuvela {

SearchResultModel::SearchResultModel(QObject* parent) : QAbstractTableModel(parent) {}

// The reset makes attached views drop their selection, so a caller that wants a row selected must
// select it again afterwards.
void SearchResultModel::setProducts(std::vector<ProductPtr> products) {
    beginResetModel();
    mData = std::move(products);
    endResetModel();
}

// Static, so that code measuring column widths can use exactly the text that data() shows.
QString SearchResultModel::cellText(const ProductCodeV3& product, int column) {
    switch (column) {
    case 0: return QString::fromStdString(product.pinyin());
    case 1: return QString::fromStdString(product.Alias2());
    case 2: return QString::fromStdString(product.Name());
    case 3: return QString::fromStdString(product.Alias());
    default: return QStringLiteral("-");
    }
}

int SearchResultModel::rowCount(const QModelIndex& parent) const {
    // Only the invisible root has rows; a valid parent is a cell, and cells of a table have no
    // children.
    return parent.isValid() ? 0 : static_cast<int>(mData.size());
}

int SearchResultModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

QVariant SearchResultModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
    const ProductPtr& product = mData[static_cast<std::size_t>(index.row())];
    // A null product shows as an empty row rather than being dereferenced.
    return product ? cellText(*product, index.column()) : QString();
}

QVariant SearchResultModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    // Same order as the cases in cellText(); a new column needs an entry in both and a higher
    // kColumnCount.
    static const char* const kKeys[kColumnCount] = {"seachViewOption", "idAlais2", "productName", "idAlais"};
    if (section < 0 || section >= kColumnCount) return {};
    return QString::fromStdString(StringsTable::localized(kKeys[section]));
}

}  // namespace nuvela
