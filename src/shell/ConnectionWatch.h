#pragma once
// Which of the two long quote connections (futures, stock) is down, and since when: a
// connection is down from its unplanned end until the next good logon. Fed with the
// connection front's state events on the GUI thread; tells its owner of every change so
// the warning on screen follows at once.
#include "quote/session/ConnectionState.h"

#include <QDateTime>

#include <functional>
#include <map>
#include <optional>

namespace nuvela {

class ConnectionWatch : public ConnectionStateListener {
public:
    using Clock = std::function<QDateTime()>;  // for events that carry no time

    explicit ConnectionWatch(Clock clock = &QDateTime::currentDateTime);

    void setChangedHandler(std::function<void()> handler) { mChanged = std::move(handler); }
    void onConnectionState(const ConnectionStateEvent& event) override;

    bool anyDown() const { return !mDownSince.empty(); }
    // When the connection was lost (its prices froze); none while it is up.
    std::optional<QDateTime> downSince(ConnectionRole role) const;

private:
    // When the event says the connection was lost; the clock's now when it does not say.
    QDateTime lostAt(const ConnectionStateEvent& event) const;

    Clock mClock;
    std::function<void()> mChanged;
    std::map<ConnectionRole, QDateTime> mDownSince;
};

}  // namespace nuvela
