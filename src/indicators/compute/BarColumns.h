#pragma once
// The bars of a chart as columns: one contiguous 32-bit series per price field, as every
// indicator reads them (the volumes are read from the bar records). The chart builds them once per data
// change and hands the same columns to the computation of every pane, so no indicator
// copies fields out of the bar records itself.
//
// A price column holds the low 32 bits of the record's field (the series are 32-bit).
#include <cstdint>
#include <span>
#include <vector>

#include "indicators/compute/IndicatorBar.h"
#include "indicators/compute/NSIntArray.h"

namespace nuvela {

class BarColumns {
public:
    BarColumns() = default;
    explicit BarColumns(std::span<const IndicatorBar> bars) { assign(bars); }

    // Columns of all bars.
    void assign(std::span<const IndicatorBar> bars) { update(bars, 0); }
    // The bars from `from` on were appended or replaced; the bars before it are those the
    // columns were built from. Keeps the column rows below `from` and rebuilds the rest.
    void update(std::span<const IndicatorBar> bars, int32_t from);

    int32_t count() const { return m_close.dataCount(); }
    // Asks for the cache lines at the end of every column (see AppendArray::prefetchEnd).
    void prefetchEnd() const
    {
        m_open.prefetchEnd();
        m_high.prefetchEnd();
        m_low.prefetchEnd();
        m_close.prefetchEnd();
    }
    const NSIntArray& open() const { return m_open; }
    const NSIntArray& high() const { return m_high; }
    const NSIntArray& low() const { return m_low; }
    const NSIntArray& close() const { return m_close; }

private:
    NSIntArray m_open;
    NSIntArray m_high;
    NSIntArray m_low;
    NSIntArray m_close;
};

}  // namespace nuvela
