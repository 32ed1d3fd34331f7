/*
 * Performs one request and reply on a client thread, and can be cancelled from another thread
 * through close(). run() has the request write its frame first, then exchangeFrames() opens the
 * connection, registers it with attach() and moves the frames; the parsed result or an error code
 * goes out as an event. Afterwards the connection is either closed or handed to the
 * long-connection bridge. mMutex guards the close flag and the connection pointer that close() and
 * attach() share.
 */
#include "quote/Vesk3ShortConnEngine_runnable.h"

#include "quote/Vesk3Client.h"
#include "quote/Vesk3Context.h"
#include "quote/Vesk3Engine.h"
#include "quote/Vesk3EngineBase.h"
#include "quote/Vesk3FrameExchange.h"
#include "quote/Vesk3Keys.h"
#include "quote/Vesk3Request.h"
#include "quote/Vesk3ResponseEvent.h"
#include "quote/Vesk3ShortConnEngine_long_bridge.h"
#include "quote/Vesk3SocketConnection.h"
#include "quote/Vesk3ThreadSet.h"
#include "quote/wire/Vesk3PacketBuffer.h"

namespace nuvela {

Vesk3ShortConnEngine_runnable::Vesk3ShortConnEngine_runnable(std::shared_ptr<Vesk3Context> context)
    : _context(std::move(context)) {}

bool Vesk3ShortConnEngine_runnable::start() {
    const auto client = _context->getClient();
    return client && client->getThreads().start([self = shared_from_this()] { self->run(); });
}

void Vesk3ShortConnEngine_runnable::close() {
    std::shared_ptr<Vesk3SocketConnection> connection;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mIsClose = true;
        // Copied under the lock but closed after it is released, so the socket work does not hold
        // up isClosed() or attach().
        connection = mConnection;
    }
    if (connection) connection->close();
}

bool Vesk3ShortConnEngine_runnable::isClosed() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mIsClose;
}

// Flag and pointer change under one mutex, so no order of calls leaks an open connection: if
// close() came first, the flag is seen here; if it comes later, it finds the stored pointer.
bool Vesk3ShortConnEngine_runnable::attach(const std::shared_ptr<Vesk3SocketConnection>& connection) {
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (!mIsClose) {
            mConnection = connection;
            return true;
        }
    }
    connection->close();
    return false;
}

void Vesk3ShortConnEngine_runnable::run() {
    mIsStarted = true;
    const auto context = _context;
    const auto request = context->getRequest();
    const auto client = context->getClient();
    const Vesk3FrameExchange exchange;
    const auto rx = Vesk3PacketBuffer::rxBuffer();
    const auto tx = Vesk3PacketBuffer::txBuffer();

    context->set_writer(tx->getStreamWriter());
    request->sendContext(context);
    if (isClosed()) return;  // cancelled before anything went out: no event

    const bool transported = !client->getHost() || exchangeFrames(exchange, *client, *tx, rx);
    // Without a host nothing is sent; the request then parses no data.
    if (transported)
        request->receiveContext(context);
    else
        request->set_errorCode(Vesk3Request::kTransportFailure);
    context->getEngine()->dispatchEvent(std::make_shared<Vesk3ResponseEvent>(context));

    const auto connection = context->getConnection();
    // Checked only after receiveContext(), since parsing the reply is what can make this the
    // master context. A failed transport never continues, even on a master context.
    if (transported && connection && client->isMasterContext(context.get()))
        continueAsLongConnection();
    else if (connection)
        connection->close();
}

bool Vesk3ShortConnEngine_runnable::exchangeFrames(const Vesk3FrameExchange& exchange, Vesk3Client& client,
                                                   Vesk3PacketBufferTx& tx,
                                                   const std::shared_ptr<Vesk3PacketBufferRx>& rx) {
    const auto connection = exchange.open(client);
    if (!connection) return false;
    // Set before attach() and transfer(), so run() can still reach the connection for closing when
    // either fails.
    _context->set_connection(connection);
    if (!attach(connection) || !exchange.transfer(*connection, tx, *rx)) return false;
    _context->set_reader(rx->getStreamReader());
    return true;
}

void Vesk3ShortConnEngine_runnable::continueAsLongConnection() {
    const auto bridge = std::make_shared<Vesk3ShortConnEngine_long_bridge>(_context);
    bridge->setRegCode(_context->getRequest()->getPropertyByName(Vesk3Keys::regCode()));
    // Called directly, not through the thread set, so this worker stays occupied until the bridge
    // returns.
    bridge->run();
}

}  // namespace nuvela
