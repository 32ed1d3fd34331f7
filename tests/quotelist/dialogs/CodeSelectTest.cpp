// The code selector: the picked products, in list order, end in APData's codeSelectArray
// on OK, Return or a double click; Cancel, Esc and the close box leave it empty; the own
// list is never touched.
#include "DialogTestSupport.h"

#include "foundation/catalogue/APData.h"
#include "foundation/catalogue/CodeTableV3.h"
#include "quotelist/CodeSelectView.h"
#include "quotelist/CodeSelectWinwdowController.h"
#include "quotelist/ProductPicker.h"
#include "shell/kit/APTableView.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <filesystem>

namespace nuvela::test {
namespace {

// The fixture starts with a filled own list and a leftover selection, so a test can tell a
// selector that clears or keeps them from one that merely found them empty.
class CodeSelectTest : public DialogTest {
protected:
    void SetUp() override {
        // The base step comes first: it loads the catalogue that productsOf() reads and empties
        // the lists that are filled here.
        DialogTest::SetUp();
        // The own list is set in memory only and not saved, which is why runSelector() can expect
        // that no file exists.
        ownList = {productsOf(1).at(0)};
        APData::getInstance().setArrayMyself(ownList);
        // What an earlier run left behind.
        APData::getInstance().setCodeSelectArray({productsOf(2).at(0)});
    }

    // Runs the selector, acting inside it; answers what runModal returned.
    bool runSelector(std::function<void(CodeSelectView&, QWidget&)> inDialog) {
        // The action is copied into the callback, which whenWindowOpens() keeps and calls later
        // from the timer. It must be registered before runModal(), which blocks until the dialog
        // ends.
        whenWindowOpens(CodeSelectWinwdowController::kWindowName, [inDialog](QWidget& window) {
            inDialog(*window.findChild<CodeSelectView*>(), window);
        });
        const bool chosen = CodeSelectWinwdowController::runModal(nullptr);
        EXPECT_TRUE(opened());
        // Whatever happened, the own list and its file are not the selector's.
        EXPECT_EQ(APData::getInstance().arrayMyself(), ownList);
        // SetUp() removed this file and nothing in these tests saves the list, so a file found
        // here would have been written by the selector.
        EXPECT_FALSE(std::filesystem::exists(dataFile(APData::kMyselfFile)));
        return chosen;
    }

    // Read this after runSelector() has returned, since the selection is handed over in APData and
    // not as a result of the run.
    static std::vector<std::string> picked() { return aliasesOf(APData::getInstance().codeSelectArray()); }

    // Kept to compare with APData's list after each run; the comparison is by pointer, so even an
    // equal product in another object would fail.
    std::vector<ProductPtr> ownList;
};

TEST_F(CodeSelectTest, OkLeavesTheSelectedProductsInListOrder) {
    const std::vector<ProductPtr>& products = productsOf(3);
    ASSERT_GE(products.size(), 5u);
    const bool chosen = runSelector([](CodeSelectView& selector, QWidget&) {
        selector.picker().selectMarket(3);
        APTableView& list = *selector.picker().codeTableView();
        // The rows are clicked in the order 4, 0, 2 and the result is expected as 0, 2, 4, which
        // tells list order from click order. Control adds a row to the selection where a plain
        // click would replace it.
        clickRow(list, 4);
        clickRow(list, 0, Qt::ControlModifier);
        clickRow(list, 2, Qt::ControlModifier);
        QTest::mouseClick(selector.okButton(), Qt::LeftButton);
    });
    EXPECT_TRUE(chosen);
    EXPECT_EQ(picked(), aliasesOf({products[0], products[2], products[4]}));
}

TEST_F(CodeSelectTest, OkWithoutASelectionLeavesNothing) {
    // OK counts as a choice even with no row selected: the run answers true, and the product left
    // by SetUp() must be gone from the selection.
    const bool chosen = runSelector([](CodeSelectView& selector, QWidget&) {
        QTest::mouseClick(selector.okButton(), Qt::LeftButton);
    });
    EXPECT_TRUE(chosen);
    EXPECT_TRUE(picked().empty());
}

TEST_F(CodeSelectTest, DoubleClickOnAProductChoosesAtOnce) {
    const bool chosen = runSelector([](CodeSelectView& selector, QWidget&) {
        selector.picker().selectMarket(1);
        // The double click ends the run by itself, so no button is pressed and nothing may touch
        // the selector after it.
        doubleClickRow(*selector.picker().codeTableView(), 3);
    });
    EXPECT_TRUE(chosen);
    EXPECT_EQ(picked(), aliasesOf({productsOf(1).at(3)}));
}

TEST_F(CodeSelectTest, ReturnAfterASearchChoosesTheFirstMatchOfAnyMarket) {
    const ProductPtr target = productsOf(4).at(1);
    // The expected product is the first hit of the catalogue's own search, which need not be the
    // target if its alias also matches other products.
    const std::vector<ProductPtr> found = CodeTableV3::getInstance().searchProduct(target->Alias());
    ASSERT_FALSE(found.empty());
    const bool chosen = runSelector([&](CodeSelectView& selector, QWidget&) {
        QLineEdit* field = selector.picker().searchCodeTextField();
        // No market is chosen and no row clicked: the typed text alone has to bring up the match
        // that Return takes.
        QTest::keyClicks(field, QString::fromStdString(target->Alias()));
        QTest::keyClick(field, Qt::Key_Return);
    });
    EXPECT_TRUE(chosen);
    EXPECT_EQ(picked(), aliasesOf({found.front()}));
}

TEST_F(CodeSelectTest, CancelEscapeAndTheCloseBoxLeaveNothingToAdd) {
    struct Way {
        const char* name;
        std::function<void(CodeSelectView&, QWidget&)> end;
    };
    const std::vector<Way> ways = {
        {"cancel button", [](CodeSelectView& s, QWidget&) { QTest::mouseClick(s.cancelButton(), Qt::LeftButton); }},
        {"escape in the product field",
         [](CodeSelectView& s, QWidget&) { QTest::keyClick(s.picker().searchCodeTextField(), Qt::Key_Escape); }},
        {"escape at the window", [](CodeSelectView&, QWidget& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
        {"close box", [](CodeSelectView&, QWidget& w) { w.close(); }},
    };
    for (const Way& way : ways) {
        // The previous pass ended with an empty selection, so a leftover is put back each time;
        // otherwise a way that failed to clear it would go unnoticed.
        APData::getInstance().setCodeSelectArray({productsOf(2).at(0)});
        const bool chosen = runSelector([&](CodeSelectView& selector, QWidget& window) {
            clickRow(*selector.picker().codeTableView(), 1);  // a selection that must not count
            way.end(selector, window);
        });
        EXPECT_FALSE(chosen) << way.name;
        EXPECT_TRUE(picked().empty()) << way.name;
    }
}

TEST_F(CodeSelectTest, TheProductFieldStaysClearOfOkAndCancel) {
    // The controller is built without a modal run, as only the layout is measured. geometry() is
    // relative to a widget's parent, so the comparison relies on the field and the buttons sharing
    // one.
    CodeSelectWinwdowController controller;
    const CodeSelectView& selector = *controller.codeSelectView();
    const QRect field = selector.picker().searchCodeTextField()->geometry();
    EXPECT_FALSE(field.intersects(selector.okButton()->geometry()));
    EXPECT_FALSE(field.intersects(selector.cancelButton()->geometry()));
    EXPECT_GE(field.width(), 200);  // still room to type a code
}

}  // namespace
}  // namespace nuvela::test
