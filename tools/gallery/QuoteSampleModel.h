#pragma once
// A few rows of sample quotes for the gallery's table, coloured by the table colours:
// names plain, prices against the previous close, volumes in the volume colour.
#include "quote/messages/CurrentHQModel.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

namespace nuvela::gallery {

class QuoteSampleModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit QuoteSampleModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    QStringList titles() const { return mTitles; }

private:
    QStringList mTitles;
    std::vector<std::vector<CurrentHQModel>> mCells;
};

}  // namespace nuvela::gallery
