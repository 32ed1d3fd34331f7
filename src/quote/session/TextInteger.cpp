/*
 * Walks the text once with a single index, through white space, sign and digits: " -12x" builds 1,
 * then 12, stops at x and returns -12.
 */
#include "quote/session/TextInteger.h"

#include <limits>

namespace nuvela {

int64_t textIntegerValue(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    // Only one sign is consumed, so "-+5" meets no digit and gives 0.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    constexpr uint64_t kLimit = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    uint64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + static_cast<uint64_t>(text[i] - '0');
        if (magnitude > kLimit) return negative ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    }
    const auto value = static_cast<int64_t>(magnitude);
    // Negating cannot overflow, as the magnitude is at most the largest int64_t here.
    return negative ? -value : value;
}

}  // namespace nuvela
