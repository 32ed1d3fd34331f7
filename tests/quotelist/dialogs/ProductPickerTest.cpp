// The market-and-product picker that the own-list editor and the code selector share:
// choosing markets by mouse and arrows, searching markets and products (code, pinyin,
// name), and the keys it hands to its dialog.
#include "DialogTestSupport.h"

#include "foundation/catalogue/CodeTableV3.h"
#include "quotelist/DialogTables.h"
#include "quotelist/ProductPicker.h"
#include "shell/kit/APTableView.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cctype>

namespace nuvela::test {
namespace {

// Drives a real ProductPicker in a shown window with clicks, keys and text, then reads back its
// two lists and selected rows. SetUp builds the picker anew for each test, so no selection or
// search text carries over. The expected lists come from the shared helpers markets and productsOf
// or from CodeTableV3's own search, which keeps the tests independent of particular catalogue
// entries. Choosing a market fills the product list; a product search replaces that list, and
// blank text brings the market's products back.
class ProductPickerTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        view = std::make_unique<QWidget>();
        view->resize(800, 600);
        // The view is the parent and deletes the picker, so the fixture keeps a plain pointer and
        // must not delete it. The two columns show the alias and the name.
        picker = new ProductPicker(view.get(), {20, 160, 200, 240},
                                   {{PickerProductModel::Field::Alias, "idAlais", 100},
                                    {PickerProductModel::Field::Name, "productName", 140}});
        view->show();
        // Clicks need a window that is on screen; a fatal failure here keeps the test body from
        // running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    // Answers -1 when no product row is selected.
    int selectedProductRow() const { return DialogTables::selectedRow(*picker->codeTableView()); }
    void pressIn(QLineEdit* field, Qt::Key key) { QTest::keyClick(field, key); }

    // A product whose pinyin is not a part of its code, so a pinyin search is not a code
    // search in disguise.
    static ProductPtr productWithOwnPinyin() {
        for (const MarketPtr& market : markets()) {
            for (const ProductPtr& product : market->productCodeArray()) {
                std::string alias = product->Alias();
                // The cast to unsigned char matters: tolower is undefined for negative char
                // values.
                std::transform(alias.begin(), alias.end(), alias.begin(), [](unsigned char c) { return std::tolower(c); });
                // The alias is lowered before the comparison so that a difference in case alone
                // does not pass for a different pinyin. At least two letters are required, which
                // also rules out an empty pinyin.
                if (product->pinyin().size() >= 2 && alias.find(product->pinyin()) == std::string::npos) return product;
            }
        }
        // No product fits; the caller has to check for null before using the result.
        return nullptr;
    }

