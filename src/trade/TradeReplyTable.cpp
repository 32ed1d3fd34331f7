/*
 * Keeps the cells of a row end to end in one string and finds them again by measuring from NUL to
 * NUL. Constructors and set() add cells through push_back(), which keeps the NULs and the cell
 * count in step. Reaching cell i means walking over all cells before it, so a loop over a row
 * should use the iterator, not an index.
 */
#include "trade/TradeReplyTable.h"

#include <cstring>
#include <ostream>
#include <stdexcept>

namespace nuvela {

TradeReplyRow::const_iterator::const_iterator(const char* at, const char* end) : mAt(at), mEnd(end) {
    if (mAt != mEnd) mLength = std::strlen(mAt);  // the cell ends at its NUL, inside the text
}

TradeReplyRow::const_iterator& TradeReplyRow::const_iterator::operator++() {
    // The one more is the cell's NUL: in "ab", NUL, "c", NUL the steps go from 0 to 3 to 5, which
    // is the end. An iterator already at the end must not be advanced.
    mAt += mLength + 1;
    mLength = mAt == mEnd ? 0 : std::strlen(mAt);
    return *this;
}

TradeReplyRow::TradeReplyRow(std::initializer_list<std::string_view> cells) {
    for (std::string_view cell : cells) push_back(cell);
}

TradeReplyRow::TradeReplyRow(const std::vector<std::string>& cells) {
    for (const std::string& cell : cells) push_back(cell);
}

// Nothing checks i here; an index past the last cell would walk out of the text.
const std::string_view TradeReplyRow::operator[](std::size_t i) const {
    const_iterator at = begin();
    for (std::size_t skipped = 0; skipped < i; ++skipped) ++at;
    return *at;
}

const std::string_view TradeReplyRow::at(std::size_t i) const {
    if (i >= mCount) throw std::out_of_range("reply row cell");
    return (*this)[i];
}

void TradeReplyRow::push_back(std::string_view cell) {
    // A NUL would end the cell early: the cell keeps what stands before it.
    mText.append(cell.substr(0, cell.find('\0')));
    mText.push_back('\0');
    ++mCount;
}

// The new row is built aside, so the cell may be a view into this very row: the old text stays
// until the copy is complete. An i past the last cell changes nothing.
void TradeReplyRow::set(std::size_t i, std::string_view cell) {
    TradeReplyRow changed;
    std::size_t index = 0;
    for (std::string_view kept : *this) changed.push_back(index++ == i ? cell : kept);
    *this = std::move(changed);
}

// The strings are copies, so they outlast changes to the row, unlike its views.
std::vector<std::string> TradeReplyRow::cells() const {
    std::vector<std::string> all;
    all.reserve(mCount);
    for (std::string_view cell : *this) all.emplace_back(cell);
    return all;
}

std::ostream& operator<<(std::ostream& out, const TradeReplyRow& row) {
    out << '{';
    const char* separator = "";
    for (std::string_view cell : row) {
        out << separator << '"' << cell << '"';
        separator = ", ";
    }
    return out << '}';
}

}  // namespace nuvela
