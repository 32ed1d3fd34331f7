/*
 * Splits bar records into parallel price columns, rewriting only the rows from a given bar on.
 */
#include "indicators/compute/BarColumns.h"

#include <algorithm>

#include "indicators/compute/SeriesMath.h"

namespace nuvela {

void BarColumns::update(std::span<const IndicatorBar> bars, int32_t from)
{
    const int32_t n = static_cast<int32_t>(bars.size());
    // Must precede the rewrites, since count() reads m_close. With 50 rows, 60 bars and from = 55,
    // it becomes 50, so rows 50 to 54 are filled too; the pointers below start at row `from`.
    from = std::clamp(from, 0, std::min(count(), n));
    const int32_t added = n - from;
    int32_t* open = m_open.rewriteFrom(from, n);
    int32_t* high = m_high.rewriteFrom(from, n);
    int32_t* low = m_low.rewriteFrom(from, n);
    int32_t* close = m_close.rewriteFrom(from, n);
    // One pass over the records fills every column.
    for (int32_t k = 0; k < added; ++k) {
        const IndicatorBar& bar = bars[static_cast<size_t>(from + k)];
        open[k] = store32(bar.openPrice);
        high[k] = store32(bar.highPrice);
        low[k] = store32(bar.lowPrice);
        close[k] = store32(bar.closePrice);
    }
}

}  // namespace nuvela
