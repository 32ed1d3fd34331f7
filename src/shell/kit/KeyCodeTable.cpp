/*
 * Translates key codes in both directions by searching one table, so the two lookups cannot
 * disagree.
 */
#include "shell/kit/KeyCodeTable.h"

#include <Qt>

#include <array>
#include <utility>

namespace nuvela {

namespace {

// (design key code, Qt key). The keypad Enter arrives as Qt::Key_Enter, Return as Key_Return.
constexpr std::array<std::pair<int, int>, 13> kTable{{
    {KeyCodeTable::kReturn, Qt::Key_Return},
    {KeyCodeTable::kKeypadEnter, Qt::Key_Enter},
    {KeyCodeTable::kEscape, Qt::Key_Escape},
    {KeyCodeTable::kF1, Qt::Key_F1},
    {KeyCodeTable::kF2, Qt::Key_F2},
    {KeyCodeTable::kF3, Qt::Key_F3},
    {KeyCodeTable::kF4, Qt::Key_F4},
    {KeyCodeTable::kF5, Qt::Key_F5},
    {KeyCodeTable::kF6, Qt::Key_F6},
    {KeyCodeTable::kF7, Qt::Key_F7},
    {KeyCodeTable::kF8, Qt::Key_F8},
    {KeyCodeTable::kDownArrow, Qt::Key_Down},
    {KeyCodeTable::kUpArrow, Qt::Key_Up},
}};

}  // namespace

// Each code and each Qt key occurs once in the table, which makes this the inverse of
// qtKeyForKeyCode: Qt::Key_F1 gives 122 and 122 gives Qt::Key_F1. With a duplicate, the first
// entry would win.
std::optional<int> KeyCodeTable::keyCodeForQtKey(int qtKey) {
    for (const auto& [code, key] : kTable)
        if (key == qtKey) return code;
    return std::nullopt;
}

std::optional<int> KeyCodeTable::qtKeyForKeyCode(int keyCode) {
    for (const auto& [code, key] : kTable)
        if (code == keyCode) return key;
    // An empty result, not 0, marks an unknown code.
    return std::nullopt;
}

}  // namespace nuvela
