/*
 * Drives two linked lists, markets and products, from mouse, keyboard and two search fields. A
 * chosen market hands its products to the product model, while a product search fills that same
 * model straight from the catalogue, so the list shows whichever source wrote last. Row changes
 * made by mouse arrive through the selection signal; those made in code go through selectMarket(),
 * which checks the row and lists the products itself. Key presses in either field pass through
 * eventFilter() to handleKey() before the field sees them. Confirming and cancelling are only
 * signalled, and the owner decides what follows.
 */
#include "quotelist/ProductPicker.h"

#include "foundation/APUtils.h"
#include "foundation/catalogue/CodeTableV3.h"
#include "platform/StringsTable.h"
#include "quotelist/DialogTables.h"
#include "quotelist/PickerMarketModel.h"
#include "shell/kit/APFont.h"
#include "shell/kit/APTableView.h"
#include "shell/kit/APTextFieldFormatter.h"

#include <QEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

namespace nuvela {

namespace {

constexpr int kListTop = 10;
constexpr int kListBottomMargin = 90;  // the list's height is the view's less this
constexpr int kSearchBottomOffset = 50;
constexpr int kSearchHeight = 30;

// Keeps the column order, so that width i belongs to column i of the product model.
std::vector<int> widthsOf(const std::vector<PickerProductModel::Column>& columns) {
    std::vector<int> widths;
    for (const PickerProductModel::Column& column : columns) widths.push_back(column.width);
    return widths;
}

// Both search fields use this one test to tell a search from a return to the unfiltered list.
bool isBlank(const QString& text) { return APUtils::isEmptyString(text.toStdString()); }

}  // namespace

// The view needs its final height before this runs: all positions are computed once here and do
// not follow a later resize.
ProductPicker::ProductPicker(QWidget* view, const Layout& layout,
                             std::vector<PickerProductModel::Column> productColumns)
    : QObject(view), mMarketModel(new PickerMarketModel(this)),
      mCodeModel(new PickerProductModel(std::move(productColumns), this)) {
    const int listHeight = view->height() - kListBottomMargin;
    mMarketModel->setMarkets(CodeTableV3::getInstance().codeTableArray());

    mMarketTable = DialogTables::make(view, QRect(layout.marketX, kListTop, layout.marketWidth, listHeight),
                                      mMarketModel, {{layout.marketWidth}, APFont::defaultFont(), false, false});
    mCodeTable = DialogTables::make(view, QRect(layout.productX, kListTop, layout.productWidth, listHeight),
                                    mCodeModel, {widthsOf(mCodeModel->columns()), APFont::defaultFont(), true});
    // Connected after the table has its model, because a view gets a new selection model whenever
    // a model is set. A cleared selection gives a negative row and leaves the products as they
    // are.
    connect(mMarketTable->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const int row = selectedMarketRow();
        if (row >= 0) listProductsOfMarket(row);
    });
    connect(mCodeTable, &QAbstractItemView::doubleClicked, this, &ProductPicker::productsDoubleClicked);

    // With a view 400 high, the fields start at 400 - 50 = 350 and end at 380.
    const int searchY = view->height() - kSearchBottomOffset;
    mMarketSearch = makeSearchField(view, QRect(layout.marketX, searchY, layout.marketWidth, kSearchHeight),
                                    "seachMarket");
    // A negative width means "as wide as the list": -1 with a productWidth of 300 gives 300, while
    // 200 stays 200.
    const int productSearchWidth = layout.productSearchWidth < 0 ? layout.productWidth : layout.productSearchWidth;
    mCodeSearch = makeSearchField(view, QRect(layout.productX, searchY, productSearchWidth, kSearchHeight),
                                  "seachViewTitle");
    connect(mMarketSearch, &QLineEdit::textChanged, this, &ProductPicker::marketTextDidChange);
    connect(mCodeSearch, &QLineEdit::textChanged, this, &ProductPicker::codeTextDidChange);

    // Comes last because it needs both tables and both models. An empty catalogue leaves nothing
    // selected and the product list empty.
    if (mMarketModel->rowCount() > 0) selectMarket(0);
}

// Both fields share the length limit and the event filter. Without the filter, the arrows, Return
// and Esc typed in a field would not reach handleKey().
QLineEdit* ProductPicker::makeSearchField(QWidget* view, const QRect& frame, const char* placeholderKey) {
    auto* field = new QLineEdit(view);
    field->setGeometry(frame);
    field->setFont(APFont::defaultFont());
    field->setPlaceholderText(QString::fromStdString(StringsTable::localized(placeholderKey)));
    auto* formatter = new APTextFieldFormatter(field);
    formatter->setMaximumLength(kMaxSearchLength);
    field->setValidator(formatter);
    field->installEventFilter(this);
    return field;
}

