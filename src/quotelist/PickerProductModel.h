#pragma once
// A list of products shown in the columns its dialog asks for (code, name, second name),
// each titled by a strings-table key and of a fixed width. The product list of the
// picker and the own list of the own-list editor are both one.
#include "foundation/catalogue/ProductCodeV3.h"

#include <QAbstractTableModel>

#include <vector>

namespace nuvela {

class PickerProductModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class Field { Alias, Name, Alias2 };
    struct Column {
        Field field;
        const char* headerKey;  // key of the strings table
        int width;
    };

    explicit PickerProductModel(std::vector<Column> columns, QObject* parent = nullptr);

    const std::vector<Column>& columns() const { return mColumns; }
    void setProducts(std::vector<ProductPtr> products);
    const std::vector<ProductPtr>& products() const { return mProducts; }
    ProductPtr productAt(int row) const;  // none outside the list
    // Tells the views that the list changed in place (after a reorder or a removal).
    void reload();
    std::vector<ProductPtr>& mutableProducts() { return mProducts; }

    static QString fieldText(const ProductCodeV3& product, Field field);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<Column> mColumns;
    std::vector<ProductPtr> mProducts;
};

}  // namespace nuvela
