/*
 * Finds a pane's extremes by scanning lines or record fields over a bar window, then turns a range
 * into label values and picks a free row for the title. The searches for lines and fields start
 * from the inverted unset range, so the first value seen normally replaces both ends, while the
 * symmetric search starts from zero. Nothing is kept between calls: the caller passes the range
 * found on to the labels.
 */
#include "indicators/compute/ValueScale.h"

#include <algorithm>
#include <cmath>

#include "indicators/compute/SeriesMath.h"

namespace nuvela {
namespace {

ValueRange widenedWhenFlat(ValueRange range)
{
    // The ends are 64-bit, so a flat range at 2147483647 widens to 2147483648 without overflow.
    // The unset range has unequal ends and passes through unchanged.
    if (range.maxValue == range.minValue)
        range.maxValue = range.minValue + 1;
    return range;
}

// The first bar of [first, last) at which line k has a value.
int32_t lineBegin(std::span<const int32_t> firstDefined, size_t k, int32_t first)
{
    // The later of the two bars wins, so a start at or past the window's end leaves the line out
    // of the search.
    return k < firstDefined.size() ? std::max(first, firstDefined[k]) : first;
}

}  // namespace

ValueRange linesRange(std::span<const NSIntArray> lines, int32_t first, int32_t last,
                      std::span<const int32_t> firstDefined)
{
    int32_t maxValue = static_cast<int32_t>(kUnsetRange.maxValue);
    int32_t minValue = static_cast<int32_t>(kUnsetRange.minValue);
    for (size_t k = 0; k < lines.size(); ++k) {
        for (int32_t i = lineBegin(firstDefined, k, first); i < last; ++i) {
            const int32_t v = lines[k].getIntAtIndex(i);
            minValue = std::min(minValue, v);
            maxValue = std::max(maxValue, v);
        }
    }
    return widenedWhenFlat({maxValue, minValue});
}

ValueRange fieldsExtremes(std::span<const IndicatorBar> bars, int32_t first, int32_t last,
                          std::initializer_list<int64_t IndicatorBar::*> fields)
{
    int32_t maxValue = static_cast<int32_t>(kUnsetRange.maxValue);
    int32_t minValue = static_cast<int32_t>(kUnsetRange.minValue);
    // The window is clamped to the bars held because the span is indexed unchecked below; a window
    // wholly outside them leaves the unset range.
    first = std::max(first, 0);
    last = std::min(last, static_cast<int32_t>(bars.size()));
    for (int32_t i = first; i < last; ++i) {
        for (auto field : fields) {
            const int64_t v = bars[i].*field;
            if (v < minValue)
                minValue = store32(v);
            if (v > maxValue)
                maxValue = store32(v);
        }
    }
    return {maxValue, minValue};
}

ValueRange fieldsRange(std::span<const IndicatorBar> bars, int32_t first, int32_t last,
                       std::initializer_list<int64_t IndicatorBar::*> fields)
{
    return widenedWhenFlat(fieldsExtremes(bars, first, last, fields));
}

ValueRange symmetricRange(std::span<const NSIntArray> lines, int32_t first, int32_t last,
                          std::span<const int32_t> firstDefined)
{
    // Starting both ends at 0 keeps zero inside the range, and 64 bits let -2147483648 be negated
    // below.
    int64_t maxValue = 0;
    int64_t minValue = 0;
    for (size_t k = 0; k < lines.size(); ++k) {
        for (int32_t i = lineBegin(firstDefined, k, first); i < last; ++i) {
            const int64_t v = lines[k].getIntAtIndex(i);
            maxValue = std::max(maxValue, v);
            minValue = std::min(minValue, v);
        }
    }
    // The shorter side is stretched to mirror the longer: 30 and -50 become 50 and -50. Sides
    // already equal and nonzero pass through.
    if (maxValue < -minValue)
        maxValue = -minValue;
    else if (maxValue > -minValue)
        minValue = -maxValue;
    else if (maxValue == 0)
        return {1, -1};
    return {maxValue, minValue};
}

std::vector<int64_t> labelValues(const LabelGrid& grid, const ValueRange& range, bool hasRecords)
{
    std::vector<int64_t> values;
    // Truncation can leave the top grid line short of the maximum: 0 to 103 in 5 divisions steps
    // by 20, ending at 100.
    const int64_t step =
        grid.divisions > 0 ? (range.maxValue - range.minValue) / grid.divisions : 0;
    for (int32_t k = grid.firstLabel; k <= grid.lastLabel; ++k) {
        int64_t v = 0;
        if (hasRecords) {
            switch (grid.kind) {
            case LabelGrid::Kind::FromMinimum: v = range.minValue + k * step; break;
            case LabelGrid::Kind::AroundZero: v = k * step; break;
            case LabelGrid::Kind::Zero: v = 0; break;
            }
        }
        values.push_back(v);
    }
    return values;
}

int32_t titleRow(const LabelGrid& grid)
{
    std::vector<double> taken;
    // Kept as a double because an odd number of divisions puts the zero line between two rows, as
    // 2.5 for 5.
    const double middle = grid.divisions / 2.0;
    if (grid.kind == LabelGrid::Kind::AroundZero)
        taken.push_back(middle);  // the zero line's "0"
    for (int32_t k = grid.firstLabel; k <= grid.lastLabel; ++k) {
        if (grid.kind == LabelGrid::Kind::AroundZero) {
            taken.push_back(middle + k);
            taken.push_back(middle - k);
        } else {
            taken.push_back(k);
        }
    }
    for (int32_t row = 0; row <= grid.divisions; ++row) {
        // Strictly less than 1, so a row exactly one step from a label is free: labels on 0 to 4
        // of 5 divisions give row 5.
        const auto near = [row](double label) { return std::abs(label - row) < 1; };
        if (std::none_of(taken.begin(), taken.end(), near))
            return row;
    }
    return grid.divisions;
}

}  // namespace nuvela
