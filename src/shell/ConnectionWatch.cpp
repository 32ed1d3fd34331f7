#include "shell/ConnectionWatch.h"

#include "quote/session/LastPushTime.h"

namespace nuvela {

ConnectionWatch::ConnectionWatch() : ConnectionWatch(&LastPushTime::exchangeNowWireSeconds) {}

ConnectionWatch::ConnectionWatch(Clock clock) : mClock(std::move(clock)) {}

void ConnectionWatch::onConnectionState(const ConnectionStateEvent& event) {
    bool changed = false;
    switch (event.state) {
        case ConnectionState::Reconnecting:
            // Failed logons that follow keep the moment the prices first froze.
            changed = mDownSince.try_emplace(event.role, frozenAt(event)).second;
            break;
        case ConnectionState::Connected: changed = mDownSince.erase(event.role) > 0; break;
        case ConnectionState::Ended:
            // Ended on purpose: no logon follows, so prices stay frozen if they were.
            break;
    }
    if (changed && mChanged) mChanged();
}

int64_t ConnectionWatch::frozenAt(const ConnectionStateEvent& event) const {
    return event.pricesFrozenAt > 0 ? event.pricesFrozenAt : mClock();
}

std::optional<int64_t> ConnectionWatch::downSince(ConnectionRole role) const {
    const auto it = mDownSince.find(role);
    if (it == mDownSince.end()) return std::nullopt;
    return it->second;
}

}  // namespace nuvela
