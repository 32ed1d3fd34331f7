#pragma once
// The virtual key codes the main window's key map is written in, mapped once to Qt keys.
// Keys outside the table have no code.
#include <optional>

namespace nuvela {

class KeyCodeTable {
public:
    static constexpr int kReturn = 36;
    static constexpr int kKeypadEnter = 76;
    static constexpr int kEscape = 53;
    static constexpr int kF1 = 122;
    static constexpr int kF2 = 120;
    static constexpr int kF3 = 99;
    static constexpr int kF4 = 118;
    static constexpr int kF5 = 96;
    static constexpr int kF6 = 97;
    static constexpr int kF7 = 98;
    static constexpr int kF8 = 100;
    static constexpr int kDownArrow = 125;
    static constexpr int kUpArrow = 126;

    static std::optional<int> keyCodeForQtKey(int qtKey);
    static std::optional<int> qtKeyForKeyCode(int keyCode);
};

}  // namespace nuvela
