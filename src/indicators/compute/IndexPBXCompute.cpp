/*
 * Builds each line from three averages of the close that are kept between calls, so a live bar
 * extends them rather than starting over. The averages of one period must be extended before the
 * line that blends them.
 */
#include "indicators/compute/IndexPBXCompute.h"

#include "indicators/compute/SeriesFormulas.h"

namespace nuvela {

IndexPBXCompute::IndexPBXCompute()
    : IndicatorCompute({}, {"ST1=", "ST2=", "MID1=", "MID2=", "LONG1=", "LONG2="},
                       LabelGrid{6, 0, 4})
{
}

void IndexPBXCompute::recompute(const BarColumns& bars, int32_t from)
{
    const int32_t n = bars.count();
    // The index k ties period, blend and line together: k = 0 has period 4 and averages over 4, 8
    // and 16 bars.
    for (size_t k = 0; k < kPeriods.size(); ++k) {
        const int32_t a = kPeriods[k];
        Blend& b = blends[k];
        extendEMA(bars.close(), n, a, b.exponential, from);
        extendMA(bars.close(), n, 2 * a, b.doublePeriod, from);
        extendMA(bars.close(), n, 4 * a, b.quadruplePeriod, from);
        extendEach(line(static_cast<int32_t>(k)), n, from, [&](int32_t i) {
            return (int64_t{b.exponential.getIntAtIndex(i)} + b.doublePeriod.getIntAtIndex(i)
                    + b.quadruplePeriod.getIntAtIndex(i))
                   / 3;
        });
    }
}

// For period 4 the longest window is 16 bars, so the line is defined from bar 15.
int32_t IndexPBXCompute::firstDefinedBar(int32_t line) const
{
    // Each line blends averages of up to four times its period.
    return averageDefinedFrom(0, 4 * kPeriods.at(static_cast<size_t>(line)));
}

}  // namespace nuvela
