#pragma once
// One bounded request-and-reply exchange over a connection of its own, shared by the
// short and the history exchanges: the connect is bounded by the connect timeout, the
// whole exchange by the exchange deadline (counted from construction), the reply's body
// by the frame cap. Any failure (refused, unresolved, reset, timeout, cut frame, over the
// cap, a write that did not go out) reports false, and the caller then marks its request
// as a transport failure without parsing anything.
#include "platform/TcpStream.h"
#include "platform/Timing.h"

#include <memory>

namespace nuvela {

class Vesk3Client;
class Vesk3PacketBufferRx;
class Vesk3PacketBufferTx;
class Vesk3SocketConnection;

class Vesk3FrameExchange {
public:
    Vesk3FrameExchange();  // reads the timing now; the deadline starts here

    // Connects to the client's host and port through its pool; null on failure.
    std::shared_ptr<Vesk3SocketConnection> open(Vesk3Client& client) const;
    // Writes the collected frame and reads one whole frame into `rx` (reset first).
    bool transfer(Vesk3SocketConnection& connection, Vesk3PacketBufferTx& tx, Vesk3PacketBufferRx& rx) const;

private:
    Timing mTiming;
    TcpStream::Clock::time_point mDeadline;
};

}  // namespace nuvela