    std::unique_ptr<QWidget> view;
    ProductPicker* picker = nullptr;  // owned by the view
};

TEST_F(ProductPickerTest, StartsOnTheFirstMarketAndAClickedMarketListsItsProducts) {
    EXPECT_EQ(picker->marketDataSource(), markets());
    EXPECT_EQ(picker->selectedMarketRow(), 0);
    EXPECT_EQ(aliasesOf(picker->codeDataSource()), aliasesOf(productsOf(0)));

    clickRow(*picker->marketTableView(), 2);
    EXPECT_EQ(picker->selectedMarketRow(), 2);
    EXPECT_EQ(aliasesOf(picker->codeDataSource()), aliasesOf(productsOf(2)));
}

TEST_F(ProductPickerTest, ArrowsInTheMarketFieldStepThroughMarketsAndStopAtTheEnds) {
    const int last = static_cast<int>(markets().size()) - 1;
    struct Case {
        int from;
        Qt::Key key;
        int to;
    };
    // The first two cases move one row each way, the last two press against the ends and must
    // stay. Row 3 as a start means the catalogue has to hold at least four markets.
    for (const Case& c : {Case{1, Qt::Key_Down, 2}, Case{3, Qt::Key_Up, 2}, Case{last, Qt::Key_Down, last},
                          Case{0, Qt::Key_Up, 0}}) {
        picker->selectMarket(c.from);
        pressIn(picker->searchMarketTextField(), c.key);
        EXPECT_EQ(picker->selectedMarketRow(), c.to) << "from " << c.from;
        // The product list must follow the arrows too, not just the highlighted market row.
        EXPECT_EQ(aliasesOf(picker->codeDataSource()), aliasesOf(productsOf(c.to))) << "from " << c.from;
    }
}

TEST_F(ProductPickerTest, ArrowsInTheProductFieldMoveTheProductSelection) {
    const int last = static_cast<int>(productsOf(0).size()) - 1;
    // The steps below go down to row 2, so the market needs three products or more.
    ASSERT_GE(last, 2);
    DialogTables::selectRow(*picker->codeTableView(), 0);
    // Already at the top: Up must neither wrap round to the last row nor clear the selection.
    pressIn(picker->searchCodeTextField(), Qt::Key_Up);
    EXPECT_EQ(selectedProductRow(), 0);
    pressIn(picker->searchCodeTextField(), Qt::Key_Down);
    pressIn(picker->searchCodeTextField(), Qt::Key_Down);
    EXPECT_EQ(selectedProductRow(), 2);
    DialogTables::selectRow(*picker->codeTableView(), last);
    pressIn(picker->searchCodeTextField(), Qt::Key_Down);
    EXPECT_EQ(selectedProductRow(), last);
    // Without a selection the arrows move nothing (and leave the field's text alone).
    DialogTables::clearSelection(*picker->codeTableView());
    pressIn(picker->searchCodeTextField(), Qt::Key_Down);
    EXPECT_EQ(selectedProductRow(), -1);
}

TEST_F(ProductPickerTest, ProductSearchFindsByCodeNameAndPinyinInEveryMarket) {
    const ProductPtr product = productWithOwnPinyin();
    ASSERT_NE(product, nullptr);
    std::string lowerAlias = product->Alias();
    std::transform(lowerAlias.begin(), lowerAlias.end(), lowerAlias.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    picker->selectMarket(2);  // the search is not limited to the chosen market
    // Four spellings of one product: the code as listed, the code in lower case, the pinyin and
    // the name.
    for (const std::string& text : {product->Alias(), lowerAlias, product->pinyin(), product->Name()}) {
        // setText emits textChanged but not textEdited, so the search has to react to text set by
        // the program as well as to typing.
        picker->searchCodeTextField()->setText(QString::fromStdString(text));
        const auto& found = picker->codeDataSource();
        EXPECT_EQ(found, CodeTableV3::getInstance().searchProduct(text)) << text;
        // The product may stand anywhere among the matches; the selection checked next is the
        // first match, not necessarily this product.
        EXPECT_NE(std::find(found.begin(), found.end(), product), found.end()) << text;
        EXPECT_EQ(selectedProductRow(), 0) << text;
    }
}

TEST_F(ProductPickerTest, ProductSearchWithoutMatchEmptiesAndBlankTextGoesBackToTheMarket) {
    picker->selectMarket(1);
    QTest::keyClicks(picker->searchCodeTextField(), "qqzzxx");
    EXPECT_TRUE(picker->codeDataSource().empty());
    EXPECT_EQ(selectedProductRow(), -1);
    picker->searchCodeTextField()->setText(QStringLiteral("   "));  // white space only is blank
    EXPECT_EQ(aliasesOf(picker->codeDataSource()), aliasesOf(productsOf(1)));
}

TEST_F(ProductPickerTest, MarketSearchSelectsTheFirstMatchAndBlankTextRestoresEveryMarket) {
    const MarketPtr target = markets().at(2);
    const QString name = QString::fromStdString(target->MarketName());
    // The first two characters may match several markets, so the result is compared with the
    // catalogue's search and not with the target alone.
    picker->searchMarketTextField()->setText(name.left(2));
    // The list's front is read below, which an empty list does not allow.
    ASSERT_FALSE(picker->marketDataSource().empty());
    EXPECT_EQ(picker->marketDataSource(), CodeTableV3::getInstance().searchMarket(name.left(2).toStdString()));
    EXPECT_EQ(picker->selectedMarketRow(), 0);
    EXPECT_EQ(aliasesOf(picker->codeDataSource()), aliasesOf(picker->marketDataSource().front()->productCodeArray()));

    picker->searchMarketTextField()->setText(name);
    // The full name must narrow the list to this one market, which the checks after the blank and
    // the failed search then rely on.
    ASSERT_EQ(picker->marketDataSource(), std::vector<MarketPtr>{target});
    EXPECT_EQ(aliasesOf(picker->codeDataSource()), aliasesOf(target->productCodeArray()));
    if (!target->marketNamePinyin().empty()) {  // the pinyin of the name finds it too
        picker->searchMarketTextField()->setText(QString::fromStdString(target->marketNamePinyin()));
        EXPECT_EQ(picker->marketDataSource().front(), target);
    }

    // Blank: every market again, the products stay those of the market found.
    picker->searchMarketTextField()->clear();
    EXPECT_EQ(picker->marketDataSource(), markets());
    EXPECT_EQ(aliasesOf(picker->codeDataSource()), aliasesOf(target->productCodeArray()));

    // Nothing found: an empty market list, the products still as they were.
    QTest::keyClicks(picker->searchMarketTextField(), "999");
    EXPECT_TRUE(picker->marketDataSource().empty());
    EXPECT_EQ(aliasesOf(picker->codeDataSource()), aliasesOf(target->productCodeArray()));
    pressIn(picker->searchMarketTextField(), Qt::Key_Down);  // no market to move to
    // The list is empty, so the arrow has no row to start from and the selection stays at -1.
    EXPECT_EQ(picker->selectedMarketRow(), -1);
}

TEST_F(ProductPickerTest, ReturnInTheProductFieldConfirmsAndEscapeCancelsFromEitherField) {
    // The spies must exist before the first key press, as they count only signals emitted after
    // their creation.
    QSignalSpy confirm(picker, &ProductPicker::confirmRequested);
    QSignalSpy cancel(picker, &ProductPicker::cancelRequested);
    pressIn(picker->searchCodeTextField(), Qt::Key_Return);
    EXPECT_EQ(confirm.count(), 1);
    // Return and the keypad's Enter are separate Qt keys, and both have to confirm.
    pressIn(picker->searchCodeTextField(), Qt::Key_Enter);
    EXPECT_EQ(confirm.count(), 2);
    pressIn(picker->searchMarketTextField(), Qt::Key_Escape);
    pressIn(picker->searchCodeTextField(), Qt::Key_Escape);
    EXPECT_EQ(cancel.count(), 2);
    // Return in the market field is the window's (its default is OK), not the picker's.
    pressIn(picker->searchMarketTextField(), Qt::Key_Return);
    // Still the two confirmations from the product field.
    EXPECT_EQ(confirm.count(), 2);
}

TEST_F(ProductPickerTest, SearchFieldsTakeAtMostTwentyCharacters) {
    for (QLineEdit* field : {picker->searchMarketTextField(), picker->searchCodeTextField()}) {
        // Types 25 letters, a to y; the twentieth is t, so u to y must be dropped.
        QTest::keyClicks(field, "abcdefghijklmnopqrstuvwxy");
        EXPECT_EQ(field->text(), QStringLiteral("abcdefghijklmnopqrst"));
    }
}

}  // namespace
}  // namespace nuvela::test
