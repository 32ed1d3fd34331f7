/*
 * Maps tab positions of the news screen to title keys and category codes. Sub-tab titles and
 * sub-tab codes are read from one table, so a label and its code cannot drift apart. Indices are
 * checked before a lookup, and a bad one gives an empty list or no code. The tables are built on
 * first use and never freed, so references into them stay valid through shutdown.
 */
#include "panels/news/NewsCategory.h"

namespace nuvela {

namespace {

struct SubTab {
    const char* key;
    uint16_t number;
};

// Top tabs 1 to 4: their sub-tabs in row order, each with its category number.
const std::vector<std::vector<SubTab>>& subTabs() {
    // Indexed by top tab, so it needs kTopTabCount rows, empty ones included. Each "allItems"
    // number must equal what topCode() gives for that tab: tab 2 has 1, which is 2 - 1.
    static const auto* table = new std::vector<std::vector<SubTab>>{
        {},
        {{"allItems", 0}, {"metal", 6}, {"farmProduct", 7}, {"energyChemical", 8}},
        {{"allItems", 1}, {"cu", 9}, {"al", 10}, {"zn", 11}, {"LME", 12}, {"COMEX", 13}, {"moneyMetal", 14},
         {"blackMetal", 15}},
        {{"allItems", 2}, {"beans", 16}, {"grains", 17}, {"cotton", 18}, {"sugar", 19}, {"CBOT", 20}},
        {{"allItems", 3}, {"ATP", 21}, {"fuel", 22}, {"rubber", 23}, {"NYMEX", 24}},
        {},
        {},
    };
    return *table;
}

}  // namespace

const std::vector<std::string>& NewsCategory::topTitleKeys() {
    static const auto* keys = new std::vector<std::string>{"allItemsNoN", "departmentDisk", "metalNews", "farmNews",
                                                           "energyChemicalNoN", "financeNews", "spotNews"};
    return *keys;
}

const std::vector<std::string>& NewsCategory::subTitleKeys(int topIndex) {
    static const auto* keys = [] {
        auto* all = new std::vector<std::vector<std::string>>();
        for (const auto& row : subTabs()) {
            std::vector<std::string> titles;
            for (const SubTab& tab : row) titles.emplace_back(tab.key);
            all->push_back(std::move(titles));
        }
        return all;
    }();
    static const std::vector<std::string> none;
    if (topIndex < 0 || topIndex >= kTopTabCount) return none;
    return (*keys)[static_cast<std::size_t>(topIndex)];
}

_tQuoteAlias2 NewsCategory::allNews() {
    _tQuoteAlias2 code;
    code.mar = 0xFFFF;
    code.alias2.fill(0xFF);
    return code;
}

_tQuoteAlias2 NewsCategory::category(uint16_t number) {
    _tQuoteAlias2 code;
    code.mar = number;
    return code;
}

std::optional<_tQuoteAlias2> NewsCategory::topCode(int topIndex) {
    // Tested before the general case, where tab 0 would give 0 - 1, wrapping to 65535 in mar with
    // alias2 left unfilled.
    if (topIndex == kAllNewsTab) return allNews();
    if (topIndex < 0 || topIndex >= kTopTabCount) return std::nullopt;
    // Tabs 1 to 6 are the categories 0 to 5.
    return category(static_cast<uint16_t>(topIndex - 1));
}

std::optional<_tQuoteAlias2> NewsCategory::subCode(int topIndex, int subIndex) {
    if (topIndex < 0 || topIndex >= kTopTabCount) return std::nullopt;
    const auto& row = subTabs()[static_cast<std::size_t>(topIndex)];
    // Tabs 0, 5 and 6 have empty rows, so they yield no code here. Tab 3 with sub-tab 2 gives 17.
    if (subIndex < 0 || static_cast<std::size_t>(subIndex) >= row.size()) return std::nullopt;
    return category(row[static_cast<std::size_t>(subIndex)].number);
}

}  // namespace nuvela
