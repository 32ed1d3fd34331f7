#include "trade/TradeReplyTableReader.h"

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

bool isCellEnd(char c) { return c == ';' || c == '|' || c == '\0'; }

}  // namespace

std::string TradeReplyTableReader::truncateAfterPoint(std::string_view cell) {
    const std::size_t point = cell.find('.');
    if (point == std::string_view::npos) return std::string(cell);
    return std::string(cell.substr(0, skipCharacters(cell, point + 1, 2)));
}

TradeReplyTable TradeReplyTableReader::read(const std::optional<std::string>& text) {
    TradeReplyTable table;
    if (!text || text->empty()) return table;
    // Every text ends with a row end, so its last row counts like the others.
    const std::string whole = text->back() == '|' ? *text : *text + ";|";
    const std::string_view all = std::string_view(whole).substr(0, whole.find('\0'));

    TradeReplyRow leadRow;
    TradeReplyRow* current = &leadRow;  // the lead row is read like any other, then dropped
    std::size_t at = 0;
    while (at < all.size()) {
        std::size_t end = at;
        while (end < all.size() && !isCellEnd(all[end])) ++end;
        current->push_back(truncateAfterPoint(all.substr(at, end - at)));
        const bool rowEnds = end < all.size() && all[end] == '|';
        at = end + 1;
        if (rowEnds && at < all.size()) {
            table.emplace_back();
            current = &table.back();
        }
    }
    return table;
}

}  // namespace nuvela
