/*
 * Carries one trade request as a line over its own TCP connection and turns the line that comes
 * back into a UTF-8 reply. The text is encoded before connecting, so a refused text or a missing
 * host costs no connection and ends as NotSent. A failed connect is Unreachable; from the first
 * write on, failures are TimedOut, Cut or TooLarge, because the gateway may have acted on the
 * line. Callers can thus tell a request that was not sent from one whose result is unknown.
 */
#include "trade/ImplTradeClientWithTcp.h"

#include "platform/Gb18030.h"
#include "platform/Log.h"
#include "platform/TcpStream.h"
#include "platform/Timing.h"
#include "quote/Vesk3Account.h"
#include "quote/Vesk3Client.h"
#include "quote/Vesk3Context.h"
#include "trade/ImplTradeClientForZssCodec.h"
#include "trade/TFindBill.h"
#include "trade/TradeExchangeWorkers.h"

#include <memory>

namespace nuvela {

namespace {

constexpr std::size_t kStatementPrefix = 4;

bool isLineEnd(char byte) { return byte == '\r' || byte == '\n'; }

// The line went out (in part or whole) and no whole answer came.
TradeTransportFailure failureAfterSending(StreamError error) {
    return error == StreamError::Timeout ? TradeTransportFailure::TimedOut : TradeTransportFailure::Cut;
}

// Without a NUL, find gives npos and substr returns the whole text.
std::string upToFirstNul(const std::string& bytes) { return bytes.substr(0, bytes.find('\0')); }

}  // namespace

std::optional<std::string> ImplTradeClientWithTcp::lineBytes(const Vesk3Context& context, const std::string& param) {
    std::optional<std::string> line = param;
    // Scrambling works on the text and comes before the GB 18030 step; the line feed is added
    // last, so it goes out as a plain line end.
    if (ImplTradeClientForZssCodec::scramblesLines(context.tradeClientType()))
        line = ImplTradeClientForZssCodec::enCodeString(param);
    if (!line) return std::nullopt;
    std::optional<std::string> bytes = utf8ToGb18030(*line);
    if (bytes) *bytes += '\n';
    return bytes;
}

std::optional<std::string> ImplTradeClientWithTcp::readReplyLine(TcpStream& stream, std::size_t skip, std::size_t cap,
                                                                 bool* overCap) {
    if (overCap) *overCap = false;
    std::string received;
    std::size_t scanned = skip;  // the line end is looked for past the prefix only: its bytes are a length
    char buffer[4096];
    for (;;) {
        // The scan resumes where the last read left off. A line of exactly cap bytes still passes:
        // with skip 0 and cap 3, "abc\n" finds its end at offset 3, while "abcd" stops the scan
        // and is over the cap. With skip 4, the bytes 0A 00 00 00 before "abc\n" are passed over
        // and "abc" is returned.
        for (; scanned < received.size() && scanned - skip <= cap; ++scanned)
            if (isLineEnd(received[scanned])) return received.substr(skip, scanned - skip);
        if (received.size() > skip + cap) {
            if (overCap) *overCap = true;
            return std::nullopt;
        }
        const ssize_t n = stream.readSome(buffer, sizeof buffer);
        if (n == 0) break;  // end of stream: the line is what came
        if (n < 0) return std::nullopt;
        received.append(buffer, std::size_t(n));
    }
    // A stream that ended inside the prefix has no line, and substr would throw for a start past
    // the end. Exactly skip bytes give an empty line.
    if (received.size() < skip) return std::nullopt;
    return received.substr(skip);
}

TradeExchangeOutcome ImplTradeClientWithTcp::_doRequestWithContext(const Vesk3Context& context,
                                                                   const RequestTrade& request,
                                                                   const TradeRequestText& text) {
    const std::optional<std::string> bytes = lineBytes(context, text.param());
    if (!bytes) {
        nlog("trade request not sent: a field cannot be written on this line");
        return TradeExchangeOutcome::failure(TradeTransportFailure::NotSent);
    }
    const auto client = context.getClient();
    const auto account = client ? client->getAccount() : nullptr;
    if (!account || account->getHost().empty()) {
        nlog("trade request not sent: no host");
        return TradeExchangeOutcome::failure(TradeTransportFailure::NotSent);
    }
    const Timing timing = Timing::current();
    StreamError error = StreamError::None;
    std::shared_ptr<TcpStream> stream =
        TcpStream::connect(account->getHost(), account->getPort(), timing.connectTimeout, &error);
    if (!stream) {
        nlog("trade exchange failed: %s", toString(error));
        return TradeExchangeOutcome::failure(TradeTransportFailure::Unreachable);  // never reached
    }
    // Placed once a stream exists; the callback holds its own reference, so the stream outlives
    // any call to it.
    const TradeExchangeAbortScope abortScope([stream] { stream->shutdown(); });
    // One point in time for the write and all reads together, so a reply trickling in cannot
    // extend the exchange. Connecting has its own timeout and is not counted.
    stream->setDeadline(TcpStream::Clock::now() + timing.exchangeDeadline);
    if (!stream->writeAll(bytes->data(), bytes->size())) {
        // Part of the line may be at the gateway already.
        nlog("trade exchange failed: %s", toString(stream->lastError()));
        return TradeExchangeOutcome::failure(failureAfterSending(stream->lastError()));
    }
    // Only a statement reply has the length prefix; skipping 4 bytes of another reply would lose
    // the start of its text.
    const bool statement = dynamic_cast<const TFindBill*>(&request) != nullptr;
    bool overCap = false;
    const std::optional<std::string> line =
        readReplyLine(*stream, statement ? kStatementPrefix : 0, timing.caps.textLine, &overCap);
    // Taken before close(), so that the reason reported is the one the read left.
    const StreamError readError = stream->lastError();
    stream->close();
    if (!line) {
        nlog("trade exchange failed: %s", overCap ? "reply line over the cap" : toString(readError));
        return TradeExchangeOutcome::failure(overCap ? TradeTransportFailure::TooLarge : failureAfterSending(readError));
    }
    // An empty line (or one that ends at once in a NUL) is no answer: reply() takes it as cut.
    return TradeExchangeOutcome::reply(gb18030ToUtf8(upToFirstNul(*line)));
}

}  // namespace nuvela
