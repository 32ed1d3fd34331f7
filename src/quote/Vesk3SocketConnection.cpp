#include "quote/Vesk3SocketConnection.h"

#include "platform/Log.h"
#include "quote/Vesk3SocketInput.h"
#include "quote/Vesk3SocketOutput.h"

namespace nuvela {

Vesk3SocketConnection::Vesk3SocketConnection(std::string host, int32_t port)
    : mHost(std::move(host)), mPort(port) {}

Vesk3SocketConnection::~Vesk3SocketConnection() { close(); }

bool Vesk3SocketConnection::open(Millis connectTimeout) {
    std::unique_ptr<TcpStream> stream = TcpStream::connect(mHost, mPort, connectTimeout, &mOpenError);
    if (!stream) return false;
    mStream = std::move(stream);
    mIS = std::make_shared<Vesk3SocketInput>(mStream);
    mOS = std::make_shared<Vesk3SocketOutput>(mStream);
    nlog("%s:%d", mHost.c_str(), mPort);
    return true;
}

bool Vesk3SocketConnection::isClosed() const {
    return !mIS || !mOS || mIS->isClosed() || mOS->isClosed();
}

void Vesk3SocketConnection::close() {
    if (mIS) mIS->close();
    if (mOS) mOS->close();
    // Releases the descriptor now (or, while a read is still inside it, as soon as that
    // read returns) rather than when the last holder of this connection lets it go.
    if (mStream) mStream->close();
}

void Vesk3SocketConnection::setDeadline(std::optional<TcpStream::Clock::time_point> deadline) {
    if (mStream) mStream->setDeadline(deadline);
}

void Vesk3SocketConnection::setIdleTimeout(std::optional<Millis> timeout) {
    if (mStream) mStream->setIdleTimeout(timeout);
}

void Vesk3SocketConnection::setFrameTimeout(std::optional<Millis> timeout) {
    std::lock_guard<std::mutex> lock(mFrameMutex);
    mFrameTimeout = timeout;
    restartFrameClockLocked();
}

void Vesk3SocketConnection::frameArrived() {
    std::lock_guard<std::mutex> lock(mFrameMutex);
    restartFrameClockLocked();
}

// The bound is the stream's deadline, which a read checks between any two bytes.
void Vesk3SocketConnection::restartFrameClockLocked() {
    if (!mStream) return;
    mStream->setDeadline(mFrameTimeout ? std::optional(TcpStream::Clock::now() + *mFrameTimeout) : std::nullopt);
}

}  // namespace nuvela
