#pragma once
// The computing half of the price pane: the three moving averages of the close drawn over
// the bars, the price range and labels of the visible window, and the volume, turnover or
// open-interest sum over a time span that the chart uses when it rolls live ticks into the
// newest bar.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "indicators/compute/BarColumns.h"
#include "indicators/compute/IndicatorBar.h"
#include "indicators/compute/NSIntArray.h"
#include "indicators/compute/ValueScale.h"

namespace nuvela {

// One overlay of the price pane: its period and its colour key.
struct valuecolorkey_struct {
    int32_t vc_value = 0;
    int32_t vc_clrkey = 0;
};

class DrawKlineCompute {
public:
    static constexpr std::array<valuecolorkey_struct, 3> kOverlays{{{5, 0}, {10, 2}, {15, 3}}};
    static constexpr int32_t kLabelCount = 5;

    // Full computation of the averages over all bars.
    void calcuAverages(const BarColumns& bars);
    // Bars from oldCount on were appended.
    void addData(const BarColumns& bars, int32_t oldCount);
    // The newest bar was replaced: its average values follow it.
    void updateLastData(const BarColumns& bars);
    // The same on the records themselves, through columns this pane keeps.
    void calcuAverages(std::span<const IndicatorBar> bars);
    void addData(std::span<const IndicatorBar> bars, int32_t oldCount);
    void updateLastData(std::span<const IndicatorBar> bars);

    int32_t avCount() const { return static_cast<int32_t>(kOverlays.size()); }
    const NSIntArray& averageSeries(int32_t overlay) const;
    // Period and colour key of an overlay; 0 outside 0 .. avCount-1.
    int32_t getValueAtIndex(int32_t overlay) const;
    int32_t getColorAtIndex(int32_t overlay) const;

    // The average of the closes over N bars: for the first N-1 bars the bar's own close,
    // then the mean of the last N closes (64-bit running sum); nothing when N < 2. Keeps
    // output[0 .. from) and computes the rest.
    static void extendKAverage(const NSIntArray& closes, int32_t N, NSIntArray& output,
                               int32_t from);

    // Sum of acceptVol (type 0), acceptMoney (type 1) or holdVol (any other type) of the
    // records 1 .. n-1 whose time lies in [start, end], scanning in order and stopping at
    // the first record after end. -1 when the oldest record is later than start; 0 without
    // records. 64-bit.
    static int64_t getTimeBucketCount(std::span<const IndicatorBar> bars, int32_t type,
                                      int64_t start, int64_t end);

    // Highest and lowest value of the highs, lows and averages of the bars [start, end);
    // a flat window widens to max = min + 1.
    ValueRange priceRange(std::span<const IndicatorBar> bars, int32_t start, int32_t end) const;
    // The five price labels, lowest first: min + ((max - min) / 11) * (2k + 1), each just
    // above its grid line; 0 without records.
    static std::vector<int64_t> priceLabels(const ValueRange& range, bool hasRecords);

private:
    void recomputeFrom(const BarColumns& bars, int32_t from);

    std::array<NSIntArray, 3> m_averBuf;
    int32_t computedCount = 0;
    BarColumns ownColumns;
};

}  // namespace nuvela
