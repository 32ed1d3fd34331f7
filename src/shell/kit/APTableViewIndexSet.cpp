/*
 * Renders the changed rows and columns as text, folding neighbouring indexes into runs.
 */
#include "shell/kit/APTableViewIndexSet.h"

namespace nuvela {

namespace {

std::string describe(const APTableViewIndexSet::IndexSet& indexes) {
    std::string text = "(";
    auto it = indexes.begin();
    while (it != indexes.end()) {
        const uint32_t first = *it;
        uint32_t last = first;
        // The set iterates in ascending order without duplicates, so one pass finds every run: {1,
        // 2, 3, 7} gives "(1-3 7)" and an empty set "()".
        for (++it; it != indexes.end() && *it == last + 1; ++it) last = *it;
        if (text.size() > 1) text += ' ';
        text += std::to_string(first);
        if (last != first) text += '-' + std::to_string(last);
    }
    return text + ")";
}

}  // namespace

APTableViewIndexSet::APTableViewIndexSet(IndexSet rows, IndexSet columns)
    : mRows(std::move(rows)), mColumns(std::move(columns)) {}

std::string APTableViewIndexSet::description() const {
    return "rows:" + describe(mRows) + " columns" + describe(mColumns);
}

}  // namespace nuvela
