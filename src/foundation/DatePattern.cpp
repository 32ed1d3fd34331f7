/*
 * Converts between wall-clock seconds since 1970 and text laid out by a pattern, with no notion of
 * a zone. Formatting splits the seconds into calendar fields and writes them while scanning the
 * pattern. Parsing cuts the pattern into tokens, consumes the text token by token, checks the date
 * and folds the fields back into seconds. The two scan the pattern in separate code, so a change
 * to the field letters or the quoting must be made in both.
 */
#include "foundation/DatePattern.h"

#include "platform/FloorDivision.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace nuvela {

namespace {

struct Token {
    char field;         // one of yMdHms, or 0 for literal text
    int width;          // length of the run
    std::string text;   // literal text
};

bool isField(char c) {
    return c == 'y' || c == 'M' || c == 'd' || c == 'H' || c == 'm' || c == 's';
}

std::vector<Token> tokenize(const std::string& pattern) {
    std::vector<Token> tokens;
    const auto addLiteral = [&](const std::string& text) {
        // Neighbouring literals are merged, so that parsing compares them in one piece.
        if (!tokens.empty() && tokens.back().field == 0) tokens.back().text += text;
        else tokens.push_back({0, 0, text});
    };
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if (isField(c)) {
            std::size_t end = i;
            while (end < pattern.size() && pattern[end] == c) ++end;
            tokens.push_back({c, static_cast<int>(end - i), {}});
            i = end;
        } else if (c == '\'') {
            // Quoted letters are literal text; a quote that is never closed runs to the end of the
            // pattern.
            const std::size_t close = pattern.find('\'', i + 1);
            if (close == i + 1) addLiteral("'");  // '' is a quote
            else addLiteral(pattern.substr(i + 1, (close == std::string::npos ? pattern.size() : close) - i - 1));
            i = close == std::string::npos ? pattern.size() : close + 1;
        } else {
            addLiteral(std::string(1, c));
            ++i;
        }
    }
    return tokens;
}

struct Fields {
    // These defaults stand for fields the pattern lacks: "09:30" read with "HH:mm" gives 34200, a
    // time on 1970-01-01.
    int64_t year = 1970;
    int64_t month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

Fields split(int64_t wallSeconds) {
    using namespace std::chrono;
    // Rounding down keeps the second of the day non-negative: -1 gives day -1 and second 86399,
    // which is 1969-12-31 23:59:59.
    const int64_t days = floorDiv(wallSeconds, 86400);
    const int64_t secondOfDay = wallSeconds - days * 86400;
    const year_month_day date{sys_days{std::chrono::days{days}}};
    Fields f;
    f.year = static_cast<int>(date.year());
    f.month = static_cast<unsigned>(date.month());
    f.day = static_cast<unsigned>(date.day());
    f.hour = secondOfDay / 3600;
    f.minute = secondOfDay / 60 % 60;
    f.second = secondOfDay % 60;
    return f;
}

void appendPadded(std::string& out, int64_t value, int width) {
    char buffer[32];
    // The width is a minimum: year 2024 under a single "y" is still written in full.
    const int length = std::snprintf(buffer, sizeof buffer, "%0*lld", width, static_cast<long long>(value));
    // snprintf returns the length it wanted, which can exceed the buffer for a very long run, so
    // the count is held to what was written.
    out.append(buffer, static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(sizeof buffer) - 1)));
}

void appendField(std::string& out, char field, int width, const Fields& f) {
    switch (field) {
        // Adding 100 before the second remainder keeps years before 0 positive: -5 gives 95.
        case 'y': appendPadded(out, width == 2 ? ((f.year % 100) + 100) % 100 : f.year, width); break;
        case 'M': appendPadded(out, f.month, width); break;
        case 'd': appendPadded(out, f.day, width); break;
        case 'H': appendPadded(out, f.hour, width); break;
        case 'm': appendPadded(out, f.minute, width); break;
        case 's': appendPadded(out, f.second, width); break;
    }
}

}  // namespace

// Written in one pass over the pattern, with no list of its parts: a short text (a tick
// table's "HH:mm:ss", made at every push) is formatted without touching the heap.
std::string DatePattern::format(int64_t wallSeconds, const std::string& pattern) {
    const Fields f = split(wallSeconds);
    std::string out;
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if (isField(c)) {
            std::size_t end = i;
            while (end < pattern.size() && pattern[end] == c) ++end;
            appendField(out, c, static_cast<int>(end - i), f);
            i = end;
        } else if (c == '\'') {
            const std::size_t close = pattern.find('\'', i + 1);
            if (close == i + 1) out += '\'';  // '' is a quote
            else out.append(pattern, i + 1, (close == std::string::npos ? pattern.size() : close) - i - 1);
            i = close == std::string::npos ? pattern.size() : close + 1;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

std::optional<int64_t> DatePattern::parse(const std::string& text, const std::string& pattern) {
    Fields f;
    std::size_t pos = 0;
    for (const Token& token : tokenize(pattern)) {
        if (token.field == 0) {
            // The position only moves past text already matched, so it never exceeds the length
            // and compare cannot throw.
            if (text.compare(pos, token.text.size(), token.text) != 0) return std::nullopt;
            pos += token.text.size();
            continue;
        }
        // Up to the run's width in digits (years up to 4, other fields up to 2 at least),
        // so that "yyyyMMdd" splits and "M" also reads "12".
        const int maxDigits = token.field == 'y' ? (token.width == 2 ? 2 : std::max(token.width, 4))
                                                 : std::max(token.width, 2);
        int64_t value = 0;
        int digits = 0;
        while (digits < maxDigits && pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            value = value * 10 + (text[pos] - '0');
            ++pos;
            ++digits;
        }
        // A field needs at least one digit; signs and spaces are not accepted.
        if (digits == 0) return std::nullopt;
        switch (token.field) {
            // Two-digit years turn at 50: "49" is 2049 and "50" is 1950.
            case 'y': f.year = (token.width == 2) ? (value < 50 ? 2000 + value : 1900 + value) : value; break;
            case 'M': f.month = value; break;
            case 'd': f.day = value; break;
            case 'H': f.hour = value; break;
            case 'm': f.minute = value; break;
            case 's': f.second = value; break;
        }
    }
    if (pos != text.size()) return std::nullopt;
    using namespace std::chrono;
    const year_month_day date{year{static_cast<int>(f.year)}, month{static_cast<unsigned>(f.month)},
                              day{static_cast<unsigned>(f.day)}};
    // Rejects days the month does not have, such as 30 February, and second 60. Lower bounds need
    // no test, since only digits were read.
    if (!date.ok() || f.hour > 23 || f.minute > 59 || f.second > 59) return std::nullopt;
    const int64_t days = sys_days{date}.time_since_epoch().count();
    // 1970-01-02 00:00:01 gives 1 * 86400 + 1 = 86401.
    return days * 86400 + f.hour * 3600 + f.minute * 60 + f.second;
}

}  // namespace nuvela
