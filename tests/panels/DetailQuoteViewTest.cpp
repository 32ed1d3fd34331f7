// The detail-quote panel's views: the tick table's column sets and cells, the field
// tables' context menus and layout files, and the boundary the user drags between them.
#include "DetailQuoteFixture.h"

#include "foundation/catalogue/APData.h"
#include "panels/FieldTableView.h"
#include "panels/FieldView.h"
#include "panels/PulsateTableView.h"
#include "panels/record/FieldLayoutFile.h"
#include "platform/Files.h"
#include "quote/messages/QuoteFieldId.h"

#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

namespace nuvela::panelstest {
namespace {

class DetailQuoteViewTest : public DetailQuoteFixture {
protected:
    void SetUp() override {
        DetailQuoteFixture::SetUp();
        connectClients();
        openPage();
    }
    DetailQuoteViewController& panel() { return page->panel(); }
    void showLoaded(const ProductPtr& product) {
        show(product);
        ASSERT_TRUE(test::waitUntil([&] { return panel().hasQuote() && tickRowCount() > 0; }, 5000));
    }
    std::vector<int32_t> shownIds() { return idsOf(FieldLayout::merge(panel().fieldTables())); }
    static std::vector<int32_t> idsOf(const FieldLayout::List& headers) {
        std::vector<int32_t> ids;
        for (const TableHeader& header : headers) ids.push_back(header.netId());
        return ids;
    }
    std::string futuresFile() const { return FieldLayoutFile::path(APData::getInstance().nuvelaDir(), 0); }
    // The tag of the catalogue entry of a field id in the change-field menus.
    int tagOf(int32_t netId) {
        const auto& catalogue = panel().headersInMenu();
        for (std::size_t n = 0; n < catalogue.size(); ++n)
            if (catalogue[n].netId() == netId) return static_cast<int>(n);
        return -1;
    }
};

TEST_F(DetailQuoteViewTest, EachOpeningOfTheTickMenuShowsTheNextColumnSet) {
    showLoaded(copper);
    PulsateTableView* ticks = panel().pulsateTableView();
    ASSERT_EQ(ticks->columnSet(), 3);
    const std::vector<int> expected{5, 4, 3, 5};
    for (const int set : expected) {
        emit panel().pulsateMenu()->aboutToShow();
        ASSERT_EQ(ticks->columnSet(), set);
        const auto widths = ticks->columnWidths();
        ASSERT_EQ(widths.size(), static_cast<std::size_t>(set));
        int total = 0;
        for (const int w : widths) total += w;
        EXPECT_LE(total, ticks->width());
        EXPECT_GE(total, ticks->width() - set);
        if (set != 3) {
            EXPECT_EQ(widths.front(), PulsateTableView::kTimeColumnWidth);
        }
    }
    EXPECT_EQ(panel().pulsateMenu()->actions().at(1)->text(), QString::fromUtf8("保存字段设置"));
    // Every cell of every column is filled whichever set is shown, and no figure is a
    // negative number read as unsigned.
    for (int row = 0; row <= tickRowCount(); ++row) {
        for (int column = PulsateTableView::kTime; column <= PulsateTableView::kNature; ++column) {
            const QString text = ticks->cellText(row, static_cast<PulsateTableView::Column>(column));
            EXPECT_FALSE(text.isEmpty()) << row << "," << column;
            EXPECT_FALSE(text.contains(QStringLiteral("1844"))) << text.toStdString();
        }
    }
    EXPECT_EQ(ticks->cellText(0, PulsateTableView::kTime), QString::fromUtf8("时间"));
    EXPECT_EQ(ticks->cellText(1, PulsateTableView::kNature), QString::fromUtf8("多开仓")) << "nearer the ask, opening";
}

TEST_F(DetailQuoteViewTest, TheChangeFieldMenuSwapsReplacesAndAppendsFields) {
    showLoaded(copper);
    const std::vector<int32_t> defaults = shownIds();
    // A change item before any field menu was opened does nothing.
    panel().changeField(tagOf(QuoteFieldId::kSettlement));
    EXPECT_EQ(shownIds(), defaults);

    // Right table, row 1 (the bid volume... field 17 at position 3), choose the last price (position 4): they swap.
    FieldTableView* right = panel().fieldTableView2();
    right->prepareMenuAt(QPoint(5, right->rowHeight() + 2));
    emit panel().fieldTableView2Menu()->aboutToShow();
    EXPECT_EQ(panel().clickFieldCol(), 1);
    EXPECT_EQ(panel().clickFieldRow(), 1);
    QMenu* sub = panel().changeFieldSubMenu2();
    ASSERT_EQ(sub->actions().size(), 59);
    EXPECT_EQ(panel().fieldTableView2Menu()->actions().at(0)->text(), QString::fromUtf8("更换字段"));
    sub->actions().at(tagOf(QuoteFieldId::kLast))->trigger();
    std::vector<int32_t> swapped = defaults;
    std::swap(swapped[3], swapped[4]);
    EXPECT_EQ(shownIds(), swapped);
    EXPECT_EQ(valueOf(QuoteFieldId::kLast), QStringLiteral("7004.0")) << "values are refreshed at once";

    // Below the rows of the left table: the settlement price is appended.
    FieldTableView* left = panel().fieldTableView1();
    left->prepareMenuAt(QPoint(5, left->rowHeight() * 40));
    emit panel().fieldTableView1Menu()->aboutToShow();
    EXPECT_EQ(panel().clickFieldRow(), -1);
    panel().changeFieldSubMenu1()->actions().at(tagOf(QuoteFieldId::kSettlement))->trigger();
    EXPECT_EQ(shownIds().size(), defaults.size() + 1);
    EXPECT_EQ(shownIds().back(), QuoteFieldId::kSettlement);
    // A tag outside the catalogue changes nothing.
    const auto before = shownIds();
    panel().changeField(999);
    panel().changeField(-1);
    EXPECT_EQ(shownIds(), before);

    // Saved: the file holds the list; the defaults come back on demand, the file stays.
    const std::string original = readWholeFile(futuresFile()).value_or("");
    panel().fieldTableView1Menu()->actions().at(1)->trigger();
    const std::string saved = readWholeFile(futuresFile()).value_or("");
    EXPECT_NE(saved, original);
    EXPECT_EQ(idsOf(FieldLayoutFile::load(APData::getInstance().nuvelaDir(), 0).headers), before);
    panel().fieldTableView1Menu()->actions().at(2)->trigger();
    EXPECT_EQ(shownIds(), defaults);
    EXPECT_EQ(readWholeFile(futuresFile()).value_or(""), saved);
    // The next product of the type loads the saved list.
    showLoaded(zinc);
    EXPECT_EQ(shownIds(), before);
}

TEST_F(DetailQuoteViewTest, ADamagedLayoutFileShowsTheDefaultsAndStaysUntilTheUserSaves) {
    const std::string damaged = "{\"detailQuoteHeaderFileKey\": [ {\"NetId\": 9, \"Ti";
    ASSERT_TRUE(writeFileAtomically(futuresFile(), damaged));
    showLoaded(copper);
    EXPECT_TRUE(panel().fieldFileUnreadable());
    EXPECT_EQ(shownIds(), idsOf(FieldLayout::futuresDefaultHeaders()));
    EXPECT_EQ(readWholeFile(futuresFile()).value_or(""), damaged);
    show(zinc);  // another product of the type reads it again, and leaves it again
    EXPECT_EQ(readWholeFile(futuresFile()).value_or(""), damaged);
    panel().saveFieldSetting();
    EXPECT_FALSE(panel().fieldFileUnreadable());
    EXPECT_EQ(FieldLayoutFile::load(APData::getInstance().nuvelaDir(), 0).source, FieldLayoutFile::Source::Saved);
}

TEST_F(DetailQuoteViewTest, TheBoundaryIsDraggedWithinItsBandAndLimits) {
    showLoaded(copper);
    FieldView* split = panel().fieldView();
    const int start = split->boundary();
    EXPECT_EQ(start, panel().fieldRowHeight() * 9) << "nine rows of futures fields";
    EXPECT_EQ(panel().pulsateScrollView()->y(), start);
    EXPECT_EQ(panel().pulsateScrollView()->height(), split->height() - start);

    struct Press {
        int offset;  // from the boundary, negative above it
        bool grabs;
    };
    for (const Press press : {Press{-4, true}, Press{-5, false}, Press{2, true}, Press{3, false}}) {
        QTest::mousePress(split, Qt::LeftButton, {}, QPoint(100, start + press.offset));
        EXPECT_EQ(split->isDragging(), press.grabs) << press.offset;
        QTest::mouseRelease(split, Qt::LeftButton, {}, QPoint(100, start + press.offset));
        EXPECT_FALSE(split->isDragging());
    }

    // Dragged to 40 px from the top or the bottom, it stays where it was.
    const int rowsBefore = tickRowCount();
    QTest::mousePress(split, Qt::LeftButton, {}, QPoint(100, start - 2));
    QTest::mouseMove(split, QPoint(100, 40));
    EXPECT_EQ(split->boundary(), start);
    QTest::mouseMove(split, QPoint(100, split->height() - 40));
    EXPECT_EQ(split->boundary(), start);
    // Moved up, the tick table grows and shows more rows.
    QTest::mouseMove(split, QPoint(100, 120));
    EXPECT_EQ(split->boundary(), 120);
    QTest::mouseRelease(split, Qt::LeftButton, {}, QPoint(100, 120));
    EXPECT_EQ(panel().pulsateScrollView()->height(), split->height() - 120);
    EXPECT_GT(tickRowCount(), rowsBefore);
    EXPECT_EQ(tickRowCount(), TickRows::rowsFitting(split->height() - 120, panel().textHeight()));

    // Wider, the field tables stay half the width each.
    page->panelView()->resize(400, page->panelView()->height());
    QWidget* leftArea = panel().fieldTableView1()->parentWidget()->parentWidget();
    EXPECT_EQ(leftArea->width(), 200);
    EXPECT_EQ(split->boundary(), 120);
}

TEST_F(DetailQuoteViewTest, APanelResetWhileItsPageWasHiddenIsLaidOutWhenShown) {
    PanelPage hidden;
    screen.page = &hidden;
    APData::getInstance().setCurrentSelectProductCode(bank);
    hidden.actionPerformed(kActionProductSelected, std::monostate{}, bank);
    hidden.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&hidden));
    const int boundary = hidden.panel().fieldRowHeight() * 16;
    EXPECT_EQ(hidden.panel().fieldView()->boundary(), boundary) << "sixteen rows of stock fields";
    EXPECT_EQ(hidden.panel().pulsateScrollView()->height(), hidden.panel().fieldView()->height() - boundary);
    EXPECT_TRUE(test::waitUntil([&] { return !hidden.panel().pulsateTableView()->rows().empty(); }));
    screen.page = page.get();
}

}  // namespace
}  // namespace nuvela::panelstest
