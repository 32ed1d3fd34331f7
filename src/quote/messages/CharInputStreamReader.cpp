/*
 * Cuts texts and numbers out of a character stream by looking at mNextChar before taking it. The
 * constructor fetches the first unit, and readChar hands out the held unit while fetching the
 * next. The collecting methods stop in front of the unit that ends a token and leave it in the
 * look-ahead, so a caller has to take a delimiter with readChar before reading the next cell.
 * Numbers are collected as text first and converted afterwards.
 */
#include "quote/messages/CharInputStreamReader.h"

#include "foundation/Utf16.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <limits>

namespace nuvela {

namespace {

bool isSpace(int32_t c) { return c == 9 || c == 10 || c == 13 || c == 32; }
bool isDigit(int32_t c) { return c >= '0' && c <= '9'; }

int32_t saturatingInteger(const std::string& text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    int64_t magnitude = 0;
    // The negative limit is 2147483648, one more than an int32_t can hold, hence the 64-bit
    // magnitude.
    const int64_t limit = negative ? -int64_t{std::numeric_limits<int32_t>::min()} : std::numeric_limits<int32_t>::max();
    for (; i < text.size(); ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        // Stopping at the limit keeps the magnitude itself from overflowing, however many digits
        // follow: "99999999999" ends at its tenth digit and gives 2147483647.
        if (magnitude >= limit) {
            magnitude = limit;
            break;
        }
    }
    return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

double parseDouble(const std::string& text) {
    std::size_t start = 0;
    bool negative = false;
    // std::from_chars does not accept a leading "+", so the sign is taken off here and applied to
    // the result at the end.
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        start = 1;
    }
    const char* first = text.data() + start;
    const char* last = text.data() + text.size();
    if (first == last || (last - first == 1 && *first == '.')) return 0.0;
    double value = 0.0;
    const auto result = std::from_chars(first, last, value, std::chars_format::fixed);
    if (result.ec == std::errc::result_out_of_range) {
        // Only fixed notation reaches here: the value is huge when its integer part has a
        // non-zero digit, otherwise it is too small to hold.
        const std::string_view integerPart(first, static_cast<std::size_t>(last - first));
        // Without a point, find gives npos and the whole text counts as the integer part.
        const auto digits = integerPart.substr(0, integerPart.find('.'));
        value = digits.find_first_not_of('0') != std::string_view::npos ? HUGE_VAL : 0.0;
    } else if (result.ec != std::errc()) {
        value = 0.0;
    }
    return negative ? -value : value;
}

}  // namespace

CharInputStreamReader::CharInputStreamReader(std::unique_ptr<CharInputStream> stream) : mIS(std::move(stream)) {
    mNextChar = mIS ? mIS->read() : 0;
}

int32_t CharInputStreamReader::readChar() {
    const int32_t current = mNextChar;
    // Once the look-ahead is 0 the stream is not read again, so the end stays the end.
    if (current != 0) mNextChar = mIS ? mIS->read() : 0;
    return current;
}

void CharInputStreamReader::skipSpace() {
    while (isSpace(mNextChar)) readChar();
}

template <class Stop>
std::string CharInputStreamReader::collectUntil(Stop stop) {
    // The units are converted in one go at the end, because a surrogate pair converted half by
    // half would not give its character.
    std::u16string units;
    while (mNextChar > 0 && !stop(mNextChar)) units.push_back(static_cast<char16_t>(readChar()));
    return Utf16::toUtf8(units);
}

std::string CharInputStreamReader::readStringUtilChar(int32_t delimiter) {
    return collectUntil([delimiter](int32_t c) { return c == delimiter; });
}

std::string CharInputStreamReader::readStringUtilOneCharInCString(const char* delimiters) {
    return collectUntil([delimiters](int32_t c) {
        // A null list stops at nothing, so the rest of the stream is collected.
        if (delimiters == nullptr) return false;
        for (const char* d = delimiters; *d != '\0'; ++d) {
            if (static_cast<int32_t>(static_cast<signed char>(*d)) == c) return true;
        }
        return false;
    });
}

std::string CharInputStreamReader::collectNumber(bool allowPoint) {
    std::string text;
    bool pointSeen = false;
    for (;;) {
        const int32_t c = mNextChar;
        // A sign counts only while nothing is collected: "12-5" gives "12" and leaves "-5" for the
        // next read. Likewise a second point ends the number, so "1.2.3" gives "1.2" and leaves
        // ".3".
        const bool sign = text.empty() && (c == '-' || c == '+');
        const bool point = allowPoint && !pointSeen && c == '.';
        if (!isDigit(c) && !sign && !point) break;
        pointSeen = pointSeen || point;
        text.push_back(static_cast<char>(readChar()));
    }
    return text;
}

int32_t CharInputStreamReader::readInteger() { return saturatingInteger(collectNumber(false)); }

double CharInputStreamReader::readDouble() { return parseDouble(collectNumber(true)); }

}  // namespace nuvela
