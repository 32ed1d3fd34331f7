#pragma once
// What a script handler may do on the connection whose frame it answers. Every operation
// forwards to the server with this connection's id, so a handler can equally call the
// server itself (to push on another connection, say).
#include "InboundFrame.h"
#include "platform/Timing.h"

#include <cstddef>

namespace nuvela {

class FakeQuoteServer;

class Responder {
public:
    Responder(FakeQuoteServer& server, int connectionId)
        : server_(server), connectionId_(connectionId) {}

    int connectionId() const { return connectionId_; }
    FakeQuoteServer& server() { return server_; }

    // Writes one whole frame (cut short when dropAfterBytes is armed). False when the
    // connection is gone or the write failed.
    bool send(const Bytes& frame);
    // Writes bytes as they are, in chunks of chunkSize (0: one write) with a pause
    // between chunks.
    bool sendRaw(const Bytes& bytes, std::size_t chunkSize = 0, Millis delayBetweenChunks = Millis(0));
    void close();      // shutdown(SHUT_RDWR): the client reads the end of stream
    void halfClose();  // shutdown(SHUT_WR): the client reads the end, the server still reads
    void stall();      // stop reading and answering this connection until resume()
    // The next write on this connection sends only its first n bytes, then closes.
    void dropAfterBytes(std::size_t n);

private:
    FakeQuoteServer& server_;
    int connectionId_;
};

}  // namespace nuvela
