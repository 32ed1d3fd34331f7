// The data-detail page's title line in the main window from its restored size down to its
// least: the product's name always whole, the rest of the line whole where the page holds
// it, else cut at its end with "…", and never wider than the page.
#include "foundation/catalogue/APData.h"
#include "foundation/catalogue/ProductCodeV3.h"
#include "quotelist/DetailView.h"
#include "shell/kit/APLabel.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace nuvela {
namespace {

ProductPtr future(const std::string& name, const std::string& alias2) {
    auto p = std::make_shared<ProductCodeV3>();
    p->setCodeIndex(7);
    p->setName(name);
    p->setAlias(alias2);
    p->setAlias2(alias2);
    p->setValid(true);
    p->setProductCodeType(ProductCodeV3::kFutures);
    return p;
}

class DetailTitleTest : public ::testing::Test {
protected:
    void TearDown() override { APData::getInstance().setCurrentSelectProductCode(nullptr); }
};

TEST_F(DetailTitleTest, TheNameStandsWholeAndTheLineGivesWayAtItsEnd) {
    // The page fills the main window below its 64 px title bar.
    const QSize windows[] = {{800, 600}, {620, 500}, {900, 360}, {1600, 420}, {500, 300}};
    const ProductPtr products[] = {future("中证10002701", "CSI 1000 Index 2701"),
                                   future("中证10002701", "CSI 1000 Index Futures Continuous Main Contract 2701")};
    int cut = 0;
    for (const ProductPtr& product : products) {
        APData::getInstance().setCurrentSelectProductCode(product);
        for (const QSize& window : windows) {
            DetailView page(QRect(0, 0, window.width(), window.height() - 64));
            for (const int tab : {1, 11}) {
                page.requestData(tab);
                const QString full = page.titleText();
                const APLabel& label = *page.titleLabel();
                const QString shown = label.text();
                SCOPED_TRACE(testing::Message() << window.width() << "x" << window.height() << ": " << shown.toStdString());
                ASSERT_TRUE(full.startsWith(QString::fromStdString(product->Name() + "  " + product->Alias2())));
                EXPECT_TRUE(QRect(0, 0, page.width(), page.height()).contains(label.geometry()));
                EXPECT_LE(QFontMetrics(label.font()).horizontalAdvance(shown), label.contentsRect().width());
                EXPECT_TRUE(shown.startsWith(QString::fromStdString(product->Name()))) << "the name whole";
                if (shown != full) {
                    ++cut;
                    EXPECT_TRUE(shown.endsWith(QStringLiteral("…")));
                    EXPECT_TRUE(full.startsWith(shown.chopped(1))) << "cut at its end only";
                }
            }
        }
    }
    EXPECT_GT(cut, 0) << "no line was long enough to give way";
}

}  // namespace
}  // namespace nuvela
