#pragma once
// What the two floating boxes share: the selected product's decimals, the boxes' label
// texts and the estimate by which they right-align numbers (8 px a digit).
#include "charts/kit/ChartPainter.h"

#include <QString>
#include <QWidget>

#include <cstdint>

namespace nuvela {

class FloatingBoxText {
public:
    static constexpr int32_t kDigitWidth = 8;

    // Keeps a right-aligned number inside the box: the digit-count estimate, moved left as
    // far as needed for the text to end before the box's outline.
    static qreal valueX(const ChartPainter& painter, qreal estimateX, qreal boxWidth, const QString& text,
                        int pixelSize);

    // Where a chart's text on the rows from `top` to `bottom` starts so that the floating
    // `box`, shown over those rows (in a short chart), hides none of it: just right of the
    // box; `low` where the box is hidden or stands above or below the rows.
    static qreal clearOf(const QWidget& box, qreal top, qreal bottom, qreal low);

    // The implied decimals of the product selected now (0 when none is).
    static uint32_t selectedDot();
    // The strings-table text of a label key; the key itself when it is missing.
    static QString label(const char* key);
    // Decimal digits of a value as the alignment counts them: 1 for anything below 10.
    static int32_t digits(int64_t value);
    // Digits of the value's magnitude (INT64_MIN included).
    static int32_t magnitudeDigits(int64_t value);
    // Sums and differences of record fields wrap instead of overflowing on a damaged record.
    static int64_t plus(int64_t a, int64_t b) { return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b)); }
    static int64_t minus(int64_t a, int64_t b) { return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b)); }
    // "%lld" of a value.
    static QString integer(int64_t value) { return QString::number(static_cast<qlonglong>(value)); }
};

// The boxes' font sizes (labels and values) and digit width.
namespace left_box {
constexpr int32_t kLabelSize = 18;
constexpr int32_t kValueSize = 12;
constexpr int32_t kDigit = FloatingBoxText::kDigitWidth;
}  // namespace left_box

}  // namespace nuvela
