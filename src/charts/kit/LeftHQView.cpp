// The floating K-line bar box.
#include "charts/kit/LeftHQView.h"

#include "charts/kit/ChartDrawing.h"
#include "charts/kit/ChartTimeText.h"
#include "charts/kit/FloatingBoxText.h"
#include "charts/record/IPhConst.h"
#include "quote/messages/QuoteFieldId.h"
#include "shell/kit/CocoaColor.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace nuvela {

namespace {

using left_box::kDigit;
using left_box::kValueSize;

// The rows' labels, in the order the box shows them.
constexpr const char* kLabelKeys[BarBoxLayout::kRows] = {"idOpenPrice", "idHighPrice",    "idLowPrice",
                                                         "idClosePrice", "idAcceptVol",   "idHoldVol",
                                                         "idAccountPrice", "idUpDown",   "idUpDownRange"};
// Where the box stands in the chart, and the room a one-line row keeps between its label
// and its value.
constexpr int kBoxX = 1;
// The same corner as in defaultFrame(). formFor subtracts it from the chart's size and frameOf
// places the box at it, so both must use the same pair.
constexpr int kBoxY = 20;
constexpr qreal kLabelGap = 6;
constexpr qreal kRightMargin = 2;

// Change percent as a magnitude: |close - reference| * 100 / |reference|.
double percentOf(int64_t close, int64_t reference) {
    // Both values become doubles before the subtraction, so it cannot overflow. The reference must
    // not be 0; both callers rule that out first.
    const double change = std::fabs(static_cast<double>(close) - static_cast<double>(reference));
    return change * 100.0 / std::fabs(static_cast<double>(reference));
}

}  // namespace

LeftHQView::LeftHQView(QWidget* parent) : QWidget(parent) {
    // Clicks and moves over the box belong to the chart beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

LeftHQView::LeftHQView(const QRect& frame, QWidget* parent) : LeftHQView(parent) { setGeometry(frame); }

// The labels are measured as localized, so the result depends on the strings table and the system
// font. The sum runs from left to right: inset, widest label, gap, value, margin.
qreal LeftHQView::oneLineWidth() {
    const int size = BarBoxLayout::kOneLine.labelSize;
    qreal widestLabel = 0;
    for (const char* key : kLabelKeys) widestLabel = std::max(widestLabel, ChartFont::textWidth(FloatingBoxText::label(key), size));
    return BarBoxLayout::kInset + widestLabel + kLabelGap + ChartFont::textWidth(QStringLiteral("00000000"), kValueSize) +
           kRightMargin;
}

// The form gets only the room right of and below the box's corner. An empty result passes straight
// on, and the caller has to handle it before frameOf or setForm.
std::optional<BarBoxLayout> LeftHQView::formFor(const QSize& chart) {
    return BarBoxLayout::of(chart.width() - kBoxX, chart.height() - kBoxY, oneLineWidth());
}

// Rounded up so that a fractional size loses no pixel: a width of 90.2 becomes 91.
QRect LeftHQView::frameOf(const BarBoxLayout& form) {
    return QRect(kBoxX, kBoxY, static_cast<int>(std::ceil(form.width())), static_cast<int>(std::ceil(form.height())));
}

// Unlike setKlineData this schedules a repaint, since a new form moves the rows even when the bar
// stays the same.
void LeftHQView::setForm(const BarBoxLayout& form) {
    mForm = form;
    update();
}

// The period and the form stay as they were; only the bar and its reference belong to the product.
void LeftHQView::forget() {
    hide();
    m_kLine = _tKLine{};
    foreClosePrice = 0;
}

void LeftHQView::setKlineData(const _tKLine& bar, int64_t closePrice, int32_t type) {
    m_kLine = bar;
    foreClosePrice = closePrice;
    m_kLineType = type;
}

// The zero reference is tested before percentOf divides by it. 10150 against 10000 gives "↑1.50%"
// and 9900 gives "↓-1.00%", the minus sign coming from the text since percentOf has none. The
// arrow follows the exact comparison, so a tiny rise can read "↑0.00%".
QString LeftHQView::changePercentText(int64_t close, int64_t reference) {
    if (reference == 0) return QStringLiteral("--");
    if (close == reference) return QStringLiteral("0.00%");
    const QString number = QString::number(percentOf(close, reference), 'f', 2);
    return close > reference ? QStringLiteral("↑%1%").arg(number) : QStringLiteral("↓-%1%").arg(number);
}

void LeftHQView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QtChartPainter chartPainter(painter);
    chartPainter.fillRect(rect(), CocoaColor::blackColor());
    layOut(chartPainter);
}

