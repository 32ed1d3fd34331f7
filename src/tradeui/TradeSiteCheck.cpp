/*
 * Tests the address byte by byte and leaves the port to SitePort; an entry needs both to pass.
 */
#include "tradeui/TradeSiteCheck.h"

#include "foundation/SitePort.h"

namespace nuvela::TradeSiteCheck {

bool isHost(const std::optional<std::string>& text) {
    if (!text || text->empty()) return false;
    for (const char c : *text) {
        // Plain ASCII ranges keep the locale out of it, and the bytes of an accented letter fail.
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                             c == '-';
        if (!allowed) return false;
    }
    return true;
}

std::optional<int> port(const std::optional<std::string>& text) { return SitePort::parse(text); }

bool isUsable(const TradeSite& site) { return isHost(site.ip()) && port(site.port()).has_value(); }

}  // namespace nuvela::TradeSiteCheck
