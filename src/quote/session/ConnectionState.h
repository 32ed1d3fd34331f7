#pragma once
// What the connection front tells the GUI about the long connections of its two clients.
#include <chrono>
#include <cstdint>

namespace nuvela {

// The two logged-on quote clients, named by the product type they serve.
enum class ConnectionRole : int32_t { Futures = 0, Stock = 1 };

enum class ConnectionState {
    Connected,     // a logon after a lost connection succeeded; requests flow again
    Reconnecting,  // the connection was lost (or a new logon failed); another logon follows
    Ended,         // the connection was ended on purpose (logout, shutdown): no new logon
};

struct ConnectionStateEvent {
    ConnectionRole role = ConnectionRole::Futures;
    ConnectionState state = ConnectionState::Connected;
    // Logons tried since the connection was lost (0 when it was just lost).
    int attempts = 0;
    // When the state was reached (the wall clock; unset in events made by hand).
    std::chrono::system_clock::time_point at{};
    // When the connection's prices froze, as exchange time (wire seconds): the time of the
    // last push received on it, or the server clock when none was; 0 in events made by hand.
    int64_t pricesFrozenAt = 0;
};

// Receives connection-state events on the GUI thread.
class ConnectionStateListener {
public:
    virtual ~ConnectionStateListener() = default;
    virtual void onConnectionState(const ConnectionStateEvent& event) = 0;
};

}  // namespace nuvela
