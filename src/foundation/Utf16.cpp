/*
 * Converts between UTF-8 and UTF-16 one code point at a time. fromUtf8() runs the header's
 * forEachUnit(), which calls decode() and splits code points from 0x10000 up into surrogate pairs;
 * toUtf8() joins such pairs again and writes the bytes with appendUtf8(). No input is refused, and
 * no state is kept between calls.
 */
#include "foundation/Utf16.h"

namespace nuvela {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at `i` and advances it; malformed input gives U+FFFD and skips
// one byte. Encoded surrogates are accepted so that lone units survive a round trip.
char32_t decodeOne(std::string_view s, std::size_t& i) {
    // As a signed char, 0xE4 would be negative and pass the ASCII test below.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    int length = 0;
    char32_t cp = 0;
    if (lead < 0x80) { ++i; return lead; }
    if ((lead & 0xE0) == 0xC0) { length = 2; cp = lead & 0x1F; }
    else if ((lead & 0xF0) == 0xE0) { length = 3; cp = lead & 0x0F; }
    else if ((lead & 0xF8) == 0xF0) { length = 4; cp = lead & 0x07; }
    else { ++i; return kReplacement; }
    // Only the lead is skipped, so the bytes after it are tried again: a final E4 B8 gives two
    // U+FFFD.
    if (i + length > s.size()) { ++i; return kReplacement; }
    for (int k = 1; k < length; ++k) {
        const unsigned char next = byte(i + k);
        if ((next & 0xC0) != 0x80) { ++i; return kReplacement; }
        cp = (cp << 6) | (next & 0x3F);
    }
    // Smallest value by sequence length; it rejects overlong forms such as C0 80, which decodes to
    // 0, below 0x80.
    static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMinimum[length] || cp > 0x10FFFF) { ++i; return kReplacement; }
    i += length;
    return cp;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool isHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

}  // namespace

char32_t Utf16::decode(std::string_view utf8, std::size_t& at) { return decodeOne(utf8, at); }

std::u16string Utf16::fromUtf8(std::string_view utf8) {
    std::u16string out;
    // Enough for any input: a unit takes at least one byte, and a four-byte sequence gives two
    // units.
    out.reserve(utf8.size());
    forEachUnit(utf8, [&out](char16_t unit) { out += unit; });
    return out;
}

std::string Utf16::toUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size() * 3);
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t unit = utf16[i];
        if (isHighSurrogate(unit) && i + 1 < utf16.size() && isLowSurrogate(utf16[i + 1])) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            const char32_t cp = 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(utf16[i + 1]) - 0xDC00);
            appendUtf8(out, cp);
            ++i;
        } else {
            // A lone surrogate lands here too: D83D becomes ED A0 BD, which decodeOne() reads
            // back.
            appendUtf8(out, unit);
        }
    }
    return out;
}

}  // namespace nuvela
