/*
 * Checks that the line is all digits and has a possible length, then runs the key recurrence over
 * it one group at a time, collecting the decoded characters as UTF-8.
 */
#include "support/broker/ZssLineDescrambler.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace nuvela {

namespace {

// Codes from 0x80 up take two bytes: 0xE9 becomes 0xC3 0xA9.
void appendLatin1AsUtf8(std::string& text, uint32_t code) {
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else {
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

uint32_t digitsValue(const std::string& digits, std::size_t at, std::size_t count) {
    uint32_t value = 0;
    for (std::size_t i = at; i < at + count; ++i) value = value * 10 + uint32_t(digits[i] - '0');
    return value;
}

}  // namespace

std::optional<std::string> descrambleZssLine(const std::string& digits) {
    constexpr std::size_t kKeyDigits = 6;
    // The six key digits alone pass and give empty text.
    if (digits.size() < kKeyDigits || (digits.size() - kKeyDigits) % 3 != 0) return std::nullopt;
    if (!std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }))
        return std::nullopt;
    const uint32_t key = digitsValue(digits, 0, kKeyDigits);
    const uint32_t multiplier = key + 333333u;
    uint32_t k = key;
    std::string text;
    for (std::size_t at = kKeyDigits; at < digits.size(); at += 3) {
        const uint32_t b = digitsValue(digits, at, 3);
        appendLatin1AsUtf8(text, (b ^ (k >> 8)) & 0xFFu);
        // Unsigned wrap-around supplies the modulo 2^32; b is the scrambled value, not the decoded
        // character.
        k = (b + k) * multiplier + 31877u;
    }
    return text;
}

}  // namespace nuvela
