/*
 * Serves one page of a history series with a chosen fault worked into it, such as records
 * repeated, out of order or split in two. The page for the range is read first, then handed to the
 * spoiler for its record type, which may read further items of the series through the same reader.
 * A fault that doesn't apply to that record type leaves the page as read. A spoiled page can hold
 * more records than the range asked for. One table ties each fault to its two text names, for
 * lookup in both directions.
 */
#include "support/protocol/HistoryFaults.h"

#include <algorithm>
#include <array>
#include <utility>

namespace nuvela {

namespace {

using Deals = std::vector<_tAcceptDailyHQ>;
using Bars = std::vector<_tKLine>;
using Minutes = std::vector<_tAcceptMinHQ>;

// Must stay at least 3: the size check made with it also guards the read of page[2] in spoilDeals.
constexpr std::size_t kRepeatedAhead = 3;
constexpr std::size_t kStrayBars = 15;
constexpr std::size_t kRepeatEvery = 7;
constexpr std::size_t kOverlap = 14;

struct Names {
    HistoryFault fault;
    std::string_view name;
    std::string_view caseName;
};
// The array size is part of the type, so a new fault needs both a row and a larger count. The
// views point at string literals and stay valid for the whole run.
constexpr std::array<Names, 7> kNames{{
    {HistoryFault::LateDeal, "late-deal", "LateDeal"},
    {HistoryFault::RepeatedDeals, "repeated-deals", "RepeatedDeals"},
    {HistoryFault::ReferenceThird, "reference-third", "ReferenceThird"},
    {HistoryFault::TwoBars, "two-bars", "TwoBars"},
    {HistoryFault::StrayBars, "stray-bars", "StrayBars"},
    {HistoryFault::RepeatedMinutes, "repeated-minutes", "RepeatedMinutes"},
    {HistoryFault::OverlappingMinutes, "overlapping-minutes", "OverlappingMinutes"},
}};

// The reader has to return the series' own record type; std::get throws std::bad_variant_access on
// another.
template <class Record>
std::vector<Record> itemsOf(const HistoryFaults::Reader& read, std::size_t offset, std::size_t count) {
    return std::get<std::vector<Record>>(read(offset, count));
}

// The day's reference record (item 0) third in the page that starts the day.
template <class Record>
void referenceThird(const HistoryFaults::Reader& read, const HistoryRange& range, std::vector<Record>& page) {
    // With the reference r in the page, r a b c becomes a b r c and the length is unchanged.
    if (range.offset == 0 && page.size() >= 3) {
        std::rotate(page.begin(), page.begin() + 1, page.begin() + 3);
    } else if (range.offset == 1 && page.size() >= 2) {
        // A page from item 1 lacks the reference, so it is fetched and added: a b c becomes a b r
        // c, one record longer.
        page.insert(page.begin() + 2, itemsOf<Record>(read, 0, 1).front());
    }
}

Deals spoilDeals(HistoryFault fault, const HistoryFaults::Reader& read, std::size_t size, const HistoryRange& range,
                 Deals page) {
    switch (fault) {
        case HistoryFault::LateDeal:
            // The day's last deal goes ahead of the first page, whether that page starts at item 0
            // or 1. It also stays in its own place, so a range reaching the end gives it twice. A
            // day of one deal is left alone.
            if (range.offset <= 1 && size > 1) page.insert(page.begin(), itemsOf<_tAcceptDailyHQ>(read, size - 1, 1).front());
            break;
        case HistoryFault::RepeatedDeals:
            if (page.size() >= kRepeatedAhead) {
                // Both copies are taken before the inserts, which shift the page and can
                // invalidate iterators into it. Items 0 1 2 3 4 come out as 2 3 4 0 1 2 2 3 4.
                const Deals newest(page.end() - kRepeatedAhead, page.end());
                const _tAcceptDailyHQ third = page[2];
                page.insert(page.begin() + 2, third);
                page.insert(page.begin(), newest.begin(), newest.end());
            }
            break;
        case HistoryFault::ReferenceThird: referenceThird(read, range, page); break;
        case HistoryFault::TwoBars:
        case HistoryFault::StrayBars:
        case HistoryFault::RepeatedMinutes:
        case HistoryFault::OverlappingMinutes: break;
    }
    return page;
}

Minutes spoilMinutes(HistoryFault fault, const HistoryFaults::Reader& read, const HistoryRange& range, Minutes page) {
    switch (fault) {
        case HistoryFault::ReferenceThird: referenceThird(read, range, page); break;
        case HistoryFault::RepeatedMinutes: {
            Minutes repeated;
            // Room for the most repeats possible: 15 minutes double items 0, 7 and 14, giving 18.
            repeated.reserve(page.size() + page.size() / kRepeatEvery + 1);
            for (std::size_t i = 0; i < page.size(); ++i) {
                repeated.push_back(page[i]);
                if (i % kRepeatEvery == 0) repeated.push_back(page[i]);
            }
            page = std::move(repeated);
            break;
        }
        case HistoryFault::OverlappingMinutes: {
            // Copied out first, because a vector can't insert a range of its own elements. A page
            // of 20 minutes becomes 34, and one shorter than the overlap is sent twice over.
            const Minutes first(page.begin(), page.begin() + static_cast<std::ptrdiff_t>(std::min(kOverlap, page.size())));
            page.insert(page.end(), first.begin(), first.end());
            break;
        }
        case HistoryFault::LateDeal:
        case HistoryFault::RepeatedDeals:
        case HistoryFault::TwoBars:
        case HistoryFault::StrayBars: break;
    }
    return page;
}

Bars spoilBars(HistoryFault fault, const HistoryFaults::Reader& read, const HistoryRange& range, int32_t beginIndex,
               Bars page) {
    switch (fault) {
        case HistoryFault::TwoBars:
            if (!page.empty()) {
                const std::size_t middle = page.size() / 2;
                // The same bar at an earlier stage, with half the volume and money and the close
                // still at the open. It goes just before the full bar, so the complete one comes
                // later.
                _tKLine earlier = page[middle];
                earlier.acceptVol /= 2;
                earlier.acceptMoney /= 2;
                earlier.closePrice = earlier.openPrice;
                page.insert(page.begin() + static_cast<std::ptrdiff_t>(middle), earlier);
            }
            break;
        case HistoryFault::StrayBars:
            // Only a request counted from the newest end gets strays. They come from before the
            // page yet follow it: offset 100 appends items 50 to 64, offset 10 just 5 to 9, and
            // offset 0 asks for none.
            if (beginIndex < 0) {
                const std::size_t from = range.offset / 2;
                const Bars strays = itemsOf<_tKLine>(read, from, std::min(kStrayBars, range.offset - from));
                page.insert(page.end(), strays.begin(), strays.end());
            }
            break;
        case HistoryFault::LateDeal:
        case HistoryFault::RepeatedDeals:
        case HistoryFault::ReferenceThird:
        case HistoryFault::RepeatedMinutes:
        case HistoryFault::OverlappingMinutes: break;
    }
    return page;
}

}  // namespace

const std::vector<HistoryFault>& HistoryFaults::dealFaults() {
    static const std::vector<HistoryFault> faults{HistoryFault::LateDeal, HistoryFault::RepeatedDeals,
                                                  HistoryFault::ReferenceThird};
    return faults;
}

const std::vector<HistoryFault>& HistoryFaults::barFaults() {
    static const std::vector<HistoryFault> faults{HistoryFault::TwoBars, HistoryFault::StrayBars};
    return faults;
}

const std::vector<HistoryFault>& HistoryFaults::minuteFaults() {
    static const std::vector<HistoryFault> faults{HistoryFault::ReferenceThird, HistoryFault::RepeatedMinutes,
                                                  HistoryFault::OverlappingMinutes};
    return faults;
}

std::string_view HistoryFaults::name(HistoryFault fault) {
    for (const Names& names : kNames) {
        if (names.fault == fault) return names.name;
    }
    // A fault without a row gives an empty view.
    return {};
}

std::string_view HistoryFaults::caseName(HistoryFault fault) {
    for (const Names& names : kNames) {
        if (names.fault == fault) return names.caseName;
    }
    return {};
}

std::ostream& operator<<(std::ostream& out, HistoryFault fault) { return out << HistoryFaults::name(fault); }

// The match is exact and against the hyphenated name only, not the case name.
std::optional<HistoryFault> HistoryFaults::named(std::string_view name) {
    for (const Names& names : kNames) {
        if (names.name == name) return names.fault;
    }
    return std::nullopt;
}

// The size must be that of the whole series behind the reader, since the late deal is read at size
// - 1.
HistorySeries HistoryFaults::page(HistoryFault fault, const Reader& read, std::size_t size, const HistoryRange& range,
                                  int32_t beginIndex) {
    HistorySeries served = read(range.offset, range.count);
    if (auto* deals = std::get_if<Deals>(&served)) return spoilDeals(fault, read, size, range, std::move(*deals));
    if (auto* bars = std::get_if<Bars>(&served)) return spoilBars(fault, read, range, beginIndex, std::move(*bars));
    return spoilMinutes(fault, read, range, std::get<Minutes>(std::move(served)));
}

HistorySeries HistoryFaults::page(HistoryFault fault, const HistorySeries& series, const HistoryRange& range,
                                  int32_t beginIndex) {
    // Holds the series by reference, which is enough because the reader is used only within this
    // call.
    const Reader read = [&series](std::size_t offset, std::size_t count) {
        return QuoteReplyFrames::slice(series, offset, count);
    };
    return page(fault, read, QuoteReplyFrames::size(series), range, beginIndex);
}

std::vector<_tAcceptDailyHQ> HistoryFaults::deals(HistoryFault fault, const std::vector<_tAcceptDailyHQ>& day,
                                                  const HistoryRange& range) {
    // The begin index matters to bars alone, so 0 serves here.
    return std::get<Deals>(page(fault, HistorySeries(day), range, 0));
}

std::vector<_tAcceptMinHQ> HistoryFaults::minutes(HistoryFault fault, const std::vector<_tAcceptMinHQ>& day,
                                                   const HistoryRange& range) {
    return std::get<Minutes>(page(fault, HistorySeries(day), range, 0));
}

std::vector<_tKLine> HistoryFaults::bars(HistoryFault fault, const std::vector<_tKLine>& series,
                                         const HistoryRange& range, int32_t beginIndex) {
    return std::get<Bars>(page(fault, HistorySeries(series), range, beginIndex));
}

}  // namespace nuvela
