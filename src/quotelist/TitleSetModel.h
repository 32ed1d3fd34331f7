#pragma once
// One list of the column chooser: the column titles of a list of column records, in one
// column titled by a strings-table key.
#include "foundation/TableHeader.h"

#include <QAbstractTableModel>

namespace nuvela {

class TitleSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    TitleSetModel(const char* headerKey, TableHeader::List headers, QObject* parent = nullptr);

    const TableHeader::List& headers() const { return mHeaders; }
    TableHeader::List& mutableHeaders() { return mHeaders; }
    // Tells the views that the list changed in place.
    void reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const char* mHeaderKey;
    TableHeader::List mHeaders;
};

}  // namespace nuvela
