// Shared texts and alignment of the floating boxes.
#include "charts/kit/FloatingBoxText.h"

#include "foundation/catalogue/APData.h"
#include "platform/StringsTable.h"

#include <algorithm>

namespace nuvela {

qreal FloatingBoxText::valueX(const ChartPainter& painter, qreal estimateX, qreal boxWidth, const QString& text,
                              int pixelSize) {
    constexpr qreal kRightMargin = 2;  // the 1 px outline and 1 px of air
    // In a box 90 px wide, a 50 px text may start at 38 at the latest, so an estimate of 42
    // becomes 38. A text wider than the box starts at 1 and runs over the right edge.
    const qreal lastFit = boxWidth - kRightMargin - painter.textWidth(text, pixelSize);
    return std::max<qreal>(1, std::min(estimateX, lastFit));
}

qreal FloatingBoxText::clearOf(const QWidget& box, qreal top, qreal bottom, qreal low) {
    constexpr qreal kGap = 2;
    const QRect frame = box.geometry();
    // The frame is in the parent's coordinates, so the rows must be too. Rows that only touch the
    // box's lower edge still count as covered.
    if (box.isHidden() || frame.top() > bottom || frame.top() + frame.height() < top) return low;
    // Left plus width is used because QRect::right() is one pixel less. A box at 1 and 90 wide
    // gives 93.
    return std::max(low, frame.left() + frame.width() + kGap);
}

uint32_t FloatingBoxText::selectedDot() {
    const ProductPtr& product = APData::getInstance().currentSelectProductCode();
    return product ? product->Dot() : 0;
}

QString FloatingBoxText::label(const char* key) { return QString::fromStdString(StringsTable::localized(key, key)); }

int32_t FloatingBoxText::digits(int64_t value) {
    int32_t count = 1;
    while (value >= 10) {
        value /= 10;
        ++count;
    }
    return count;
}

int32_t FloatingBoxText::magnitudeDigits(int64_t value) {
    // Negating as unsigned is defined even for INT64_MIN, which becomes 2^63 and counts 19 digits.
    uint64_t magnitude = value < 0 ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    int32_t count = 1;
    while (magnitude >= 10) {
        magnitude /= 10;
        ++count;
    }
    return count;
}

}  // namespace nuvela
