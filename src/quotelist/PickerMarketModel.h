#pragma once
// The market list of the product picker: one column of market names, titled by the
// strings-table key "allMarket".
#include "foundation/catalogue/MarketV3.h"

#include <QAbstractTableModel>

#include <vector>

namespace nuvela {

class PickerMarketModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr const char* kColumnIdentifier = "kMarketColumnIdentifier";

    explicit PickerMarketModel(QObject* parent = nullptr);

    void setMarkets(std::vector<MarketPtr> markets);
    const std::vector<MarketPtr>& markets() const { return mMarkets; }
    MarketPtr marketAt(int row) const;  // none outside the list

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<MarketPtr> mMarkets;
};

}  // namespace nuvela
