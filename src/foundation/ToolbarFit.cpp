#include "foundation/ToolbarFit.h"

namespace nuvela {

namespace {

// How many of the items, from the first, end at `limit` or before it.
std::size_t fitting(const std::vector<ToolbarFit::Item>& items, int gap, int left, int limit) {
    std::size_t count = 0;
    int x = left;
    for (const ToolbarFit::Item& item : items) {
        if (x + item.width > limit) break;
        x += item.width + gap;
        ++count;
    }
    return count;
}

}  // namespace

ToolbarFit::Row ToolbarFit::fit(const std::vector<Item>& items, int gap, int left, int right, int buttonWidth) {
    if (fitting(items, gap, left, right) == items.size()) return Row{items.size(), false};
    Row row{fitting(items, gap, left, right - buttonWidth - gap), true};
    while (row.shown > 0 && items[row.shown - 1].separator) --row.shown;
    return row;
}

}  // namespace nuvela
