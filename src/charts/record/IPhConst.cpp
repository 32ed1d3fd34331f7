// Price text, "HH:MM" reading and digit counting for the charts.
#include "charts/record/IPhConst.h"

#include <algorithm>
#include <cctype>

namespace nuvela {

namespace {

constexpr uint32_t kMaxDecimals = 64;

// atoi-like reading of a part: optional sign, then digits; no digits reads 0. Saturates
// rather than overflowing on an absurdly long number.
int32_t leadingNumber(std::string_view part) {
    std::size_t i = 0;
    bool negative = false;
    if (i < part.size() && (part[i] == '-' || part[i] == '+')) negative = part[i++] == '-';
    int64_t value = 0;
    for (; i < part.size() && std::isdigit(static_cast<unsigned char>(part[i])); ++i) {
        value = std::min<int64_t>(value * 10 + (part[i] - '0'), INT32_MAX);
    }
    return static_cast<int32_t>(negative ? -value : value);
}

}  // namespace

std::string ToDot(int64_t value, uint32_t dot) {
    dot = std::min(dot, kMaxDecimals);
    // The magnitude as unsigned, so INT64_MIN has one too.
    const uint64_t magnitude = value < 0 ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    if (digits.size() < dot + 1) digits.insert(0, dot + 1 - digits.size(), '0');
    if (dot > 0) digits.insert(digits.size() - dot, 1, '.');
    if (value < 0) digits.insert(0, 1, '-');
    return digits;
}

std::string ToDotShortened(int64_t value, uint32_t dot) {
    dot = std::min(dot, kMaxDecimals);
    constexpr uint32_t kMaxPower = 18;  // 10^18 is the largest power of ten in 64 bits
    for (uint32_t kept = dot > kMaxPower ? dot - kMaxPower : 0; kept < dot; ++kept) {
        int64_t power = 1;
        for (uint32_t i = kept; i < dot; ++i) power *= 10;
        int64_t rounded = value / power;
        const int64_t rest = value % power;
        if (2 * (rest < 0 ? -rest : rest) >= power) rounded += value < 0 ? -1 : 1;
        const uint64_t magnitude =
            rounded < 0 ? uint64_t{0} - static_cast<uint64_t>(rounded) : static_cast<uint64_t>(rounded);
        if (magnitude >= 100) return ToDot(rounded, kept);
    }
    return ToDot(value, dot);
}

int32_t timeToMins(std::string_view text) {
    const int64_t hours = leadingNumber(text.substr(0, 2));
    const int64_t minutes = text.size() > 3 ? leadingNumber(text.substr(3)) : 0;
    return static_cast<int32_t>(std::clamp<int64_t>(hours * 60 + minutes, INT32_MIN, INT32_MAX));
}

int32_t countTen(int32_t n) {
    int32_t digits = 1;
    while (n >= 10) {
        n /= 10;
        ++digits;
    }
    return digits;
}

}  // namespace nuvela
