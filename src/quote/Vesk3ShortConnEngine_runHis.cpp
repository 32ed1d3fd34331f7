/*
 * Carries one request and its reply over a fresh connection, on a thread from the client's thread
 * set. start() launches run(), which lets exchangeFrames() set up the writer and reader on the
 * shared context; the request then parses through that same context. A transport failure becomes
 * an error code on the request, so either outcome reaches the event dispatch.
 */
#include "quote/Vesk3ShortConnEngine_runHis.h"

#include "quote/Vesk3Client.h"
#include "quote/Vesk3Context.h"
#include "quote/Vesk3Engine.h"
#include "quote/Vesk3FrameExchange.h"
#include "quote/Vesk3Request.h"
#include "quote/Vesk3ResponseEvent.h"
#include "quote/Vesk3SocketConnection.h"
#include "quote/Vesk3ThreadSet.h"
#include "quote/wire/Vesk3PacketBuffer.h"

namespace nuvela {

Vesk3ShortConnEngine_runHis::Vesk3ShortConnEngine_runHis(std::shared_ptr<Vesk3Context> context)
    : _context(std::move(context)) {}

bool Vesk3ShortConnEngine_runHis::start() {
    const auto client = _context->getClient();
    // The captured shared pointer keeps this object alive until run() returns, even if the caller
    // drops its own reference.
    return client && client->getThreads().start([self = shared_from_this()] { self->run(); });
}

void Vesk3ShortConnEngine_runHis::run() {
    mIsStarted = true;
    const auto request = _context->getRequest();
    // Without a host nothing is written or sent; the request then parses no data.
    const bool transported = !_context->getClient()->getHost() || exchangeFrames();
    if (transported)
        request->receiveContext(_context);
    else
        request->set_errorCode(Vesk3Request::kTransportFailure);
    if (const auto connection = _context->getConnection()) connection->close();
    _context->getEngine()->dispatchEvent(std::make_shared<Vesk3ResponseEvent>(_context));
}

bool Vesk3ShortConnEngine_runHis::exchangeFrames() {
    const Vesk3FrameExchange exchange;
    const auto connection = exchange.open(*_context->getClient());
    if (!connection) return false;
    // Stored before the transfer, so run() also finds and closes the connection when the transfer
    // fails.
    _context->set_connection(connection);
    const auto rx = Vesk3PacketBuffer::rxBuffer();
    const auto tx = Vesk3PacketBuffer::txBuffer();
    _context->set_writer(tx->getStreamWriter());
    _context->getRequest()->sendContext(_context);
    if (!exchange.transfer(*connection, *tx, *rx)) return false;
    _context->set_reader(rx->getStreamReader());
    return true;
}

}  // namespace nuvela
