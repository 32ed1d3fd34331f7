/*
 * Turns the attributes of an XML element into numbers, flags and text, where malformed text gives
 * a fallback value rather than an error. Integers are parsed by hand so that trailing characters
 * are ignored and overflow is clamped.
 */
#include "foundation/catalogue/AttributeReader.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>

namespace nuvela {

namespace {

bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

bool isBlank(const std::string& text) {
    for (char c : text) {
        if (!isSpace(c)) return false;
    }
    return true;
}

// The word must be in lower case, since only the text is lowered; the final check refuses longer
// text such as "trues".
bool equalsIgnoringCase(const std::string& text, const char* word) {
    std::size_t i = 0;
    for (; word[i] != '\0'; ++i) {
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
    }
    return i == text.size();
}

}  // namespace

int32_t AttributeReader::intValue(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // The cap is 2147483648, one above the largest int32, so the smallest negative value stays
    // reachable. Clamping at every digit keeps a long digit string from overflowing: "3000000000"
    // stops at the cap and comes back as 2147483647.
    constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    int64_t magnitude = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        magnitude = std::min<int64_t>(magnitude * 10 + (text[i] - '0'), kLimit);
    }
    const int64_t value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

int32_t AttributeReader::objectIntForKey(const XmlElement& element, const std::string& key) {
    const auto text = element.attribute(key);
    // Blank text gives -1 here, although intValue alone would give 0 for it.
    if (!text || isBlank(*text)) return -1;
    return intValue(*text);
}

bool AttributeReader::objectBoolForKey(const XmlElement& element, const std::string& key) {
    const auto text = element.attribute(key);
    return text && equalsIgnoringCase(*text, "true");
}

std::string AttributeReader::objectTextForKey(const XmlElement& element, const std::string& key) {
    return element.attribute(key).value_or(std::string());
}

bool AttributeReader::containsKey(const XmlElement& element, const std::string& key) {
    return element.attributes.count(key) != 0;
}

}  // namespace nuvela
