/*
 * Connects outside the lock, then records a weak reference under it, provided the pool is still
 * running. The caller owns the connection; the list only lets shutdown find and close those still
 * in use. mShutDown is never reset, so a pool that was shut down stays so.
 */
#include "quote/Vesk3ConnectionPool.h"

#include "quote/Vesk3SocketConnection.h"

#include <algorithm>

namespace nuvela {

std::shared_ptr<Vesk3SocketConnection> Vesk3ConnectionPool::openConnectionWithHost(const std::string& host,
                                                                                   int32_t port) {
    return openConnectionWithHost(host, port, Timing::current().connectTimeout);
}

std::shared_ptr<Vesk3SocketConnection> Vesk3ConnectionPool::openConnectionWithHost(const std::string& host,
                                                                                   int32_t port,
                                                                                   Millis connectTimeout) {
    // Saves a pointless connect; the check that decides is the one under the lock below.
    if (isShutDown()) return nullptr;
    auto connection = std::make_shared<Vesk3SocketConnection>(host, port);
    // The connect runs without the lock: it may take up to the timeout.
    if (!connection->open(connectTimeout)) return nullptr;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (!mShutDown) {
            // Dropping expired entries at each successful open keeps the list from growing with
            // every connection made.
            pruneLocked();
            mLive.push_back(connection);
            return connection;
        }
    }
    // The pool was shut down while this connect ran: the socket must not escape it.
    connection->close();
    return nullptr;
}

void Vesk3ConnectionPool::shutdown() {
    // Owning references are collected under the lock and closed after it, so close() does not hold
    // up other pool calls.
    std::vector<std::shared_ptr<Vesk3SocketConnection>> live;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mShutDown = true;
        for (const auto& weak : mLive)
            if (auto connection = weak.lock()) live.push_back(std::move(connection));
        mLive.clear();
    }
    for (const auto& connection : live) connection->close();
}

bool Vesk3ConnectionPool::isShutDown() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mShutDown;
}

std::size_t Vesk3ConnectionPool::liveConnectionCount() const {
    std::lock_guard<std::mutex> lock(mMutex);
    // Expired entries may still be listed, so the size alone can be too high: three entries with
    // one expired give 2.
    return static_cast<std::size_t>(std::count_if(mLive.begin(), mLive.end(),
                                                  [](const auto& weak) { return !weak.expired(); }));
}

void Vesk3ConnectionPool::pruneLocked() {
    mLive.erase(std::remove_if(mLive.begin(), mLive.end(), [](const auto& weak) { return weak.expired(); }),
                mLive.end());
}

}  // namespace nuvela
