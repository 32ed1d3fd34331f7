/*
 * Converts between decimal text and ten-thousandths, using integer arithmetic alone. Parsing
 * checks the length before it accumulates digits, so the running value cannot overflow, and the
 * range afterwards.
 */
#include "support/broker/desk/DeskNumber.h"

#include <cstdlib>

namespace nuvela {

namespace {

constexpr int64_t kMaxWhole = 1'000'000'000'000LL;  // keeps every product of the desk in 64 bits
constexpr int64_t kMaxLots = 1'000'000;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<DeskFixed> DeskNumber::parseDecimal(std::string_view text) {
    const std::size_t dot = text.find('.');
    const std::string_view whole = text.substr(0, dot);
    const std::string_view fraction = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
    // Thirteen digits are needed for the largest whole part, 1000000000000; the exact limit is
    // tested after the loop.
    if (whole.empty() || whole.size() > 13 || fraction.size() > 4) return std::nullopt;
    if (dot != std::string_view::npos && fraction.empty()) return std::nullopt;
    int64_t value = 0;
    for (char c : whole) {
        if (!isDigit(c)) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > kMaxWhole) return std::nullopt;
    int64_t scaled = value * kDeskScale;
    // The weight of a decimal digit, divided by ten before each use: "3525.5" gives 35250000 + 5 *
    // 1000 = 35255000.
    int64_t unit = kDeskScale;
    for (char c : fraction) {
        if (!isDigit(c)) return std::nullopt;
        unit /= 10;
        scaled += (c - '0') * unit;
    }
    return scaled;
}

std::optional<int64_t> DeskNumber::parseLots(std::string_view text) {
    if (text.empty() || text.size() > 7) return std::nullopt;
    int64_t lots = 0;
    for (char c : text) {
        if (!isDigit(c)) return std::nullopt;
        lots = lots * 10 + (c - '0');
    }
    if (lots < 1 || lots > kMaxLots) return std::nullopt;
    return lots;
}

std::string DeskNumber::format(DeskFixed value, int decimals) {
    const bool negative = value < 0;
    // Negated as unsigned, because the lowest int64_t has no positive counterpart.
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string text = (negative ? "-" : "") + std::to_string(magnitude / kDeskScale);
    if (decimals <= 0) return text;
    // Adding the scale keeps the leading zeros: 50 becomes 10050, then "0050".
    std::string fraction = std::to_string(magnitude % kDeskScale + kDeskScale).substr(1);  // four digits
    return text + "." + fraction.substr(0, static_cast<std::size_t>(decimals > 4 ? 4 : decimals));
}

}  // namespace nuvela
