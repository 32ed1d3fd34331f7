#include "foundation/ColumnRoom.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>

namespace nuvela {

namespace {

// Takes up to `wanted` pixels from the widths, from each in proportion to its spare (the
// pixels a rounding leaves go to the columns with the largest share left, the first of
// equals); returns what it took.
int takeInProportion(std::vector<int>& widths, const std::vector<int>& spare, int wanted) {
    const int64_t total = std::accumulate(spare.begin(), spare.end(), int64_t{0});
    if (total <= wanted) {
        for (std::size_t i = 0; i < widths.size(); ++i) widths[i] -= spare[i];
        return static_cast<int>(total);
    }
    std::vector<int64_t> leftOver(widths.size());
    int taken = 0;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        const int64_t share = int64_t{wanted} * spare[i];
        const auto cut = static_cast<int>(share / total);
        widths[i] -= cut;
        taken += cut;
        leftOver[i] = share % total;
    }
    while (taken < wanted) {
        const auto largest = static_cast<std::size_t>(std::max_element(leftOver.begin(), leftOver.end()) - leftOver.begin());
        leftOver[largest] = -1;  // one pixel each at most: the shares' remainders add up to less than one per column
        --widths[largest];
        ++taken;
    }
    return taken;
}

}  // namespace

std::vector<int> ColumnRoom::widths(const std::vector<Column>& columns, int room) {
    std::vector<int> widths;
    std::vector<int> spare;
    for (const Column& column : columns) {
        const int text = std::max(column.text, 0);
        widths.push_back(std::max({column.width, text, 0}));
        spare.push_back(widths.back() - text);
    }
    int excess = std::accumulate(widths.begin(), widths.end(), 0) - std::max(room, 0);
    if (excess <= 0) return widths;
    excess -= takeInProportion(widths, spare, excess);
    for (std::size_t i = columns.size(); i-- > 0 && excess > 0;) {
        if (!columns[i].mayCut) continue;
        const int cut = std::min(widths[i], excess);
        widths[i] -= cut;
        excess -= cut;
    }
    return widths;
}

}  // namespace nuvela
