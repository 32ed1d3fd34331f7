/*
 * Turns the rows of a price table into a paged drawing. The base page empties and feeds the table
 * through clearRows and catchUpRows, and each paint builds a fresh PanelDrawing from it. Building
 * that drawing also records the two button rectangles and the number of rows per page, and the
 * mouse handlers depend on these: a release is tested against the buttons as last drawn and pages
 * by the last row count.
 */
#include "panels/SellBuyPriceView.h"

#include "shell/kit/LocalizedText.h"

#include "foundation/APUtils.h"
#include "platform/MainThread.h"
#include "platform/StringsTable.h"
#include "shell/kit/APFont.h"
#include "shell/kit/CocoaColor.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace nuvela {

namespace {


const QColor kButtonColor = CocoaColor::deviceRGB(0.39, 0.39, 0.39);
const QColor kButtonDownColor = CocoaColor::deviceRGB(0.25, 0.25, 0.25);
const QColor kHeaderBand = CocoaColor::deviceRGB(0.15, 0.18, 0.19);

QString number(int64_t value) { return QString::number(static_cast<qlonglong>(value)); }

// The share of the day's volume in per cent with three decimals ("0%" below 0.0005 %).
QString shareText(int64_t volume, int64_t total) {
    // Counts in thousandths of a per cent and rounds half up: 1 of 3 gives 33333, shown as
    // 33.333%. The total must not be zero; drawTable checks that before calling.
    const double thousandths = std::floor(static_cast<double>(volume) / static_cast<double>(total) * 100000.0 + 0.5);
    return QString::fromStdString(APUtils::getDotString(static_cast<int64_t>(thousandths), 3)) + QStringLiteral("%");
}

}  // namespace

SellBuyPriceView::SellBuyPriceView(const QRect& frame, QWidget* parent) : DayTickPage(frame, parent) {}

void SellBuyPriceView::clearRows() {
    mTable.clear();
    // A page index kept from a longer list could lie past the end of the next one.
    mStartIndex = 0;
}

// The page index is left alone here, so new deals do not turn the page the user is reading.
void SellBuyPriceView::catchUpRows(const CompactDeals& day) { mTable.catchUp(day); }

// ---- drawing --------------------------------------------------------------------------------

void SellBuyPriceView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawing().paint(painter);
}

// Not const, because it stores mButton1, mButton2 and mNums for the mouse handlers. Without a
// product the name is empty. Fonts follow the height: a page 660 px high asks for size 30 in the
// title and 22 in the table.
PanelDrawing SellBuyPriceView::drawing() {
    assertGuiThread();
    PanelDrawing drawing;
    const QRectF bounds = rect();
    drawing.fill(bounds, CocoaColor::blackColor());
    const QString name = product() ? QString::fromStdString(product()->Name()) : QString();
    const QString title = rows().empty()
                              ? waitingTitle(localizedTextOrKey("reqTip1") + name + QStringLiteral(" ") + localizedTextOrKey("reqTip2"))
                              : name + QStringLiteral("  -----  ") + localizedTextOrKey("priceTable");
    const QFont titleFont = APFont::defaultFont(static_cast<float>(bounds.height() / 22.0));
    const QFontMetricsF titleMetrics(titleFont);
    const qreal titleWidth = titleMetrics.horizontalAdvance(title);
    const qreal titleHeight = titleMetrics.height();
    drawing.text(QPointF(bounds.x() + bounds.width() / 2 - titleWidth / 2, bounds.y()), title, titleFont,
                 CocoaColor::yellowColor());
    drawButtons(drawing, bounds);
    // Cleared before the table is drawn, so that with no rows, or no room for them, the count
    // stays 0 and mouseReleaseEvent refuses to page forward.
    mNums = 0;
    if (!rows().empty()) drawTable(drawing, bounds, titleHeight);
    return drawing;
}

