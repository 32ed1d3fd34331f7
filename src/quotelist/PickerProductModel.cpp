/*
 * Serves products to Qt views as a flat table whose columns are fixed at construction. The list is
 * either replaced through setProducts(), which resets the model itself, or edited in place through
 * mutableProducts(), after which the caller must call reload(). Each column keeps only the pointer
 * to its header key, so that text must outlive the model.
 */
#include "quotelist/PickerProductModel.h"

#include "platform/StringsTable.h"

#include <utility>

namespace nuvela {

PickerProductModel::PickerProductModel(std::vector<Column> columns, QObject* parent)
    : QAbstractTableModel(parent), mColumns(std::move(columns)) {}

void PickerProductModel::setProducts(std::vector<ProductPtr> products) {
    beginResetModel();
    mProducts = std::move(products);
    endResetModel();
}

ProductPtr PickerProductModel::productAt(int row) const {
    if (row < 0 || row >= rowCount()) return nullptr;
    return mProducts[static_cast<std::size_t>(row)];
}

// The reset encloses no change because the edit has already been made. A reset also makes views
// drop their selection, so a row to be kept selected must be selected again afterwards.
void PickerProductModel::reload() {
    beginResetModel();
    endResetModel();
}

QString PickerProductModel::fieldText(const ProductCodeV3& product, Field field) {
    switch (field) {
    case Field::Alias: return QString::fromStdString(product.Alias());
    case Field::Name: return QString::fromStdString(product.Name());
    case Field::Alias2: return QString::fromStdString(product.Alias2());
    }
    return {};
}

int PickerProductModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(mProducts.size());
}

int PickerProductModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(mColumns.size());
}

QVariant PickerProductModel::data(const QModelIndex& index, int role) const {
    // The column is checked here because mColumns is indexed unchecked below; productAt() checks
    // the row.
    if (role != Qt::DisplayRole || !index.isValid() || index.column() >= columnCount()) return {};
    const ProductPtr product = productAt(index.row());
    if (!product) return QString();
    return fieldText(*product, mColumns[static_cast<std::size_t>(index.column())].field);
}

QVariant PickerProductModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount()) return {};
    return QString::fromStdString(StringsTable::localized(mColumns[static_cast<std::size_t>(section)].headerKey));
}

}  // namespace nuvela
