#pragma once
// The table of a trade answer: rows of text cells, row 0 the column titles. Rows need not
// have the same number of cells.
//
// A row keeps its cells in one text, each cell ended by a NUL (a reply text ends at its
// first NUL, so no cell holds one): a cell costs its bytes and one more, not a string
// object of its own, so a reply of many short cells cannot take many times its own size.
// Cells are read as views into the row; a view lives until the row changes.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace nuvela {

class TradeReplyRow {
public:
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = const std::string_view*;
        using reference = std::string_view;

        const_iterator() = default;
        std::string_view operator*() const { return std::string_view(mAt, mLength); }
        const_iterator& operator++();
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const const_iterator& other) const { return mAt == other.mAt; }

    private:
        friend class TradeReplyRow;
        const_iterator(const char* at, const char* end);
        const char* mAt = nullptr;
        const char* mEnd = nullptr;
        std::size_t mLength = 0;
    };
    using iterator = const_iterator;
    using value_type = std::string_view;

    TradeReplyRow() = default;
    TradeReplyRow(std::initializer_list<std::string_view> cells);
    explicit TradeReplyRow(const std::vector<std::string>& cells);

    std::size_t size() const { return mCount; }
    bool empty() const { return mCount == 0; }
    // Cell i (i < size()). A view, const so that "row[i] = text" does not compile: cells
    // change through set().
    const std::string_view operator[](std::size_t i) const;
    // Cell i, checked: std::out_of_range past the last cell.
    const std::string_view at(std::size_t i) const;
    const std::string_view front() const { return (*this)[0]; }
    const std::string_view back() const { return (*this)[mCount - 1]; }
    const_iterator begin() const { return const_iterator(mText.data(), mText.data() + mText.size()); }
    const_iterator end() const { return const_iterator(mText.data() + mText.size(), mText.data() + mText.size()); }

    void push_back(std::string_view cell);
    // Replaces cell i (i < size()).
    void set(std::size_t i, std::string_view cell);
    std::vector<std::string> cells() const;
    // The bytes the row holds (its text; without the object itself).
    std::size_t byteCount() const { return mText.capacity(); }
    void shrink_to_fit() { mText.shrink_to_fit(); }

    bool operator==(const TradeReplyRow& other) const = default;

private:
    std::string mText;  // every cell followed by a NUL
    uint32_t mCount = 0;
};

std::ostream& operator<<(std::ostream& out, const TradeReplyRow& row);

using TradeReplyTable = std::vector<TradeReplyRow>;

}  // namespace nuvela
