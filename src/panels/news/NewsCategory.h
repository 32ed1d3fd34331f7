#pragma once
// The news categories of the news screen: seven top tabs, four of which open a row of
// sub-tabs. A category travels in the ten-byte product code of the list request: its
// number in `mar` and eight zero bytes, or ten 0xFF bytes for all news.
#include "quote/messages/TQuoteAlias2.h"

#include <optional>
#include <string>
#include <vector>

namespace nuvela {

class NewsCategory {
public:
    static constexpr int kTopTabCount = 7;
    static constexpr int kAllNewsTab = 0;

    // The strings-table keys of the top tabs, in tab order.
    static const std::vector<std::string>& topTitleKeys();
    // The keys of a top tab's sub-tabs ("allItems" first); empty for a tab without them.
    static const std::vector<std::string>& subTitleKeys(int topIndex);
    static bool hasSubTabs(int topIndex) { return !subTitleKeys(topIndex).empty(); }

    // The code of a top tab (its own category), none for an index out of range.
    static std::optional<_tQuoteAlias2> topCode(int topIndex);
    // The code of a sub-tab; sub-tab 0 gives the top tab's own category. None for a pair
    // that names no tab.
    static std::optional<_tQuoteAlias2> subCode(int topIndex, int subIndex);

    static _tQuoteAlias2 allNews();
    static _tQuoteAlias2 category(uint16_t number);
};

}  // namespace nuvela