void LeftHQView::layOut(ChartPainter& painter) const {
    const uint32_t dot = FloatingBoxText::selectedDot();
    const _tKLine& bar = m_kLine;
    const QColor orange = CocoaColor::orangeColor();
    const QColor yellow = CocoaColor::yellowColor();

    drawRect(painter, QRectF(0, 0, width(), height()), CocoaColor::whiteColor());
    drawTime(painter, QPointF(5, 0), ChartTimeText::format(bar.time, QStringLiteral("yyyy-MM-dd")), yellow, 13);
    if (m_kLineType < kFirstDayPeriod) {
        drawTime(painter, QPointF(25, 20), ChartTimeText::format(bar.time, QStringLiteral("HH:mm")), yellow, 15);
    } else {
        drawTime(painter, QPointF(25, 20), ChartTimeText::format(bar.time, QStringLiteral("EEEE")), yellow, 16);
    }

    // The digit count and the inset only feed the estimate of the number's x in the loop below.
    struct Row {
        QString text;
        int32_t digits;
        qreal inset;  // extra room left of the right-aligned number
        QColor color;
    };
    // Prices are coloured against the reference close, with the field id passed on to
    // getPriceColor.
    const auto price = [&](int64_t value, uint16_t field) {
        return Row{QString::fromStdString(ToDot(value, dot)), FloatingBoxText::digits(value), 0,
                   getPriceColor(field, value, foreClosePrice)};
    };
    const auto count = [&](int64_t value) {
        return Row{FloatingBoxText::integer(value), FloatingBoxText::digits(value), 0, yellow};
    };

    // The order must match kLabelKeys, as the loop below pairs label and row by index. The last
    // two are placeholders for change and percent, filled in next.
    Row rows[BarBoxLayout::kRows] = {
        price(bar.openPrice, QuoteFieldId::kOpen),     price(bar.highPrice, QuoteFieldId::kHigh),
        price(bar.lowPrice, QuoteFieldId::kLow),       price(bar.closePrice, QuoteFieldId::kClose),
        count(bar.acceptVol),                          count(bar.holdVol),
        price(bar.avPrice, QuoteFieldId::kSettlement), Row{},
        Row{}};

    if (foreClosePrice == 0) {
        // No reference (the first bar): neither change nor percent can be told.
        rows[7] = Row{QStringLiteral("--"), 2, kDigit, CocoaColor::whiteColor()};
        // Two digits and one digit of inset start the dashes 24 px left of the column's right
        // edge.
        rows[8] = Row{QStringLiteral("--"), 2, kDigit, CocoaColor::whiteColor()};
    } else {
        // minus wraps rather than overflows. The count uses the magnitude because the change may
        // be negative, and the inset leaves a digit's room for its sign.
        const int64_t change = FloatingBoxText::minus(bar.closePrice, foreClosePrice);
        const QColor color = getPriceColor(QuoteFieldId::kLow, bar.closePrice, foreClosePrice);
        rows[7] = Row{QString::fromStdString(ToDot(change, dot)), FloatingBoxText::magnitudeDigits(change),
                      kDigit, color};
        const double percent = percentOf(bar.closePrice, foreClosePrice);
        // Casting a double beyond the int32_t range is undefined, so such a percent takes 10
        // digits, the length of 2147483647, without the cast. With one digit the inset below comes
        // to 16 + 8 * 4.5 = 52 px.
        const int32_t percentDigits = percent < 2147483647.0 ? countTen(static_cast<int32_t>(percent)) : 10;
        // The percent's x allows for its sign, arrow and decimals: 3.5 digits more, 16 px in.
        rows[8] = Row{changePercentText(bar.closePrice, foreClosePrice), 0, 2 * kDigit + kDigit * (percentDigits + 3.5),
                      color};
    }

    // Each row in its column: the label at the column's left, the number right-aligned at
    // its right edge, under the label or on its line.
    for (int32_t i = 0; i < BarBoxLayout::kRows; ++i) {
        // The form alone decides column and line, so the same loop serves every layout.
        const BarBoxLayout::Place place = mForm.place(i);
        drawCString(painter, QPointF(place.left + BarBoxLayout::kInset, place.labelTop), FloatingBoxText::label(kLabelKeys[i]),
                    orange, mForm.line.labelSize);
        const qreal estimate = place.right - rows[i].inset - kDigit * rows[i].digits;
        // valueX measures from the box's left edge, so the column's right edge is passed as its
        // width. Its own lower limit of 1 would let a long number in a further column run into the
        // one before; the outer max keeps it in its column.
        const qreal x = std::max(place.left + 1,
                                 FloatingBoxText::valueX(painter, estimate, place.right, rows[i].text, kValueSize));
        drawCString(painter, QPointF(x, place.valueTop), rows[i].text, rows[i].color, kValueSize);
    }
}

}  // namespace nuvela
