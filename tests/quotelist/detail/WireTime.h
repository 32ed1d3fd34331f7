#pragma once
// Wire times of the detail tests written as exchange wall-clock text, and the zones the
// time cases run under.
#include "foundation/APUtils.h"
#include "foundation/DatePattern.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace nuvela::test {

// "2026-01-31 23:59" (or with seconds) as seconds since 1900 on the wire clock.
inline int64_t wire(const std::string& text) {
    const auto pattern = text.size() > 16 ? "yyyy-MM-dd HH:mm:ss" : "yyyy-MM-dd HH:mm";
    const std::optional<int64_t> wall = DatePattern::parse(text, pattern);
    EXPECT_TRUE(wall.has_value()) << text;
    return wall.value_or(0) + APUtils::kSecondsFrom1900To1970;
}

// The machine zones every time case must give the same answers under.
inline const char* const kMachineZones[] = {"UTC", "Asia/Shanghai", "America/New_York"};

// Sets TZ (and tzset) for the life of the object, restoring the previous value after.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) mOld = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ScopedTimeZone() {
        if (mOld) ::setenv("TZ", mOld->c_str(), 1);
        else ::unsetenv("TZ");
        ::tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> mOld;
};

}  // namespace nuvela::test
