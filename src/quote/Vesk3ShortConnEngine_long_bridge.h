#pragma once
// The long connection of a logged-on client, on the socket of the logon that made it.
// The receive loop runs on the logon's thread: every frame the server sends is parsed by a
// new request object made for its opcode and delivered to the client's listener as a plain
// event. The send loop runs on a second thread: it writes the queued requests in order and,
// for clients with keep-alive, queues a time-sync request at the first idle moment and then
// whenever it is idle and the keep-alive interval has passed since the previous one.
//
// The connection lasts while the logon's context is the client's master context. It ends
// when the server closes it, a frame comes up short, a write fails, no whole frame arrives
// within the connection's frame timeout (Vesk3SocketConnection), the master context
// changes or the client shuts down. Then the master context is cleared (only if it is still
// this connection's), the socket is closed, both loops are joined, the end is logged and the
// client's long-connection-ended handler is called.
#include "platform/Timing.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace nuvela {

class Vesk3Client;
class Vesk3Context;
class Vesk3Engine;
class Vesk3PacketBufferRx;
class Vesk3PacketBufferTx;
class Vesk3Request;
class Vesk3SocketConnection;
class Vesk3SocketOutput;

class Vesk3ShortConnEngine_long_bridge {
public:
    // Opcode of the logon answer: arriving on the long connection, it makes this
    // connection's context the master again.
    static constexpr int32_t kLogonOpCode = 100;

    explicit Vesk3ShortConnEngine_long_bridge(std::shared_ptr<Vesk3Context> logonContext);
    ~Vesk3ShortConnEngine_long_bridge();
    Vesk3ShortConnEngine_long_bridge(const Vesk3ShortConnEngine_long_bridge&) = delete;
    Vesk3ShortConnEngine_long_bridge& operator=(const Vesk3ShortConnEngine_long_bridge&) = delete;

    // The "regCode" property of the logon that opened the connection (kept only).
    void setRegCode(std::optional<std::string> regCode);
    std::optional<std::string> regCode() const;

    // Runs the connection on the calling thread until it ends (see the class comment).
    void run();
    // "host:port" of the connection.
    std::string describe() const;

private:
    using Clock = std::chrono::steady_clock;

    bool isCurrent() const;
    void receiveLoop();
    void deliverFrame(const std::shared_ptr<Vesk3PacketBufferRx>& rx);
    void sendLoop();
    bool send(const std::shared_ptr<Vesk3Request>& request, const std::shared_ptr<Vesk3PacketBufferTx>& tx,
              Vesk3SocketOutput& output);
    void keepAliveIfDue();
    void end();

    const std::shared_ptr<Vesk3Context> mContext;
    const std::shared_ptr<Vesk3Client> mClient;
    const std::shared_ptr<Vesk3Engine> mEngine;
    const std::shared_ptr<Vesk3SocketConnection> mConnection;
    std::atomic<bool> mEnding{false};
    std::optional<Clock::time_point> mLastKeepAlive;  // send thread only
    mutable std::mutex mMutex;
    std::optional<std::string> mRegCode;
    std::thread mSender;
};

}  // namespace nuvela
