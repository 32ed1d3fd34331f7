#include "foundation/ServerText.h"

namespace nuvela::ServerText {

namespace {

// The UTF-8 forms are E2 80 AA..AE and E2 81 A6..A9.
bool endsWithDirectionControl(const std::string& text) {
    const std::size_t size = text.size();
    if (size < 3 || static_cast<unsigned char>(text[size - 3]) != 0xE2) return false;
    const auto second = static_cast<unsigned char>(text[size - 2]);
    const auto third = static_cast<unsigned char>(text[size - 1]);
    return (second == 0x80 && third >= 0xAA && third <= 0xAE) || (second == 0x81 && third >= 0xA6 && third <= 0xA9);
}

// Every direction control begins with this byte.
bool mayHoldDirectionControl(std::string_view utf8) { return utf8.find('\xE2') != std::string_view::npos; }

}  // namespace

std::string displayable(std::string&& utf8) {
    if (!mayHoldDirectionControl(utf8)) return std::move(utf8);
    return displayable(std::string_view(utf8));
}

std::string displayable(std::string_view utf8) {
    if (!mayHoldDirectionControl(utf8)) return std::string(utf8);
    std::string shown;
    shown.reserve(utf8.size());
    // Checked at every byte added, so that bytes left on either side of a removed control
    // can never join into a new one (a cut sequence before it, the rest after it).
    for (const char byte : utf8) {
        shown += byte;
        if (endsWithDirectionControl(shown)) shown.resize(shown.size() - 3);
    }
    return shown;
}

}  // namespace nuvela::ServerText
