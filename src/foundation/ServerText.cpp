#include "foundation/ServerText.h"

namespace nuvela::ServerText {

namespace {

// The UTF-8 forms are E2 80 AA..AE and E2 81 A6..A9.
bool isDirectionControl(std::string_view text, std::size_t at) {
    if (at + 2 >= text.size() || static_cast<unsigned char>(text[at]) != 0xE2) return false;
    const auto second = static_cast<unsigned char>(text[at + 1]);
    const auto third = static_cast<unsigned char>(text[at + 2]);
    return (second == 0x80 && third >= 0xAA && third <= 0xAE) || (second == 0x81 && third >= 0xA6 && third <= 0xA9);
}

}  // namespace

std::string displayable(std::string_view utf8) {
    std::string shown;
    shown.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        if (isDirectionControl(utf8, i)) {
            i += 3;
            continue;
        }
        shown += utf8[i++];
    }
    return shown;
}

}  // namespace nuvela::ServerText
