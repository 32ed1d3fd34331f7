#pragma once
// Sets the machine's time zone (TZ) for the life of the object and puts the old one back.
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace nuvela {

class TimeZoneScope {
public:
    explicit TimeZoneScope(const char* zone) {
        if (const char* old = std::getenv("TZ")) old_ = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~TimeZoneScope() {
        if (old_)
            ::setenv("TZ", old_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    TimeZoneScope(const TimeZoneScope&) = delete;
    TimeZoneScope& operator=(const TimeZoneScope&) = delete;

private:
    std::optional<std::string> old_;
};

inline constexpr const char* kTestZones[] = {"UTC", "Asia/Shanghai"};

}  // namespace nuvela
