#pragma once
// One TCP connection to a quote (or trade) server with its two stream wrappers. close()
// is safe from any thread: it shuts the socket down, which wakes a blocked read.
#include "platform/TcpStream.h"
#include "platform/Timing.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace nuvela {

class Vesk3SocketInput;
class Vesk3SocketOutput;

class Vesk3SocketConnection {
public:
    Vesk3SocketConnection(std::string host, int32_t port);
    ~Vesk3SocketConnection();
    Vesk3SocketConnection(const Vesk3SocketConnection&) = delete;
    Vesk3SocketConnection& operator=(const Vesk3SocketConnection&) = delete;

    // Resolves and connects within the timeout; logs "host:port" once connected.
    // False when it could not connect (openError() tells why).
    bool open(Millis connectTimeout);

    const std::string& getHost() const { return mHost; }
    int32_t getPort() const { return mPort; }
    bool isClosed() const;  // never opened, or closed
    std::shared_ptr<Vesk3SocketInput> getInputStream() const { return mIS; }
    std::shared_ptr<Vesk3SocketOutput> getOutputStream() const { return mOS; }
    void close();
    StreamError openError() const { return mOpenError; }
    // Why the last read or write failed (None while none has).
    StreamError lastError() const { return mStream ? mStream->lastError() : StreamError::None; }

    // No read (or write) waits past this moment; nullopt lifts the bound.
    void setDeadline(std::optional<TcpStream::Clock::time_point> deadline);
    // A read that sees no byte for this long fails; nullopt waits forever.
    void setIdleTimeout(std::optional<Millis> timeout);

    // The liveness bound of a long connection: when no whole frame has arrived for this
    // long, reads and writes fail (Timeout) however many single bytes trickle in, so a
    // server that creeps is taken for dead. The reader tells of each whole frame with
    // frameArrived(); the time runs from the later of that and this call. nullopt lifts it.
    void setFrameTimeout(std::optional<Millis> timeout);
    void frameArrived();

private:
    void restartFrameClockLocked();

    const std::string mHost;
    const int32_t mPort;
    std::shared_ptr<TcpStream> mStream;  // set by open() before the connection is shared
    std::shared_ptr<Vesk3SocketInput> mIS;
    std::shared_ptr<Vesk3SocketOutput> mOS;
    StreamError mOpenError = StreamError::None;
    std::mutex mFrameMutex;  // guards the field below and orders the deadlines it sets
    std::optional<Millis> mFrameTimeout;
};

}  // namespace nuvela
