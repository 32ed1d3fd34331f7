#pragma once
// The rows of the keyboard search: one product per row, columns pinyin, Alias2, Name
// and Alias; headers from the strings table.
#include "foundation/catalogue/ProductCodeV3.h"

#include <QAbstractTableModel>

#include <vector>

namespace nuvela {

class SearchResultModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kColumnCount = 4;
    static constexpr int kEnglishNameColumn = 1;  // Alias2

    explicit SearchResultModel(QObject* parent = nullptr);

    void setProducts(std::vector<ProductPtr> products);
    const std::vector<ProductPtr>& products() const { return mData; }
    // The text of a cell by column identifier (0-3); "-" for any other identifier.
    static QString cellText(const ProductCodeV3& product, int column);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<ProductPtr> mData;
};

}  // namespace nuvela
