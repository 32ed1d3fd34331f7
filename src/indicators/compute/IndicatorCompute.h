#pragma once
// The computing half of an indicator pane: its parameters, its result lines (one integer
// series per drawn line, one value per bar) and the numbers of its value scale.
//
// The pane keeps the bars (KlinePaneData) and calls, after each change of them:
//   calcuIndexValue(bars)          a full computation;
//   addData(bars, oldCount)        bars from oldCount on were appended;
//   updateLastData(bars)           the newest bar was replaced.
// `bars` is either the chart's BarColumns, built once per data change and shared by all
// its panes, or the records themselves, from which the indicator keeps columns of its own
// (converting only the rows that changed).
// Every formula is causal (value i depends on bars 0 .. i only), so the last two extend
// the lines from the first changed bar instead of recomputing the whole history; the lines
// are always those a full computation of the same bars gives.
#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "indicators/compute/BarColumns.h"
#include "indicators/compute/IndicatorBar.h"
#include "indicators/compute/NSIntArray.h"
#include "indicators/compute/SeriesMath.h"
#include "indicators/compute/ValueScale.h"

namespace nuvela {

// Up to four integer parameters of an indicator; a parameter it does not have is 0.
struct kline_index_params {
    int32_t param0 = 0;
    int32_t param1 = 0;
    int32_t param2 = 0;
    int32_t param3 = 0;
    bool operator==(const kline_index_params&) const = default;
};

class IndicatorCompute {
public:
    virtual ~IndicatorCompute() = default;
    IndicatorCompute(const IndicatorCompute&) = delete;
    IndicatorCompute& operator=(const IndicatorCompute&) = delete;

    void calcuIndexValue(const BarColumns& bars);
    void addData(const BarColumns& bars, int32_t oldCount);
    void updateLastData(const BarColumns& bars);

    void calcuIndexValue(std::span<const IndicatorBar> bars);
    void addData(std::span<const IndicatorBar> bars, int32_t oldCount);
    void updateLastData(std::span<const IndicatorBar> bars);

    const kline_index_params& getIndexParams() const { return m_param; }
    virtual std::string getIndexName() const { return {}; }

    // The lines in drawing order, with their read-out labels ("K=").
    int32_t seriesCount() const { return static_cast<int32_t>(lines.size()); }
    const NSIntArray& series(int32_t line) const { return lines.at(static_cast<size_t>(line)); }
    std::span<const NSIntArray> allSeries() const { return lines; }
    const std::string& seriesLabel(int32_t line) const
    {
        return labels.at(static_cast<size_t>(line));
    }

    // The first bar at which a line has a value. A moving average has none until its window
    // is full (the arithmetic keeps 0 there), and neither has a line made from one until
    // the average has; such bars are neither drawn nor counted in the scale. 0 for lines
    // defined from the first bar (seeded averages, windows shortened at the start).
    virtual int32_t firstDefinedBar(int32_t line) const;
    std::vector<int32_t> firstDefinedBars() const;
    // The first defined bar of an N-bar moving average over a series defined from `input`.
    static constexpr int32_t averageDefinedFrom(int32_t input, int32_t period)
    {
        return input + std::max(period, 1) - 1;
    }

    // Range of the values shown for the bars [first, last) (the visible window); by default
    // over every line's defined values, widened by 1 when flat.
    virtual ValueRange valueRange(std::span<const IndicatorBar> bars, int32_t first,
                                  int32_t last) const;
    // Values of the labels beside the grid lines, lowest first.
    std::vector<int64_t> labelValues(const ValueRange& range, bool hasRecords) const;
    const LabelGrid& labelGrid() const { return grid; }

protected:
    IndicatorCompute(kline_index_params params, std::vector<std::string> lineLabels,
                     LabelGrid labelGrid);

    // Brings every line and temporary to bars.size() values, keeping those below `from`
    // (they were computed from the same bars).
    virtual void recompute(const BarColumns& bars, int32_t from) = 0;

    NSIntArray& line(int32_t index) { return lines.at(static_cast<size_t>(index)); }

    // out[i] = store32(value(i)) for i = from .. n-1 (from where out ends, if earlier).
    template <typename Value>
    static void extendEach(NSIntArray& out, int32_t n, int32_t from, Value value)
    {
        const int32_t first = std::clamp(from, 0, std::min(out.dataCount(), n));
        int32_t* results = out.rewriteFrom(first, n);
        for (int32_t i = first; i < n; ++i)
            results[i - first] = store32(value(i));
    }
    static int32_t barCount(std::span<const IndicatorBar> bars)
    {
        return static_cast<int32_t>(bars.size());
    }

private:
    void recomputeFrom(const BarColumns& bars, int32_t from);

    kline_index_params m_param;
    std::vector<NSIntArray> lines;
    std::vector<std::string> labels;
    LabelGrid grid;
    int32_t computedCount = 0;
    // Columns of the records passed to the entry points that take records.
    BarColumns ownColumns;
};

}  // namespace nuvela
