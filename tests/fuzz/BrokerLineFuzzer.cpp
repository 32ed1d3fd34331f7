// libFuzzer target: a broker's answer over TCP as the line transport reads it (up to the
// first line end, within the line cap; a statement after its four-byte length prefix),
// decoded from GB 18030 and read into a reply table with its verdict.
#include "FuzzSupport.h"
#include "platform/Gb18030.h"
#include "platform/TcpStream.h"
#include "trade/ImplTradeClientWithTcp.h"
#include "trade/TradeEventDelivery.h"
#include "trade/TradeReplyTableReader.h"
#include "trade/TradeReplyVerdict.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

NUVELA_FUZZ_QUIET_LOGS

namespace {

constexpr std::size_t kLineCap = 2048;  // smaller than the inputs may be, so the cap is reached

// The input as the bytes a gateway sends before closing the connection.
std::optional<std::string> readLine(const uint8_t* data, std::size_t size, std::size_t skip) {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) std::abort();
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = ::write(ends[1], data + done, size - done);
        if (n <= 0) std::abort();
        done += static_cast<std::size_t>(n);
    }
    ::close(ends[1]);
    nuvela::TcpStream stream(ends[0]);  // owns the descriptor
    return nuvela::ImplTradeClientWithTcp::readReplyLine(stream, skip, kLineCap);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace nuvela;
    for (const std::size_t skip : {std::size_t(0), std::size_t(4)}) {
        const std::optional<std::string> line = readLine(data, size, skip);
        if (!line) continue;
        fuzz::require(line->size() <= kLineCap, "a line longer than the cap");
        fuzz::require(line->size() + skip <= size, "a line longer than what came");
        if (skip == 0) fuzz::require(line->find_first_of("\r\n") == std::string::npos, "a line end inside the line");
        const TradeExchangeOutcome outcome = TradeExchangeOutcome::reply(gb18030ToUtf8(line->substr(0, line->find('\0'))));
        (void)TradeReplyTableReader::read(outcome.text);
        (void)TradeReplyVerdict::saysSuccess(outcome.text);
        (void)TradeReplyVerdict::saysFailure(outcome.text);
    }
    return 0;
}
