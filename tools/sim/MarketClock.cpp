#include "sim/MarketClock.h"

#include "foundation/APUtils.h"
#include "sim/TradingCalendar.h"

#include <cmath>

namespace nuvela {

namespace {

constexpr int64_t kSecondsFrom1900To1970 = 2208988800;
constexpr int64_t kExchangeOffsetSeconds = 8 * 3600;
constexpr double kDaysFrom1899To1970 = 25569.0;

}  // namespace

MarketClock::MarketClock(int64_t startMs, double speed, Steady::time_point origin)
    : startMs_(startMs), speed_(speed < 0 ? 0 : speed), origin_(origin) {}

int64_t MarketClock::nowMs() const {
    const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(Steady::now() - origin_).count();
    return startMs_ + static_cast<int64_t>(std::floor(static_cast<double>(elapsed) * speed_ / 1000.0));
}

int64_t MarketClock::wallNowMs() {
    const auto unixMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    return unixMs + (kSecondsFrom1900To1970 + kExchangeOffsetSeconds) * 1000;
}

int64_t MarketClock::unixSeconds(int64_t wireMs) {
    return TradingCalendar::floorDiv(wireMs, 1000) - kSecondsFrom1900To1970 - kExchangeOffsetSeconds;
}

double MarketClock::dateTimeDays(int64_t wireMs) {
    const double unixMs = static_cast<double>(wireMs - (kSecondsFrom1900To1970 + kExchangeOffsetSeconds) * 1000);
    return unixMs / 86'400'000.0 + kDaysFrom1899To1970;
}

int64_t MarketClock::wireMsOfDateTimeDays(double days) {
    const double unixMs = (days - kDaysFrom1899To1970) * 86'400'000.0;
    return std::llround(unixMs) + (kSecondsFrom1900To1970 + kExchangeOffsetSeconds) * 1000;
}

std::optional<int64_t> MarketClock::wireMsOfText(const std::string& text) {
    for (const char* pattern : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm"}) {
        const auto date = APUtils::dateFromString(text, pattern);
        if (!date) continue;
        const auto unixMs = std::chrono::duration_cast<std::chrono::milliseconds>(date->time_since_epoch()).count();
        return unixMs + (kSecondsFrom1900To1970 + kExchangeOffsetSeconds) * 1000;
    }
    return std::nullopt;
}

}  // namespace nuvela
