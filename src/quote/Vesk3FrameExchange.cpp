/*
 * Spends one time budget, fixed at construction, on connecting, writing a frame and reading its
 * reply. A caller opens the connection first and then passes it to transfer.
 */
#include "quote/Vesk3FrameExchange.h"

#include "quote/Vesk3Client.h"
#include "quote/Vesk3ConnectionPool.h"
#include "quote/Vesk3SocketConnection.h"
#include "quote/Vesk3SocketInput.h"
#include "quote/Vesk3SocketOutput.h"
#include "quote/wire/Vesk3PacketBuffer.h"

#include <algorithm>

namespace nuvela {

Vesk3FrameExchange::Vesk3FrameExchange()
    : mTiming(Timing::current()), mDeadline(TcpStream::Clock::now() + mTiming.exchangeDeadline) {}

std::shared_ptr<Vesk3SocketConnection> Vesk3FrameExchange::open(Vesk3Client& client) const {
    const auto host = client.getHost();
    if (!host) return nullptr;
    const auto left = std::chrono::duration_cast<Millis>(mDeadline - TcpStream::Clock::now());
    if (left <= Millis(0)) return nullptr;
    // The connect gets the smaller limit: with a connect timeout of 5000 and 1200 left, it may
    // take 1200.
    auto connection =
        client.getConnectionPool().openConnectionWithHost(*host, client.getPort(), std::min(mTiming.connectTimeout, left));
    // The deadline is a point in time, not a duration, so time spent connecting shortens what is
    // left for the transfer.
    if (connection) connection->setDeadline(mDeadline);
    return connection;
}

bool Vesk3FrameExchange::transfer(Vesk3SocketConnection& connection, Vesk3PacketBufferTx& tx,
                                  Vesk3PacketBufferRx& rx) const {
    const auto output = connection.getOutputStream();
    const auto input = connection.getInputStream();
    if (!output || !input) return false;
    tx.writeStream(*output);
    output->flush();
    // Checked after the flush, so a failed write returns here instead of waiting for a reply.
    if (!output->good()) return false;
    rx.reset();
    return rx.readStream(*input, mTiming.caps.quoteFrameBody) == RxStatus::Frame;
}

}  // namespace nuvela
