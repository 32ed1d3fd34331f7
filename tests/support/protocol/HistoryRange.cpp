/*
 * Turns a request's begin and end into an offset and a count that stay inside the series, as
 * changed by a HistoryCounting, and converts such a counting to and from text. select() does the
 * arithmetic, and asked() is select() with the plain counting. name() and named() must agree on
 * their words, or a printed counting can no longer be read back.
 */
#include "support/protocol/HistoryRange.h"

#include <algorithm>
#include <charconv>

namespace nuvela {

namespace {

constexpr std::string_view kFirst = "first-";
constexpr std::string_view kEndExclusive = "end-exclusive";

std::optional<std::size_t> capNamed(std::string_view word) {
    if (!word.starts_with(kFirst)) return std::nullopt;
    word.remove_prefix(kFirst.size());
    std::size_t count = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), count);
    // The whole rest of the word must be digits, so "first-10x" and "first-" fail, and so does a
    // cap of 0.
    if (error != std::errc() || end != word.data() + word.size() || count == 0) return std::nullopt;
    return count;
}

}  // namespace

HistoryCounting HistoryCounting::firstItems(std::size_t count) { return {false, count, false}; }

std::vector<HistoryCounting> HistoryCounting::everyWay(std::size_t cap) {
    return {AsAsked, Inclusive, firstItems(cap), EndExclusive, {false, cap, true}};
}

std::string HistoryCounting::name() const {
    std::string name;
    if (newestInclusive) name = "inclusive";
    const auto add = [&name](std::string word) { name += (name.empty() ? "" : "+") + word; };
    if (firstItemsOnly) add(std::string(kFirst) + std::to_string(*firstItemsOnly));
    if (endExclusive) add(std::string(kEndExclusive));
    return name.empty() ? "as-asked" : name;
}

std::optional<HistoryCounting> HistoryCounting::named(std::string_view name) {
    if (name == "as-asked") return AsAsked;
    HistoryCounting counting;
    // Takes one word per turn, in whatever order they come. A repeated word falls through to the
    // refusal, since its branch requires the field to be still unset.
    while (!name.empty()) {
        const std::size_t plus = name.find('+');
        const std::string_view word = name.substr(0, plus);
        name = plus == std::string_view::npos ? std::string_view() : name.substr(plus + 1);
        // A plus with nothing after it would otherwise end the loop as if the name were complete.
        if (plus != std::string_view::npos && name.empty()) return std::nullopt;
        if (word == "inclusive" && !counting.newestInclusive) {
            counting.newestInclusive = true;
        } else if (word == kEndExclusive && !counting.endExclusive) {
            counting.endExclusive = true;
        } else if (const auto cap = capNamed(word); cap && !counting.firstItemsOnly) {
            counting.firstItemsOnly = cap;
        } else {
            return std::nullopt;
        }
    }
    if (counting == AsAsked) return std::nullopt;  // an empty name
    return counting;
}

std::string HistoryCounting::caseName() const {
    std::string name;
    if (newestInclusive) name += "Inclusive";
    if (firstItemsOnly) name += "First" + std::to_string(*firstItemsOnly);
    if (endExclusive) name += "EndExclusive";
    return name.empty() ? "AsAsked" : name;
}

std::string nameOf(const HistoryCounting& counting) { return counting.name(); }

std::optional<HistoryCounting> historyCountingNamed(std::string_view name) { return HistoryCounting::named(name); }

std::ostream& operator<<(std::ostream& out, const HistoryCounting& counting) { return out << counting.name(); }

HistoryRange HistoryRange::select(std::size_t seriesSize, int32_t beginIndex, int32_t endIndex,
                                  const HistoryCounting& counting) {
    // Stands ahead of the counting rules, so neither a cap nor an exclusive end shortens the whole
    // series.
    if (beginIndex == 0 && endIndex == 0) return {0, seriesSize};
    const std::size_t cap = counting.firstItemsOnly.value_or(seriesSize);
    if (beginIndex < 0) {
        if (endIndex < 0) return {seriesSize, 0};
        const std::size_t wanted = static_cast<std::size_t>(endIndex) + (counting.newestInclusive ? 1 : 0);
        // For 100 items and an end of 10, the plain counting gives items 90 to 99, the inclusive
        // one 89 to 99, and a cap of 5 gives 95 to 99. An exclusive end has no effect here.
        const std::size_t count = std::min({wanted, seriesSize, cap});
        return {seriesSize - count, count};
    }
    const auto first = static_cast<std::size_t>(beginIndex);
    // Also catches an empty series, so the subtraction of 1 from its size below cannot wrap.
    if (first >= seriesSize || endIndex < beginIndex) return {std::min(first, seriesSize), 0};
    std::size_t last = std::min(static_cast<std::size_t>(endIndex), seriesSize - 1);
    // The end counted exclusively leaves out the end asked, not the series' newest item
    // when the range asked past it.
    if (counting.endExclusive && last == static_cast<std::size_t>(endIndex)) {
        // Of 100 items, 90..99 loses item 99 and gives 9, while 90..120 keeps it and gives 10. A
        // range of one item is left with none.
        if (last == first) return {first, 0};
        --last;
    }
    return {first, std::min(last - first + 1, cap)};
}

HistoryRange HistoryRange::asked(std::size_t seriesSize, int32_t beginIndex, int32_t endIndex) {
    return select(seriesSize, beginIndex, endIndex, HistoryCounting::AsAsked);
}

}  // namespace nuvela
