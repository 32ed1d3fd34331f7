#pragma once
// The market-and-product picker that the own-list editor and the code selector share:
// the market list with its search field below it, and the product list (several rows may
// be selected) with its search field below it.
//
// - Choosing a market (mouse, or Up and Down in the market field) lists its products.
// - The market field searches the catalogue's markets; blank text lists every market
//   again and leaves the products as they are.
// - The product field searches the products of every market; blank text lists the
//   products of the chosen market (the first market when none is chosen).
// - Up and Down in the product field move the product selection; Return there asks the
//   dialog to confirm, Esc in either field to cancel (confirmRequested, cancelRequested).
//   An arrow at either end of a list, or without a selection, moves nothing.
//
// The widgets are children of the dialog's view; the picker only places and drives them.
#include "foundation/catalogue/MarketV3.h"
#include "foundation/catalogue/ProductCodeV3.h"
#include "quotelist/PickerProductModel.h"

#include <QObject>

#include <vector>

class QLineEdit;

namespace nuvela {

class APTableView;
class PickerMarketModel;

class ProductPicker : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxSearchLength = 20;

    // Where the two lists go; each search field lies under its list, 30 high, 50 above the
    // view's bottom edge, and the lists end 90 above it.
    struct Layout {
        int marketX;
        int marketWidth;
        int productX;
        int productWidth;
        int productSearchWidth = -1;  // the product list's width when negative
    };

    ProductPicker(QWidget* view, const Layout& layout, std::vector<PickerProductModel::Column> productColumns);

    APTableView* marketTableView() const { return mMarketTable; }
    APTableView* codeTableView() const { return mCodeTable; }
    QLineEdit* searchMarketTextField() const { return mMarketSearch; }
    QLineEdit* searchCodeTextField() const { return mCodeSearch; }
    const std::vector<MarketPtr>& marketDataSource() const;
    const std::vector<ProductPtr>& codeDataSource() const;

    int selectedMarketRow() const;
    // The products of the selected rows of the product list, in row order.
    std::vector<ProductPtr> selectedProducts() const;
    // Selects the market, scrolls to it and lists its products; a row outside the list
    // does nothing.
    void selectMarket(int row);

    void marketTextDidChange();
    void codeTextDidChange();

signals:
    void confirmRequested();
    void cancelRequested();
    void productsDoubleClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* makeSearchField(QWidget* view, const QRect& frame, const char* placeholderKey);
    void listProductsOfMarket(int row);
    void moveMarket(int step);
    void moveProduct(int step);
    bool handleKey(QObject* field, int key);

    PickerMarketModel* mMarketModel;  // owned by this object
    PickerProductModel* mCodeModel;   // owned by this object
    APTableView* mMarketTable;        // owned by the view
    APTableView* mCodeTable;          // owned by the view
    QLineEdit* mMarketSearch;         // owned by the view
    QLineEdit* mCodeSearch;           // owned by the view
};

}  // namespace nuvela
