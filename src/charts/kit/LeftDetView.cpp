// The floating detail box of the intraday and tick charts.
#include "charts/kit/LeftDetView.h"

#include "charts/kit/ChartDrawing.h"
#include "charts/kit/ChartTimeText.h"
#include "charts/kit/FloatingBoxText.h"
#include "charts/record/IPhConst.h"
#include "quote/messages/QuoteFieldId.h"
#include "shell/kit/CocoaColor.h"

#include <QPaintEvent>
#include <QPainter>

namespace nuvela {

namespace {

using left_box::kDigit;
using left_box::kLabelSize;
using left_box::kValueSize;

QString priceText(int64_t value, uint32_t dot) { return QString::fromStdString(ToDot(value, dot)); }

}  // namespace

LeftDetView::LeftDetView(QWidget* parent) : QWidget(parent) {
    // Clicks and moves over the box belong to the chart beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

LeftDetView::LeftDetView(const QRect& frame, QWidget* parent) : LeftDetView(parent) { setGeometry(frame); }

// Clearing the reference along with the record makes the change row read "--" until a setter
// brings a new one.
void LeftDetView::forget() {
    hide();
    m_acptHq = _tAcceptDailyHQ{};
    m_baseP = 0;
}

// The two record types differ, so the fields are copied one at a time. layOut does not draw the
// buy and sell differences; they can be read through shownRecord().
void LeftDetView::setKlineData(const _tAcceptMinHQ& minute, int64_t price) {
    m_acptHq.time = minute.time;
    m_acptHq.acceptVol = minute.acceptVol;
    m_acptHq.HoldVol = minute.holdVol;
    m_acptHq.newPrice = minute.newPrice;
    m_acptHq.avPriceDif = minute.avPriceDif;
    m_acptHq.buyPriceDif = minute.buyPriceDif;
    m_acptHq.sellPriceDif = minute.sellPriceDif;
    m_baseP = price;
}

void LeftDetView::setKlineDataDaily(const _tAcceptDailyHQ& tick, int64_t price) {
    m_acptHq = tick;
    m_baseP = price;
}

// The background is filled first because layOut draws only the outline and the texts. Keeping
// layOut apart lets it run on any ChartPainter, without a paint event.
void LeftDetView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QtChartPainter chartPainter(painter);
    chartPainter.fillRect(rect(), CocoaColor::blackColor());
    layOut(chartPainter);
}

// The rows stand at fixed heights: a label every 35 px from 40 and its value 20 px lower, the last
// at 200. Only the outline and the values' right edge follow the widget's size.
void LeftDetView::layOut(ChartPainter& painter) const {
    const qreal w = width();
    const uint32_t dot = FloatingBoxText::selectedDot();
    const _tAcceptDailyHQ& p = m_acptHq;
    const QColor orange = CocoaColor::orangeColor();
    const QColor yellow = CocoaColor::yellowColor();

    drawRect(painter, QRectF(0, 0, w, height()), CocoaColor::whiteColor());
    drawTime(painter, QPointF(5, 0), ChartTimeText::format(p.time, QStringLiteral("yyyy-MM-dd")), yellow, 13);
    drawTime(painter, QPointF(20, 20), ChartTimeText::format(p.time, QStringLiteral("HH:mm")), yellow, 15);

    // Each value passes its digit-count estimate through valueX, which measures the real text and
    // moves it left if it would reach the outline.
    const auto value = [&](qreal estimateX, qreal y, const QString& text, const QColor& color) {
        drawCString(painter, QPointF(FloatingBoxText::valueX(painter, estimateX, w, text, kValueSize), y), text, color,
                    kValueSize);
    };

    drawCString(painter, QPointF(5, 40), FloatingBoxText::label("idLastPrice"), orange, kLabelSize);
    // In a box 90 px wide, a price of 12345 counts five digits and starts at 90 - 40 = 50 at most.
    // The decimal point is not counted; valueX makes up for it where the text needs more room.
    value(w - kDigit * FloatingBoxText::digits(p.newPrice), 60, priceText(p.newPrice, dot),
          getPriceColor(QuoteFieldId::kOpen, p.newPrice, m_baseP));

    drawCString(painter, QPointF(5, 75), FloatingBoxText::label("idUpDown"), orange, kLabelSize);
    if (m_baseP == 0) {
        value(w - kDigit - kDigit * 2, 95, QStringLiteral("--"), CocoaColor::whiteColor());
    } else {
        // The change can be negative, so its magnitude is counted and one more digit is left for
        // the sign: -250 in a 90 px box gives 90 - 8 - 24 = 58. The colour comes from comparing
        // the two prices, not from the change.
        const int64_t change = FloatingBoxText::minus(p.newPrice, m_baseP);
        value(w - kDigit - kDigit * FloatingBoxText::magnitudeDigits(change), 95, priceText(change, dot),
              getPriceColor(QuoteFieldId::kClose, p.newPrice, m_baseP));
    }

    // The record holds the average as a difference from the last price: 5000 with -12 gives 4988.
    // The sum is what gets counted, shown and coloured.
    const int64_t average = FloatingBoxText::plus(p.newPrice, p.avPriceDif);
    drawCString(painter, QPointF(5, 110), FloatingBoxText::label("idAvPrice"), orange, kLabelSize);
    value(w - kDigit * FloatingBoxText::digits(average), 130, priceText(average, dot),
          getPriceColor(QuoteFieldId::kSettlement, average, m_baseP));

    drawCString(painter, QPointF(5, 145), FloatingBoxText::label("idCurrentAcceptVols"), orange, kLabelSize);
    // Volumes are whole counts, so the product's decimals are not applied to them.
    value(w - kDigit * FloatingBoxText::digits(p.acceptVol), 165, FloatingBoxText::integer(p.acceptVol), yellow);

    drawCString(painter, QPointF(5, 180), FloatingBoxText::label("idHoldVol"), orange, kLabelSize);
    value(w - kDigit * FloatingBoxText::digits(p.HoldVol), 200, FloatingBoxText::integer(p.HoldVol), yellow);
}

}  // namespace nuvela