// The next-page button at the top right, the previous-page button 10 px to its left.
void SellBuyPriceView::drawButtons(PanelDrawing& drawing, const QRectF& bounds) {
    const QFont font = APFont::defaultFont(static_cast<float>(bounds.height() / 30.0));
    const QFontMetricsF metrics(font);
    // Places a button by its right edge, with 10 px on either side of the label. The rectangle is
    // stored before the pressed test, so the darker colour follows the present layout and not the
    // previous one.
    auto place = [&](const char* key, qreal right, QRectF& button) {
        const QString label = localizedTextOrKey(key);
        const qreal width = metrics.horizontalAdvance(label) + 20;
        const qreal height = metrics.height();
        button = QRectF(right - width, bounds.y() + height / 5, width, height);
        const bool down = mButtonDownPoint && button.contains(*mButtonDownPoint);
        drawing.fill(button, down ? kButtonDownColor : kButtonColor);
        drawing.text(QPointF(button.x() + 10, button.y()), label, font, CocoaColor::whiteColor());
    };
    place("nextPage", bounds.right() - 10, mButton1);
    // This takes its right edge from mButton1, so the next-page button has to be placed first.
    place("prePage", mButton1.x() - 10, mButton2);
}

void SellBuyPriceView::drawTable(PanelDrawing& drawing, const QRectF& bounds, qreal titleHeight) {
    const SellBuyPriceTable::Totals totals = mTable.totals();
    QFont font = APFont::defaultFont(static_cast<float>(bounds.height() / 30.0));
    const QFontMetricsF metrics(font);
    const qreal rowH = metrics.height();
    // One title height is kept free above the table for the title and the same below it as a
    // margin.
    const QRectF mainRect(bounds.x() + 3, bounds.y() + titleHeight, bounds.width() - 6, bounds.height() - 2 * titleHeight);
    // Returning here leaves mNums at 0 and keeps a zero row height out of the division below.
    if (rowH <= 0 || mainRect.height() <= 0 || mainRect.width() <= 0) return;
    // One row goes to the header: 534 px at 24 px a row is 22.25, less one is 21.25, so 21 rows
    // fit. The clamp lowers this to the number of rows when there are fewer, and to 0 when not
    // even one fits.
    const double fit = std::floor(mainRect.height() / rowH - 1);
    mNums = static_cast<int>(std::clamp(fit, 0.0, static_cast<double>(rows().size())));

    drawing.fill(QRectF(mainRect.x(), mainRect.y(), mainRect.width(), rowH), kHeaderBand);
    drawing.outline(mainRect, CocoaColor::grayColor());
    drawing.outline(QRectF(mainRect.x(), mainRect.y(), mainRect.width(), rowH), CocoaColor::grayColor());
    // The width is split into eight units. The lines after units 1, 2 and 5 leave one for the row
    // number, one for the price, three for the volume with its share and three for the outer and
    // inner parts.
    const qreal colW = mainRect.width() / 8;
    const qreal X = mainRect.x();
    for (const int column : {1, 2, 5}) {
        drawing.line(QPointF(X + column * colW, mainRect.top()), QPointF(X + column * colW, mainRect.bottom()),
                     CocoaColor::grayColor(), 1.0);
    }
    const qreal barRoom = colW * 4 / 5;  // the longest bar of a kind
    const qreal barWidth = rowH - rowH / 3;
    auto rightAligned = [&](const QString& text, qreal right, qreal top, const QColor& color) {
        drawing.text(QPointF(right - metrics.horizontalAdvance(text), top), text, font, color);
    };
    auto centred = [&](const QString& text, qreal centre, qreal top, const QColor& color) {
        drawing.text(QPointF(centre - metrics.horizontalAdvance(text) / 2, top), text, font, color);
    };
    // Each kind of bar is scaled to its own maximum, so an outer and an inner bar of equal length
    // need not mean equal volumes. With 80 px of room, 30 against a maximum of 60 gives 40 px. A
    // maximum of zero gives no bar.
    auto barLength = [&](int64_t value, int64_t maximum) {
        return maximum > 0 ? barRoom * static_cast<double>(value) / static_cast<double>(maximum) : 0.0;
    };

    // The header row.
    const qreal headerTop = mainRect.y();
    drawing.text(QPointF(X + 10, headerTop), localizedTextOrKey("frontSize"), font, CocoaColor::yellowColor());
    rightAligned(localizedTextOrKey("acceptPrice"), X + 2 * colW - 10, headerTop, CocoaColor::yellowColor());
    rightAligned(localizedTextOrKey("idAcceptVol"), X + 3 * colW - 10, headerTop, CocoaColor::yellowColor());
    drawing.text(QPointF(X + 3 * colW + 10, headerTop), QStringLiteral("----- ") + localizedTextOrKey("percentInAll"), font,
                 CocoaColor::yellowColor());
    centred(localizedTextOrKey("externalDisk"), X + 5 * colW + 3 * colW / 4, headerTop, CocoaColor::yellowColor());
    centred(localizedTextOrKey("internalDisk"), X + 5 * colW + 9 * colW / 4, headerTop, CocoaColor::yellowColor());

    const int64_t previousClose = currentQuote()._currentHQ().Fore_Close_Price;
    const int dot = product() ? static_cast<int>(product()->Dot()) : 0;
    // The middle of the last three units: outer bars grow to the left from here and inner bars to
    // the right, each starting 5 px away.
    const qreal centre = X + 5 * colW + 3 * colW / 2;
    for (int i = 1; i <= mNums; ++i) {
        const std::size_t k = static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(mStartIndex) * static_cast<std::size_t>(mNums);
        // The last page may be part full: 50 rows at 21 a page leave 8 for page index 2.
        if (k >= rows().size()) break;
        const SellBuyPriceStruct& row = rows()[k];
        const qreal top = headerTop + rowH * i;
        const qreal barY = top + rowH / 2;
        drawing.text(QPointF(X + 10, top), QString::number(static_cast<qulonglong>(k)), font, CocoaColor::yellowColor());
        const QColor priceColor = row.newPrice > previousClose   ? CocoaColor::redColor()
                                  : row.newPrice < previousClose ? CocoaColor::greenColor()
                                                                 : CocoaColor::whiteColor();
        rightAligned(QString::fromStdString(APUtils::getDotString(row.newPrice, dot)), X + 2 * colW - 10, top, priceColor);
        rightAligned(number(row.transactionNumber), X + 3 * colW - 10, top, CocoaColor::blueOnBlackColor());
        const qreal volumeStart = X + 3 * colW + 10;
        const qreal volumeBar = barLength(row.transactionNumber, totals.maxVol);
        if (volumeBar > 0) drawing.line(QPointF(volumeStart, barY), QPointF(volumeStart + volumeBar, barY), CocoaColor::yellowColor(), barWidth);
        if (totals.total > 0) {
            drawing.text(QPointF(volumeStart + volumeBar + 5, top), shareText(row.transactionNumber, totals.total), font,
                         CocoaColor::yellowColor());
        }
        const qreal outerBar = barLength(row.buyNumber, totals.maxBuy);
        if (outerBar > 0) drawing.line(QPointF(centre - 5, barY), QPointF(centre - 5 - outerBar, barY), CocoaColor::redColor(), barWidth);
        // The number stands beyond the end of its bar: with the centre at 650 and a bar of 40 px,
        // the bar runs from 645 to 605 and the text ends at 600.
        rightAligned(number(row.buyNumber), centre - 5 - outerBar - 5, top, CocoaColor::redColor());
        const qreal innerBar = barLength(row.sellNumber, totals.maxSell);
        if (innerBar > 0) drawing.line(QPointF(centre + 5, barY), QPointF(centre + 5 + innerBar, barY), CocoaColor::greenColor(), barWidth);
        drawing.text(QPointF(centre + 5 + innerBar + 5, top), number(row.sellNumber), font, CocoaColor::greenColor());
    }
}

// ---- paging ---------------------------------------------------------------------------------

void SellBuyPriceView::mousePressEvent(QMouseEvent* event) {
    // The point serves the pressed look in drawButtons; the page is turned by where the release
    // happens.
    mButtonDownPoint = event->position();
    update();
}

void SellBuyPriceView::mouseReleaseEvent(QMouseEvent* event) {
    mButtonDownPoint.reset();
    const QPointF at = event->position();
    if (mButton2.contains(at) && mStartIndex - 1 >= 0) {
        --mStartIndex;
    } else if (mButton1.contains(at) && mNums > 0 &&
               static_cast<std::size_t>(mStartIndex + 1) * static_cast<std::size_t>(mNums) < rows().size()) {
        // Reached when the next page has at least one row: with 42 rows at 21 a page, page index 1
        // is the last, since 2 * 21 is not below 42.
        ++mStartIndex;
    }
    update();
}

}  // namespace nuvela
