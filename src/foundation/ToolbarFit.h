#pragma once
// Which items of a toolbar stand in its row and which are reached from the overflow menu at
// the row's end, as a desktop toolbar does when its row is shorter than its items: the items
// stand in their order as far as they fit beside the overflow button, and every one after
// them is in its menu. A separator never ends the row: it goes to the menu with the items
// after it. Where every item fits, there is no overflow button. Pure functions, any thread.
#include <cstddef>
#include <vector>

namespace nuvela {

class ToolbarFit {
public:
    struct Item {
        int width = 0;
        bool separator = false;
    };
    struct Row {
        std::size_t shown = 0;  // the first `shown` items stand in the row
        bool overflow = false;  // the items after them are in the overflow menu
        bool operator==(const Row&) const = default;
    };

    // The items stand `gap` apart from `left`, and every item of the row ends at `right` or
    // before it; the overflow button, `buttonWidth` wide, ends the row at `right`, `gap`
    // after the last item standing.
    static Row fit(const std::vector<Item>& items, int gap, int left, int right, int buttonWidth);
};

}  // namespace nuvela
