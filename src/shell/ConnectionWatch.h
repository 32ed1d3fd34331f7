#pragma once
// Which of the two long quote connections (futures, stock) is down, and since when: a
// connection is down from its unplanned end until the next good logon. Fed with the
// connection front's state events on the GUI thread; tells its owner of every change so
// the warning on screen follows at once.
//
// "Since when" is exchange time (wire seconds): the time of the last push received on the
// lost connection, as the event tells it; an event that tells none (made by hand) takes
// the clock's (by default the exchange's time as best known: LastPushTime).
#include "quote/session/ConnectionState.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

namespace nuvela {

class ConnectionWatch : public ConnectionStateListener {
public:
    using Clock = std::function<int64_t()>;  // wire seconds, for events that carry no time

    ConnectionWatch();
    explicit ConnectionWatch(Clock clock);

    void setChangedHandler(std::function<void()> handler) { mChanged = std::move(handler); }
    void onConnectionState(const ConnectionStateEvent& event) override;

    bool anyDown() const { return !mDownSince.empty(); }
    // When the connection's prices froze (wire seconds); none while it is up.
    std::optional<int64_t> downSince(ConnectionRole role) const;

private:
    int64_t frozenAt(const ConnectionStateEvent& event) const;

    Clock mClock;
    std::function<void()> mChanged;
    std::map<ConnectionRole, int64_t> mDownSince;
};

}  // namespace nuvela
