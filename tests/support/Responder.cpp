/*
 * Holds just a server reference and a connection id, so it must not be used once that server is
 * destroyed; send() and sendRaw() hand back the server's result unchanged.
 */
#include "Responder.h"

#include "FakeQuoteServer.h"

namespace nuvela {

bool Responder::send(const Bytes& frame) { return server_.pushFrame(connectionId_, frame); }

bool Responder::sendRaw(const Bytes& bytes, std::size_t chunkSize, Millis delayBetweenChunks) {
    return server_.sendRaw(connectionId_, bytes, chunkSize, delayBetweenChunks);
}

void Responder::close() { server_.closeConnection(connectionId_); }
void Responder::halfClose() { server_.halfClose(connectionId_); }
void Responder::stall() { server_.stall(connectionId_); }
void Responder::dropAfterBytes(std::size_t n) { server_.dropAfterBytes(connectionId_, n); }

}  // namespace nuvela
