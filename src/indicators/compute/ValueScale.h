#pragma once
// The value scale of a chart pane: the range of the values shown in the visible window, and
// the values written beside the grid lines. Drawing maps the range onto the pane's height;
// these functions only find the numbers.
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "indicators/compute/IndicatorBar.h"
#include "indicators/compute/NSIntArray.h"

namespace nuvela {

struct ValueRange {
    int64_t maxValue = 0;
    int64_t minValue = 0;
    bool operator==(const ValueRange&) const = default;
};

// The range a pane holds before its first drawing, and after a search over no bars: one
// above the smallest 32-bit value as maximum, the largest as minimum.
inline constexpr ValueRange kUnsetRange{-2147483647, 2147483647};

// Range of the lines over the bars [first, last), widened to max = min + 1 when every value
// is equal, so that the scale never divides by zero. Line k counts only from bar
// firstDefined[k] on (all bars when firstDefined is shorter): earlier values are not yet
// defined. kUnsetRange when no value counts.
ValueRange linesRange(std::span<const NSIntArray> lines, int32_t first, int32_t last,
                      std::span<const int32_t> firstDefined = {});

// The extremes of record fields over the bars [first, last): each field compared in 64 bits,
// an extreme kept as its low 32 bits (the pane's range is 32-bit). Not widened.
ValueRange fieldsExtremes(std::span<const IndicatorBar> bars, int32_t first, int32_t last,
                          std::initializer_list<int64_t IndicatorBar::*> fields);
// The same, widened when flat.
ValueRange fieldsRange(std::span<const IndicatorBar> bars, int32_t first, int32_t last,
                       std::initializer_list<int64_t IndicatorBar::*> fields);

// A range symmetric about zero that holds 0 and every value of the lines over the bars
// [first, last): from minus to plus the larger magnitude, and [-1, 1] when all are 0. Line k
// counts from bar firstDefined[k] on, as for linesRange.
ValueRange symmetricRange(std::span<const NSIntArray> lines, int32_t first, int32_t last,
                          std::span<const int32_t> firstDefined = {});

// Where the value labels of a pane stand: the pane is cut into `divisions` steps of
// (max - min) / divisions (truncated); labels k = firstLabel .. lastLabel.
struct LabelGrid {
    enum class Kind {
        // label k reads min + k * step
        FromMinimum,
        // a symmetric pane: "0" in the middle, and label k reads k * step above and -k * step
        // below it; the values returned are k * step
        AroundZero,
        // a pane that has no values: every label reads 0
        Zero,
    };
    int32_t divisions = 5;
    int32_t firstLabel = 0;
    int32_t lastLabel = 4;
    Kind kind = Kind::FromMinimum;
};

// The label values, in the order k = firstLabel .. lastLabel; all 0 when the pane has no
// records. Computed in 64 bits, so any range gives its true values.
std::vector<int64_t> labelValues(const LabelGrid& grid, const ValueRange& range, bool hasRecords);

// The rows of the label column count steps up from the pane's bottom line (row 0) to its top
// (row `divisions`); label k of a FromMinimum or Zero pane stands on row k, the labels of an
// AroundZero pane on the middle row and k rows above and below it. The title row is the
// lowest row that no label stands on or within a row of, so that the pane's title stays
// inside the pane, clear of its scale: the bottom row where the labels leave it free, else
// the row above the top label. The top row when every row carries a label.
int32_t titleRow(const LabelGrid& grid);

}  // namespace nuvela
