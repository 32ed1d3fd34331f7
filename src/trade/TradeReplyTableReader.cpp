#include "trade/TradeReplyTableReader.h"

#include <algorithm>

namespace nuvela {

namespace {

bool isUtf8Continuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// Index just past `count` characters from `start` (or the end of the text).
std::size_t skipCharacters(std::string_view text, std::size_t start, int count) {
    std::size_t at = start;
    for (int i = 0; i < count && at < text.size(); ++i) {
        ++at;
        while (at < text.size() && isUtf8Continuation(text[at])) ++at;
    }
    return at;
}

bool isCellEnd(char c) { return c == ';' || c == '|'; }

}  // namespace

std::string_view TradeReplyTableReader::truncateAfterPoint(std::string_view cell) {
    const std::size_t point = cell.find('.');
    if (point == std::string_view::npos) return cell;
    return cell.substr(0, skipCharacters(cell, point + 1, 2));
}

TradeReplyRead TradeReplyTableReader::readBounded(const std::optional<std::string>& text, std::size_t maxRows,
                                                  Keep keep) {
    TradeReplyRead result;
    if (!text || text->empty()) return result;
    const std::string_view all = std::string_view(*text).substr(0, text->find('\0'));
    // Every text ends with a row end, so its last row counts like the others; a text cut
    // by a NUL ends where it was cut.
    const bool whole = all.size() == text->size();
    const std::string_view tail = whole && text->back() != '|' ? std::string_view(";|") : std::string_view();

    TradeReplyTable& table = result.table;
    TradeReplyRow leadRow;
    TradeReplyRow* current = &leadRow;  // the lead row is read like any other, then dropped
    TradeReplyRow skipped;              // rows past the cap are read into this and let go (Keep::First)
    const bool keepLast = keep == Keep::Last && maxRows > 0;
    std::size_t oldest = 1;  // Keep::Last, the table full: the slot of the oldest row kept
    const auto next = [&](std::size_t at) { return at < all.size() ? all[at] : tail[at - all.size()]; };
    const std::size_t length = all.size() + tail.size();
    std::size_t at = 0;
    std::string cell;
    while (at < length) {
        cell.clear();
        std::size_t end = at;
        for (; end < length && !isCellEnd(next(end)); ++end) cell.push_back(next(end));
        current->push_back(truncateAfterPoint(cell));
        const bool rowEnds = end < length && next(end) == '|';
        at = end + 1;
        if (!rowEnds || at >= length) continue;
        if (current != &skipped) current->shrink_to_fit();
        if (table.size() < maxRows + 1) {  // the title row and maxRows after it
            table.emplace_back();
            current = &table.back();
        } else if (keepLast) {
            // The next row takes the place of the oldest row kept (a ring over the data rows).
            ++result.leftOut;
            current = &table[oldest];
            *current = TradeReplyRow();
            oldest = oldest == maxRows ? 1 : oldest + 1;
        } else {
            ++result.leftOut;
            skipped = TradeReplyRow();
            current = &skipped;
        }
    }
    // The ring back in the text's order: the oldest row kept first.
    if (keepLast && result.leftOut > 0 && oldest > 1 && table.size() == maxRows + 1)
        std::rotate(table.begin() + 1, table.begin() + static_cast<std::ptrdiff_t>(oldest), table.end());
    return result;
}

}  // namespace nuvela
