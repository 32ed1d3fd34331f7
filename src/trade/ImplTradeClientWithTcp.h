#pragma once
// The TCP line transport: the Param text as one GB 18030 line (scrambled first for the
// broker types "zss2", "zss3" and "zss4"), sent on a new connection to the account's host
// and port; the reply is the line that comes back, read up to its CR or LF (or the end of
// the stream) and decoded as GB 18030 up to its first NUL. A statement reply starts with
// a 4-byte little-endian length, read as exactly 4 bytes before the line (so a prefix
// byte that happens to be a line feed ends nothing). An empty line, or one with nothing
// before its first NUL, is no answer: the exchange counts as cut.
//
// A line that cannot be written in GB 18030 (or, scrambled, holds a character above
// U+00FF) is refused with nothing sent. Connect timeout, exchange deadline and the text
// line cap bound the exchange; shutting the trade workers down cuts the connection.
#include "trade/ImplTradeClientBase.h"

#include <optional>
#include <string>

namespace nuvela {

class TcpStream;

class ImplTradeClientWithTcp : public ImplTradeClientBase {
public:
    // The reply line of the stream: after `skip` leading bytes (read exactly), the bytes
    // up to the first CR or LF or the end of the stream. None when the stream failed,
    // stalled, gave fewer than `skip` bytes, or the line grew past the cap (*overCap is then
    // set).
    static std::optional<std::string> readReplyLine(TcpStream& stream, std::size_t skip, std::size_t cap,
                                                    bool* overCap = nullptr);

protected:
    TradeExchangeOutcome _doRequestWithContext(const Vesk3Context& context, const RequestTrade& request,
                                               const TradeRequestText& text) override;

private:
    static std::optional<std::string> lineBytes(const Vesk3Context& context, const std::string& param);
};

}  // namespace nuvela
