#pragma once
// The four reorder buttons of the selection dialogs (to the top, to the bottom, one up,
// one down) on a list shown in a table. Rows before `firstMovable` are fixed: they never
// move and nothing is moved in front of them (the column chooser keeps its first column
// in place; the own-list editor has none fixed). Each move answers the row to select
// afterwards, or none when nothing moved: no selected row (-1), a row outside the list,
// a fixed row, or a row already at that end.
#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

namespace nuvela::ListReorder {

namespace detail {

template <class T>
bool isMovable(const std::vector<T>& list, int row, int firstMovable) {
    return row >= 0 && row >= firstMovable && static_cast<std::size_t>(row) < list.size();
}

}  // namespace detail

// The entry moves to the first movable place; the entries it passes keep their order.
template <class T>
std::optional<int> moveToTop(std::vector<T>& list, int row, int firstMovable = 0) {
    if (!detail::isMovable(list, row, firstMovable) || row == firstMovable) return std::nullopt;
    std::rotate(list.begin() + firstMovable, list.begin() + row, list.begin() + row + 1);
    return firstMovable;
}

// The entry moves to the end; the entries it passes keep their order.
template <class T>
std::optional<int> moveToBottom(std::vector<T>& list, int row, int firstMovable = 0) {
    const int last = static_cast<int>(list.size()) - 1;
    if (!detail::isMovable(list, row, firstMovable) || row == last) return std::nullopt;
    std::rotate(list.begin() + row, list.begin() + row + 1, list.end());
    return last;
}

template <class T>
std::optional<int> moveUp(std::vector<T>& list, int row, int firstMovable = 0) {
    if (!detail::isMovable(list, row, firstMovable) || row == firstMovable) return std::nullopt;
    std::swap(list[static_cast<std::size_t>(row)], list[static_cast<std::size_t>(row - 1)]);
    return row - 1;
}

template <class T>
std::optional<int> moveDown(std::vector<T>& list, int row, int firstMovable = 0) {
    if (!detail::isMovable(list, row, firstMovable) || row == static_cast<int>(list.size()) - 1) return std::nullopt;
    std::swap(list[static_cast<std::size_t>(row)], list[static_cast<std::size_t>(row + 1)]);
    return row + 1;
}

}  // namespace nuvela::ListReorder
