#include "shell/ConnectionWatch.h"

namespace nuvela {

ConnectionWatch::ConnectionWatch(Clock clock) : mClock(std::move(clock)) {}

void ConnectionWatch::onConnectionState(const ConnectionStateEvent& event) {
    bool changed = false;
    switch (event.state) {
        case ConnectionState::Reconnecting:
            // Failed logons that follow keep the moment the prices first froze.
            changed = mDownSince.try_emplace(event.role, mClock()).second;
            break;
        case ConnectionState::Connected: changed = mDownSince.erase(event.role) > 0; break;
        case ConnectionState::Ended:
            // Ended on purpose: no logon follows, so prices stay frozen if they were.
            break;
    }
    if (changed && mChanged) mChanged();
}

std::optional<QDateTime> ConnectionWatch::downSince(ConnectionRole role) const {
    const auto it = mDownSince.find(role);
    if (it == mDownSince.end()) return std::nullopt;
    return it->second;
}

}  // namespace nuvela
