#pragma once
// One short exchange on a thread and a connection of its own: the request writes its
// frame, the frame goes out, one reply frame comes back, the request parses it and one
// event is delivered on this thread. When the request made its own context the client's
// master context (a logon that succeeded), the thread and socket go on as the long
// connection.
#include <atomic>
#include <memory>
#include <mutex>

namespace nuvela {

class Vesk3Client;
class Vesk3Context;
class Vesk3FrameExchange;
class Vesk3PacketBufferRx;
class Vesk3PacketBufferTx;
class Vesk3SocketConnection;

class Vesk3ShortConnEngine_runnable : public std::enable_shared_from_this<Vesk3ShortConnEngine_runnable> {
public:
    explicit Vesk3ShortConnEngine_runnable(std::shared_ptr<Vesk3Context> context);

    // Starts the exchange on a thread owned by the client; false when the client is
    // shutting down (nothing started).
    bool start();
    // Cancels the exchange: before its frame is sent it stops without an event; later it
    // closes the connection, so the exchange ends as a transport failure with its event.
    void close();
    bool isStarted() const { return mIsStarted.load(); }

private:
    void run();
    bool isClosed();
    // Keeps the connection for close(); false (and closes it) when close() came first.
    bool attach(const std::shared_ptr<Vesk3SocketConnection>& connection);
    // Opens the connection and moves one frame each way; false on any transport failure.
    bool exchangeFrames(const Vesk3FrameExchange& exchange, Vesk3Client& client, Vesk3PacketBufferTx& tx,
                        const std::shared_ptr<Vesk3PacketBufferRx>& rx);
    void continueAsLongConnection();

    std::shared_ptr<Vesk3Context> _context;
    std::atomic<bool> mIsStarted{false};
    std::mutex mMutex;
    bool mIsClose = false;
    std::shared_ptr<Vesk3SocketConnection> mConnection;
};

}  // namespace nuvela
