/*
 * Reads a port text digit by digit and gives nothing for absent, empty or out-of-range input.
 */
#include "foundation/SitePort.h"

namespace nuvela {

std::optional<int> SitePort::parse(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    int value = 0;
    for (const char c : *text) {
        if (c < '0' || c > '9') return std::nullopt;  // no sign, no space, no suffix
        value = value * 10 + (c - '0');
        // Tested after each digit, so value never exceeds 655359 and a long text cannot overflow
        // it.
        if (value > 65535) return std::nullopt;
    }
    if (value < 1 || value > 65535) return std::nullopt;
    return value;
}

}  // namespace nuvela
