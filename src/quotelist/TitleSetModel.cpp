/*
 * Shows its own list of column records as a one-column table of titles; owners edit the list in
 * place and then call reload() to refresh the views.
 */
#include "quotelist/TitleSetModel.h"

#include "platform/StringsTable.h"

#include <utility>

namespace nuvela {

// Only the pointer to the key is kept, so the string must outlive the model, as a literal does.
TitleSetModel::TitleSetModel(const char* headerKey, TableHeader::List headers, QObject* parent)
    : QAbstractTableModel(parent), mHeaderKey(headerKey), mHeaders(std::move(headers)) {}

// The reset clears the views' selection; select again after it, not before.
void TitleSetModel::reload() {
    beginResetModel();
    endResetModel();
}

int TitleSetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(mHeaders.size());
}

int TitleSetModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 1; }

QVariant TitleSetModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.column() != 0 || index.row() >= rowCount()) return {};
    return QString::fromStdString(mHeaders[static_cast<std::size_t>(index.row())].title());
}

QVariant TitleSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section != 0) return {};
    return QString::fromStdString(StringsTable::localized(mHeaderKey));
}

}  // namespace nuvela
