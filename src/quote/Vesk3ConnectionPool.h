#pragma once
// Opens socket connections (a new one on every call; nothing is pooled) and keeps track
// of the ones still alive, so that a client shutting down can close every socket its
// exchanges hold, including one a worker is blocked on.
#include "platform/Timing.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace nuvela {

class Vesk3SocketConnection;

class Vesk3ConnectionPool {
public:
    // A new, opened connection; null when it could not connect or the pool is shut down.
    std::shared_ptr<Vesk3SocketConnection> openConnectionWithHost(const std::string& host, int32_t port);
    std::shared_ptr<Vesk3SocketConnection> openConnectionWithHost(const std::string& host, int32_t port,
                                                                  Millis connectTimeout);
    // Closes every live connection and refuses new ones from now on. Idempotent.
    void shutdown();
    bool isShutDown() const;
    std::size_t liveConnectionCount() const;

private:
    void pruneLocked();
    mutable std::mutex mMutex;
    bool mShutDown = false;
    std::vector<std::weak_ptr<Vesk3SocketConnection>> mLive;
};

}  // namespace nuvela
