#pragma once
// Date patterns such as "yyyy-MM-dd HH:mm:ss" over wall-clock seconds since 1970
// (proleptic Gregorian, no zone): the letters y M d H m s stand for year, month, day,
// hour, minute and second, a run's length gives the width ("yy" the last two digits of
// the year), text between single quotes and every other character stands for itself.
#include <cstdint>
#include <optional>
#include <string>

namespace nuvela {

class DatePattern {
public:
    static std::string format(int64_t wallSeconds, const std::string& pattern);
    // The whole text must match; fields missing from the pattern take 1970-01-01 00:00:00.
    static std::optional<int64_t> parse(const std::string& text, const std::string& pattern);
};

}  // namespace nuvela
