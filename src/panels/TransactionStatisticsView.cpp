/*
 * Draws the day's deals as one horizontal bar per price beside a price ladder, under a header that
 * sums up the whole day. The base page empties and feeds the table through clearRows and
 * catchUpRows, and each paint builds the drawing anew from the table, the product and the current
 * quote. A context-menu event flips mIsKaiPing, which changes the label, the figures, the colours
 * and the way every bar is split, while the ladder's prices stay the same.
 */
#include "panels/TransactionStatisticsView.h"

#include "shell/kit/LocalizedText.h"

#include "foundation/APUtils.h"
#include "panels/record/PriceLadder.h"
#include "platform/MainThread.h"
#include "platform/StringsTable.h"
#include "shell/kit/APFont.h"
#include "shell/kit/CocoaColor.h"

#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace nuvela {

namespace {


QString ratio(int64_t left, int64_t right) {
    return QStringLiteral("%1 : %2").arg(static_cast<qlonglong>(left)).arg(static_cast<qlonglong>(right));
}

}  // namespace

TransactionStatisticsView::TransactionStatisticsView(const QRect& frame, QWidget* parent) : DayTickPage(frame, parent) {}

void TransactionStatisticsView::clearRows() { mTable.clear(); }

void TransactionStatisticsView::catchUpRows(const CompactDeals& day) { mTable.catchUp(day); }

void TransactionStatisticsView::contextMenuEvent(QContextMenuEvent* event) {
    assertGuiThread();
    // Accepting the event stops it from going on to the parent widget.
    event->accept();
    mIsKaiPing = !mIsKaiPing;
    update();
}

void TransactionStatisticsView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawing().paint(painter);
}

