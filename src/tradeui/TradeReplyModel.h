#pragma once
// The rows of a broker's reply as a flat table: column k shows cell k of each row, "" past
// a row's last cell. Until it is told the rows are current (setReloaded), every cell reads
// as empty, so rows kept across a column rebuild are not shown under the wrong titles.
// Cells are plain text: a broker's "<b>" is shown as it came.
#include "trade/TradeReplyTable.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <memory>

namespace nuvela {

class TradeReplyModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setTitles(const QStringList& titles);
    const QStringList& titles() const { return mTitles; }
    // The rows are shared with the tab that shows them, never copied.
    void setRows(std::shared_ptr<const TradeReplyTable> rows);
    const TradeReplyTable& rows() const { return *mRows; }
    void setReloaded(bool reloaded);
    bool isReloaded() const { return mReloaded; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QStringList mTitles;
    std::shared_ptr<const TradeReplyTable> mRows = std::make_shared<const TradeReplyTable>();
    bool mReloaded = false;
};

}  // namespace nuvela
