#include "shell/ConnectionWatch.h"

namespace nuvela {

ConnectionWatch::ConnectionWatch(Clock clock) : mClock(std::move(clock)) {}

void ConnectionWatch::onConnectionState(const ConnectionStateEvent& event) {
    bool changed = false;
    switch (event.state) {
        case ConnectionState::Reconnecting:
            // Failed logons that follow keep the moment the prices first froze.
            changed = mDownSince.try_emplace(event.role, lostAt(event)).second;
            break;
        case ConnectionState::Connected: changed = mDownSince.erase(event.role) > 0; break;
        case ConnectionState::Ended:
            // Ended on purpose: no logon follows, so prices stay frozen if they were.
            break;
    }
    if (changed && mChanged) mChanged();
}

QDateTime ConnectionWatch::lostAt(const ConnectionStateEvent& event) const {
    if (event.at == std::chrono::system_clock::time_point{}) return mClock();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(event.at.time_since_epoch()).count();
    return QDateTime::fromMSecsSinceEpoch(ms);
}

std::optional<QDateTime> ConnectionWatch::downSince(ConnectionRole role) const {
    const auto it = mDownSince.find(role);
    if (it == mDownSince.end()) return std::nullopt;
    return it->second;
}

}  // namespace nuvela
