// The small pieces of the kit: the length formatter, the progress indicator, the split
// view's plain divider, the header cell's own background, the changed-cell set's
// description, the cell-model colours and the key-code table.
#include "KitTestSupport.h"
#include "quote/messages/CurrentHQModel.h"
#include "shell/kit/APLabel.h"
#include "shell/kit/APProgressIndicator.h"
#include "shell/kit/APSpinner.h"
#include "shell/kit/APSplitView.h"
#include "shell/kit/APTableHeaderView.h"
#include "shell/kit/APTableView.h"
#include "shell/kit/APTableViewIndexSet.h"
#include "shell/kit/APTextFieldFormatter.h"
#include "shell/kit/APView.h"
#include "shell/kit/CocoaColor.h"
#include "shell/kit/KeyCodeTable.h"
#include "shell/kit/ModelColor.h"
#include "shell/kit/TableCellModel.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

namespace nuvela {
namespace {

struct FormatterCase {
    const char* name;
    int maximumLength;  // 0: the default limit
    QString typed;
    QString kept;
};

class APTextFieldFormatterTest : public ::testing::TestWithParam<FormatterCase> {};

TEST_P(APTextFieldFormatterTest, RefusesEditsBeyondTheLimit) {
    QLineEdit field;
    APTextFieldFormatter formatter;
    // A case with 0 leaves the setter uncalled, so the formatter is tested as constructed.
    if (GetParam().maximumLength > 0) formatter.setMaximumLength(GetParam().maximumLength);
    field.setValidator(&formatter);
    test::showAndSettle(field);
    // Typed one character at a time, as an input method delivers Chinese text.
    for (const QChar c : GetParam().typed) {
        // The key is unknown and only the event's text carries the character, so the field has to
        // work from that text.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(&field, &press);
    }
    EXPECT_EQ(field.text(), GetParam().kept);
}

// Each limit is tried with one character too many. The Chinese case has seven characters of three
// UTF-8 bytes each; a limit of 6 counted in bytes would keep only two of them.
INSTANTIATE_TEST_SUITE_P(
    Cases, APTextFieldFormatterTest,
    ::testing::Values(FormatterCase{"SixthAcceptedSeventhRefused", 6, "abcdefg", "abcdef"},
                      FormatterCase{"ChineseCountsCharacters", 6, "你好你好你好呀", "你好你好你好"},
                      FormatterCase{"LoginFieldsTakeThirty", 30, QString(31, 'u'), QString(30, 'u')},
                      FormatterCase{"DefaultAcceptsAnyLength", 0, QString(300, 'x'), QString(300, 'x')}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(APProgressIndicatorTest, LaysOutSpinnerAndTextAndStartsHidden) {
    QWidget host;
    APProgressIndicator indicator(QRect(150, 280, 200, 20), "正在登录……", &host);
    EXPECT_EQ(indicator.progress()->geometry(), QRect(0, 0, 20, 20));
    // The label takes what is left of the width: 200 - 30 = 170.
    EXPECT_EQ(indicator.label()->geometry(), QRect(30, 5, 170, 20));
    test::showAndSettle(host);
    // Showing a parent also shows children that were not explicitly hidden, so this proves that
    // the indicator hides itself when constructed.
    EXPECT_FALSE(indicator.isVisible());

    indicator.start();
    EXPECT_TRUE(indicator.isVisible());
    EXPECT_TRUE(indicator.progress()->isAnimating());
    indicator.stop();
    EXPECT_FALSE(indicator.isVisible());
    EXPECT_FALSE(indicator.progress()->isAnimating());
}

TEST(APProgressIndicatorTest, BackgroundPanelTurnsTheTextWhite) {
    QWidget host;
    APProgressIndicator indicator(QRect(0, 0, 200, 30), "正在更新码表……", &host);
    indicator.setBGColor(true);
    // Started while the host is still hidden; the indicator then appears together with the host.
    indicator.start();
    test::showAndSettle(host);
    EXPECT_EQ(indicator.label()->palette().color(QPalette::WindowText), QColor(Qt::white));
    // Dark blue-black at 80 %, over the host's background.
    const QColor corner = test::pixelAt(indicator, {25, 1});
    // x 25 lies in the gap between the spinner, which ends at 20, and the label, which starts at
    // 30, in the layout checked above. At 80 % cover even a white host adds only 51 to a channel,
    // so a red below 60 shows that the panel was painted.
    EXPECT_LT(corner.red(), 60);
    EXPECT_GE(corner.blue(), corner.red());
}

TEST(APSplitViewTest, DividerIsTenPixelsOfThePlainBackground) {
    APSplitView split(QRect(0, 0, 200, 210), nullptr);
    split.setBackgroundColor(CocoaColor::grayColor());
    APView top(&split);
    top.setBackgroundColor(CocoaColor::blackColor());
    APView bottom(&split);
    bottom.setBackgroundColor(CocoaColor::blackColor());
    split.addWidget(&top);
    split.addWidget(&bottom);
    test::showAndSettle(split);

    EXPECT_EQ(split.dividerThickness(), 10);
    // bottom() is the last row inside the top view, so the ten divider rows run from bottom + 1 to
    // bottom + 10 and this is one near their middle. Ten rows higher is bottom - 5, back inside
    // the black view.
    const int dividerY = top.geometry().bottom() + 5;
    EXPECT_EQ(test::pixelAt(split, {100, dividerY}), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(test::pixelAt(split, {100, dividerY - 10}), QColor(0, 0, 0));
}

TEST(APTableHeaderViewTest, CellPaintsItsOwnBackgroundAndTextColour) {
    QStandardItemModel model(3, 2);
    APTableView table(QRect(0, 0, 300, 120), nullptr);
    table.setModel(&model);
    APTableHeaderCell cell("最新价");
    cell.setTextColor(CocoaColor::yellowColor());
    cell.setHeaderBackgroundColor(CocoaColor::darkGrayColor());
    table.headerView()->setHeaderCell(1, cell);
    test::showAndSettle(table);

    QHeaderView* header = table.horizontalHeader();
    const int x = header->sectionViewportPosition(1);
    const QImage picture = header->grab().toImage();
    // One pixel in from the section's corner, clear of the text. Section 0 was given no cell of
    // its own and has to stay black.
    EXPECT_EQ(picture.pixelColor(x + 1, 1), QColor(0x55, 0x55, 0x55));
    EXPECT_EQ(picture.pixelColor(header->sectionViewportPosition(0) + 1, 1), QColor(0, 0, 0));
    bool yellowText = false;
    for (int px = x; px < x + header->sectionSize(1); ++px)
        for (int py = 0; py < picture.height(); ++py) {
            const QColor c = picture.pixelColor(px, py);
            // Smoothed glyph edges blend with the background, so a strongly yellow pixel is
            // accepted in place of an exact match, and one such pixel in the section is enough.
            yellowText |= c.red() > 200 && c.green() > 200 && c.blue() < 80;
        }
    EXPECT_TRUE(yellowText);
}

TEST(APTableViewIndexSetTest, DescriptionListsRunsOfIndexes) {
    APTableViewIndexSet set({1, 2, 3, 7}, {0, 2});
    // The pair is added to show that the description is built from the rows and columns alone.
    // Neighbouring indexes join into a run, 1, 2, 3 becoming 1-3, while 7 stands by itself.
    set.array().push_back(APRowColumn(1, 0));
    EXPECT_EQ(set.description(), "rows:(1-3 7) columns(0 2)");
    EXPECT_EQ(APTableViewIndexSet().description(), "rows:() columns()");
    // Giving rows and columns does not fill the array with their combinations.
    EXPECT_TRUE(APTableViewIndexSet({4}, {5}).array().empty());
}

TEST(ModelColorTest, ChannelsInRgbOrder) {
    CurrentHQModel quote;
    quote.setColor(0x12AB34);
    quote.setStringValue("3721.5");
    // The three channels differ, so any swap of their order would fail.
    EXPECT_EQ(ModelColor::colorOf(quote), QColor(0x12, 0xAB, 0x34));
    EXPECT_EQ(ModelColor::textOf(quote), "3721.5");
    TableCellModel cell;
    cell.setColor(CurrentHQModel::kDownColor);
    EXPECT_EQ(ModelColor::colorOf(cell), CocoaColor::greenColor());
    // The alpha of 0x20 is dropped and only the 24 colour bits remain.
    EXPECT_EQ(ModelColor::fromQColor(QColor(0xFE, 0x01, 0x80, 0x20)), 0xFE0180u);
}

TEST(KeyCodeTableTest, EveryDesignKeyMapsBothWays) {
    const int codes[] = {
        KeyCodeTable::kReturn, KeyCodeTable::kKeypadEnter, KeyCodeTable::kEscape, KeyCodeTable::kF1, KeyCodeTable::kF2,
        KeyCodeTable::kF3,     KeyCodeTable::kF4,          KeyCodeTable::kF5,     KeyCodeTable::kF6, KeyCodeTable::kF7,
        KeyCodeTable::kF8,     KeyCodeTable::kDownArrow,   KeyCodeTable::kUpArrow};
    // Going there and back also proves that no two of these codes share a Qt key, since one of
    // them would then come back as the other.
    for (int code : codes) {
        const auto key = KeyCodeTable::qtKeyForKeyCode(code);
        ASSERT_TRUE(key.has_value()) << code;
        EXPECT_EQ(KeyCodeTable::keyCodeForQtKey(*key), code);
    }
    EXPECT_EQ(KeyCodeTable::qtKeyForKeyCode(36), Qt::Key_Return);
    // Return and the keypad's Enter are separate Qt keys and have to keep separate codes, 36 and
    // 76.
    EXPECT_EQ(KeyCodeTable::keyCodeForQtKey(Qt::Key_Enter), 76);
    EXPECT_FALSE(KeyCodeTable::keyCodeForQtKey(Qt::Key_A).has_value());
}

}  // namespace
}  // namespace nuvela