// Geometry as the page reads it: x to the right, y upwards from the bottom edge; `up`
// turns such a y into the widget's own (downwards) coordinate.
PanelDrawing TransactionStatisticsView::drawing() const {
    assertGuiThread();
    PanelDrawing drawing;
    const QRectF bounds = rect();
    const qreal H = bounds.height();
    auto up = [H](qreal y) { return H - y; };
    // A text whose lower-left corner stands at (x, y) upwards.
    auto textAt = [&](qreal x, qreal y, const QString& text, const QFont& font, const QColor& color) {
        // The drawing takes a text's top-left corner, so the height is subtracted after the flip.
        // In a page 600 high, a text 20 high at y = 570 gets its top at 600 - 570 - 20 = 10.
        drawing.text(QPointF(x, up(y) - QFontMetricsF(font).height()), text, font, color);
    };
    drawing.fill(bounds, CocoaColor::blackColor());

    const QString name = product() ? QString::fromStdString(product()->Name()) : QString();
    const QString alias = product() ? QString::fromStdString(product()->Alias()) : QString();
    const QString title =
        rows().empty() ? waitingTitle(localizedTextOrKey("reqTip1") + name + QStringLiteral(" [") + alias + QStringLiteral("]") +
                                      localizedTextOrKey("reqTip2"))
                       : QStringLiteral("%1 [%2]  %3  %4")
                             .arg(name, alias, localizedTextOrKey("transationStatistics"))
                             .arg(static_cast<qulonglong>(rows().size()));
    const QFont titleFont = APFont::defaultFont(kTitleFontSize);
    const QFontMetricsF titleMetrics(titleFont);
    const qreal Th = titleMetrics.height();
    textAt(bounds.width() / 2 - titleMetrics.horizontalAdvance(title) / 2, H - Th, title, titleFont, CocoaColor::cyanColor());
    // Everything below relies on at least one row, for the ladder's price range and for the
    // largest volume used as a divisor.
    if (rows().empty()) return drawing;

    const TransactionStatisticsTable::Totals totals = mTable.totals();
    // As y runs upwards here, M.y() is the lower edge and the upper edge is y plus height;
    // QRectF's own top() and bottom() would read the wrong way round.
    const QRectF M(bounds.x() + 3, Th, bounds.width() - 6, H - 2 * Th);  // y upwards
    const qreal top = M.y() + M.height();
    const QFont font = APFont::defaultFont(kTextFontSize);
    const QFontMetricsF metrics(font);

    // The header: the mode's label, the day's ratio and its two-coloured bar.
    const QString label = localizedTextOrKey(mIsKaiPing ? "kaiPingComparision" : "duoKongComparision");
    // A volume of 100 with a hold of 20 reads 60 : 40. These are whole-number halves, so an odd
    // sum loses its remainder in the text, while the bar below uses the exact fraction.
    const QString figures = mIsKaiPing ? ratio((totals.vol + totals.hold) / 2, (totals.vol - totals.hold) / 2)
                                       : ratio(totals.multi, totals.vol - totals.multi);
    const qreal Lw = metrics.horizontalAdvance(label);
    const qreal Lh = metrics.height();
    const qreal Qw = metrics.horizontalAdvance(figures);
    textAt(M.x() + 3, top - Lh - 3, label, font, CocoaColor::whiteColor());
    textAt(M.x() + M.width() - Qw - 5, top - Lh - 3, figures, font, CocoaColor::whiteColor());

    // The ladder; a page too low for one row shows the header only.
    const qreal avail = M.height() - 2 * Lh - 13;
    const std::optional<PriceLadder> ladder = PriceLadder::make(totals.maxP, totals.minP, avail, Lh);
    const int dot = product() ? static_cast<int>(product()->Dot()) : 0;
    auto priceText = [dot](int64_t price) { return QString::fromStdString(APUtils::getDotString(price, dot)); };
    const int64_t last = currentQuote()._currentHQ().Last_Price;
    QFont marked = font;
    marked.setUnderline(true);
    const QString lastText = priceText(last);
    const qreal Pw = QFontMetricsF(marked).horizontalAdvance(lastText);
    const qreal Ph = QFontMetricsF(marked).height();

    // The axis stands right of the header label and of the widest ladder price or last-price
    // mark, so that no price loses a digit at the page's edge.
    qreal labelRoom = Lw;
    if (ladder) {
        // The step of two matches the loop that draws the ladder, which labels the even rows; both
        // have to change together, or a label that was never measured could be cut off.
        for (int64_t i = 0; i <= ladder->rows(); i += 2)
            labelRoom = std::max(labelRoom, metrics.horizontalAdvance(priceText(ladder->priceOfRow(i))) + 3);
        if (hasQuote()) labelRoom = std::max(labelRoom, Pw + 3);
    }
    const qreal x0 = M.x() + labelRoom + 5;
    // The header bar and the price bars share this length. A width of 800 with 60 for labels and
    // 80 for the figures leaves 560; a page too narrow gives 0 and never a negative length.
    const qreal barLen = std::max<qreal>(M.width() - labelRoom - Qw - 100, 0);
    const QColor first = mIsKaiPing ? CocoaColor::blueOnBlackColor() : CocoaColor::redColor();
    const QColor second = mIsKaiPing ? CocoaColor::yellowColor() : CocoaColor::greenColor();
    if (totals.vol > 0 && barLen > 0) {
        const double vol = static_cast<double>(totals.vol);
        const double share = mIsKaiPing ? (static_cast<double>(totals.vol) + static_cast<double>(totals.hold)) / 2.0 / vol
                                        : static_cast<double>(totals.multi) / vol;
        // The clamp keeps the split inside the bar when the hold is larger than the volume: 100
        // with a hold of 120 would give a share of 1.1.
        const qreal s = barLen * std::clamp(share, 0.0, 1.0);
        const qreal y = up(top - Lh + 6);
        drawing.line(QPointF(x0, y), QPointF(x0 + s, y), first, 10);
        drawing.line(QPointF(x0 + s, y), QPointF(x0 + barLen, y), second, 10);
    }
    if (!ladder) return drawing;
    const qreal yTop = M.y() + avail + 5;
    auto onScreen = [&](qreal y) { return y >= M.y() - Lh && y <= top + Lh; };

    // The last price, marked in underlined cyan wherever it falls, also above or below the
    // ladder; a ladder price it would half cover is left out.
    const qreal lastY = yTop - Lh * ladder->rowsBelowTop(last);
    const bool markShown = hasQuote() && std::isfinite(lastY);
    // Already in the widget's downward coordinates, unlike M, because it is compared with label
    // rectangles and filled directly. It is centred on the last price's height.
    const QRectF mark(x0 - 3 - Pw, up(lastY - Ph / 2) - Ph, Pw, Ph);

    drawing.line(QPointF(x0, up(yTop)), QPointF(x0, up(M.y() + 5)), CocoaColor::whiteColor(), 1.0);
    // The bound is inclusive, so both ends of the ladder get a tick.
    for (int64_t i = 0; i <= ladder->rows(); ++i) {
        const qreal yi = yTop - static_cast<qreal>(i) * Lh;
        drawing.line(QPointF(x0, up(yi)), QPointF(x0 - 3, up(yi)), CocoaColor::whiteColor(), 1.0);
        if (i % 2 != 0) continue;
        const QString price = priceText(ladder->priceOfRow(i));
        const qreal width = metrics.horizontalAdvance(price);
        if (markShown && mark.intersects(QRectF(x0 - 3 - width, up(yi - Lh / 2) - Lh, width, Lh))) continue;
        textAt(x0 - 3 - width, yi - Lh / 2, price, font, CocoaColor::whiteColor());
    }

    // One bar per price, as long as the header bar at the day's largest volume.
    const double maxVol = static_cast<double>(totals.maxVol);
    for (const TransactionStatisticsStruct& row : rows()) {
        const qreal y = yTop - Lh * ladder->rowsBelowTop(row.newPrice);
        if (!onScreen(y)) continue;
        // b is the whole bar and a its first part. With a length of 560 and a largest volume of
        // 200, a row of 100 gives b = 280; a multiHead of 25 gives a = 70, so the second colour
        // runs from 70 to 280.
        const double b = barLen * static_cast<double>(row.transactionNumber) / maxVol;
        const double a = mIsKaiPing ? barLen * ((static_cast<double>(row.transactionNumber) +
                                                 static_cast<double>(row.holdNumber)) / 2.0) / maxVol
                                    : barLen * static_cast<double>(row.multiHead) / maxVol;
        drawing.line(QPointF(x0, up(y)), QPointF(x0 + a, up(y)), first, 1.0);
        // When the first part already fills the bar there is nothing left for the second colour,
        // and no line is drawn backwards.
        if (a < b) drawing.line(QPointF(x0 + a, up(y)), QPointF(x0 + b, up(y)), second, 1.0);
    }

    if (markShown) {
        // The mark comes last and on its own black ground, so it stays readable where it falls
        // above the ladder, over the header label.
        drawing.fill(mark, CocoaColor::blackColor());
        textAt(mark.x(), lastY - Ph / 2, lastText, marked, CocoaColor::cyanColor());
    }
    return drawing;
}

}  // namespace nuvela
