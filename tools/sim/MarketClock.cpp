#include "sim/MarketClock.h"

#include "foundation/APUtils.h"
#include "platform/FloorDivision.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace nuvela {

namespace {

constexpr int64_t kExchangeOffsetSeconds = 8 * 3600;
constexpr double kDaysFrom1899To1970 = 25569.0;

}  // namespace

MarketClock::MarketClock(int64_t startMs, double speed, std::vector<SpeedChange> schedule, Steady::time_point origin,
                         std::optional<int64_t> holdAtMs)
    : origin_(origin) {
    std::stable_sort(schedule.begin(), schedule.end(),
                     [](const SpeedChange& a, const SpeedChange& b) { return a.atMs < b.atMs; });
    stretches_.push_back({startMs, 0, std::max(0.0, speed)});
    for (const SpeedChange& change : schedule) {
        Stretch& last = stretches_.back();
        const double pace = std::max(0.0, change.speed);
        if (change.atMs <= last.startMs) {  // already in force when the stretch starts
            last.speed = pace;
            continue;
        }
        // A clock standing still never reaches a later change.
        if (last.speed == 0) break;
        const double micros = last.startMicros + static_cast<double>(change.atMs - last.startMs) * 1000.0 / last.speed;
        stretches_.push_back({change.atMs, micros, pace});
    }
    if (holdAtMs && *holdAtMs >= startMs) {
        // The running time at which the clock gets to the hold: in the last stretch that
        // starts at or before it, if that stretch moves (a clock standing still earlier
        // never gets there).
        auto stretch = stretches_.begin();
        while (std::next(stretch) != stretches_.end() && std::next(stretch)->startMs <= *holdAtMs) ++stretch;
        if (stretch->startMs == *holdAtMs || stretch->speed > 0) {
            holdAtMs_ = holdAtMs;
            holdMicros_ = stretch->startMs == *holdAtMs
                              ? stretch->startMicros
                              : stretch->startMicros + static_cast<double>(*holdAtMs - stretch->startMs) * 1000.0 / stretch->speed;
        }
    }
}

void MarketClock::releaseAtElapsed(Steady::duration elapsed) {
    int64_t held = -1;
    const int64_t micros = std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count();
    releasedMicros_.compare_exchange_strong(held, std::max<int64_t>(0, micros));
}

int64_t MarketClock::atElapsed(Steady::duration elapsed) const {
    double micros = static_cast<double>(std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count());
    if (holdAtMs_ && micros >= holdMicros_) {
        const double released = static_cast<double>(releasedMicros_.load());
        if (released < 0 || released > holdMicros_) {  // not released before the clock got there
            if (released < 0 || micros <= released) return *holdAtMs_;
            micros -= released - holdMicros_;  // runs on from the hold as long after as it stood
        }
    }
    const int64_t ms = atRunningMicros(micros);
    // Rounding never carries the clock past a hold it has not been released from.
    if (holdAtMs_ && releasedMicros_.load() < 0) return std::min(ms, *holdAtMs_);
    return ms;
}

int64_t MarketClock::atRunningMicros(double micros) const {
    auto stretch = stretches_.begin();
    while (std::next(stretch) != stretches_.end() && std::next(stretch)->startMicros <= micros) ++stretch;
    const double run = std::max(0.0, micros - stretch->startMicros) * stretch->speed / 1000.0;
    int64_t ms = stretch->startMs + static_cast<int64_t>(std::floor(run));
    // Rounding never carries the clock past the next change: it stands there until the
    // change's own moment comes.
    if (std::next(stretch) != stretches_.end()) ms = std::min(ms, std::next(stretch)->startMs);
    return ms;
}

int64_t MarketClock::wallNowMs() {
    const auto unixMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    return unixMs + (APUtils::kSecondsFrom1900To1970 + kExchangeOffsetSeconds) * 1000;
}

int64_t MarketClock::unixSeconds(int64_t wireMs) {
    return floorDiv(wireMs, 1000) - APUtils::kSecondsFrom1900To1970 - kExchangeOffsetSeconds;
}

double MarketClock::dateTimeDays(int64_t wireMs) {
    const double unixMs = static_cast<double>(wireMs - (APUtils::kSecondsFrom1900To1970 + kExchangeOffsetSeconds) * 1000);
    return unixMs / 86'400'000.0 + kDaysFrom1899To1970;
}

int64_t MarketClock::wireMsOfDateTimeDays(double days) {
    const double unixMs = (days - kDaysFrom1899To1970) * 86'400'000.0;
    return std::llround(unixMs) + (APUtils::kSecondsFrom1900To1970 + kExchangeOffsetSeconds) * 1000;
}

std::optional<int64_t> MarketClock::wireMsOfText(const std::string& text) {
    for (const char* pattern : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm"}) {
        const auto date = APUtils::dateFromString(text, pattern);
        if (!date) continue;
        const auto unixMs = std::chrono::duration_cast<std::chrono::milliseconds>(date->time_since_epoch()).count();
        return unixMs + (APUtils::kSecondsFrom1900To1970 + kExchangeOffsetSeconds) * 1000;
    }
    return std::nullopt;
}

}  // namespace nuvela