const std::vector<MarketPtr>& ProductPicker::marketDataSource() const { return mMarketModel->markets(); }

const std::vector<ProductPtr>& ProductPicker::codeDataSource() const { return mCodeModel->products(); }

int ProductPicker::selectedMarketRow() const { return DialogTables::selectedRow(*mMarketTable); }

std::vector<ProductPtr> ProductPicker::selectedProducts() const {
    std::vector<ProductPtr> products;
    for (int row : DialogTables::selectedRows(*mCodeTable)) {
        // Rows without a product are skipped, so the result can be shorter than the selection.
        if (ProductPtr product = mCodeModel->productAt(row)) products.push_back(std::move(product));
    }
    return products;
}

void ProductPicker::selectMarket(int row) {
    // Callers may pass a computed row unchecked: in a list of 5, rows -1 and 5 both end here
    // without a change.
    if (row < 0 || row >= mMarketModel->rowCount()) return;
    DialogTables::selectRow(*mMarketTable, row);
    listProductsOfMarket(row);  // also when the row was selected already
}

void ProductPicker::listProductsOfMarket(int row) {
    const MarketPtr market = mMarketModel->marketAt(row);
    // A null market empties the product list instead of keeping the products of the previous one.
    mCodeModel->setProducts(market ? market->productCodeArray() : std::vector<ProductPtr>{});
}

void ProductPicker::marketTextDidChange() {
    const QString text = mMarketSearch->text();
    // Returns before selectMarket(), so clearing the field does not replace the products on show.
    if (isBlank(text)) {
        mMarketModel->setMarkets(CodeTableV3::getInstance().codeTableArray());
        return;
    }
    mMarketModel->setMarkets(CodeTableV3::getInstance().searchMarket(text.toStdString()));
    // The first match becomes the chosen market at once. With no match, the product list keeps its
    // content.
    if (mMarketModel->rowCount() > 0) selectMarket(0);
}

void ProductPicker::codeTextDidChange() {
    const QString text = mCodeSearch->text();
    if (isBlank(text)) {
        // With no markets listed there is no row to fall back on, so the products stay as they
        // are.
        if (mMarketModel->rowCount() == 0) return;
        const int row = selectedMarketRow();
        listProductsOfMarket(row >= 0 ? row : 0);
        return;
    }
    mCodeModel->setProducts(CodeTableV3::getInstance().searchProduct(text.toStdString()));
    // Preselects the first match, so that Return in the field can confirm it without an arrow key
    // first.
    if (mCodeModel->rowCount() > 0) DialogTables::selectRow(*mCodeTable, 0);
}

void ProductPicker::moveMarket(int step) {
    const int row = selectedMarketRow();
    // Without this check, Down with no selection would compute -1 + 1 = 0 and select the first
    // market.
    if (row < 0) return;
    selectMarket(row + step);  // nothing outside the list
}

void ProductPicker::moveProduct(int step) {
    const int row = DialogTables::selectedRow(*mCodeTable);
    // As for markets, -1 + 1 must not turn a missing selection into row 0.
    if (row < 0) return;
    const int target = row + step;
    // Stops at both ends without wrapping: in a list of 3, Down on row 2 gives target 3 and is
    // ignored.
    if (target < 0 || target >= mCodeModel->rowCount()) return;
    DialogTables::selectRow(*mCodeTable, target);
}

// True means the key is used up and the field must not see it; false lets it take its normal way.
// An arrow that moves nothing still counts as used.
bool ProductPicker::handleKey(QObject* field, int key) {
    const bool marketField = field == mMarketSearch;
    switch (key) {
    case Qt::Key_Up:
        marketField ? moveMarket(-1) : moveProduct(-1);
        return true;
    case Qt::Key_Down:
        marketField ? moveMarket(1) : moveProduct(1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Return in the market field is left to the window, whose default is OK.
        if (marketField) return false;
        emit confirmRequested();
        return true;
    case Qt::Key_Escape:
        emit cancelRequested();
        return true;
    default:
        return false;
    }
}

bool ProductPicker::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == mMarketSearch || watched == mCodeSearch) && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Combinations with Ctrl, Alt or Meta keep their usual meaning in the field. The keypad
        // flag is let through because keypad Enter carries it, as do the arrow keys on some
        // platforms.
        if (key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) return QObject::eventFilter(watched, event);
        if (handleKey(watched, key->key())) return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace nuvela
