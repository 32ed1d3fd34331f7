/*
 * Trims an order number and drops its leading zeros, so that different spellings of one number
 * compare equal as plain text.
 */
#include "trade/TradeOrderNumber.h"

#include "foundation/APUtils.h"

namespace nuvela {

std::string TradeOrderNumber::key(std::string_view written) {
    const std::string_view number = APUtils::trimmed(written);
    const std::size_t significant = number.find_first_not_of('0');
    // Nothing but zeros and nothing at all both end here and must stay apart: "000" has the key
    // "0", blanks have the empty key.
    if (significant == std::string_view::npos) return number.empty() ? std::string() : std::string("0");
    return std::string(number.substr(significant));
}

}  // namespace nuvela
