// libFuzzer target: the trade-return push stream as the push client reads it off its
// socket: fields separated by "|" or NUL, records ended by CR or LF, a cap on a record's
// size; every record is then worded as the trade-return request words it.
#include "FuzzSupport.h"
#include "platform/TcpStream.h"
#include "trade/ImplTradeClientWithReturn.h"
#include "trade/TTradeReturn.h"
#include "trade/TradeReturnStreamReader.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

NUVELA_FUZZ_QUIET_LOGS

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace nuvela;
    using Read = ImplTradeClientWithReturn::RecordRead;
    // The first byte picks the record cap, so that the cap is met both inside a field and
    // at a stop byte.
    const std::size_t cap = size > 0 ? 1 + data[0] : 64;
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return 0;
    // Inputs are at most a few KiB (-max_len): the socket holds them all.
    std::size_t written = 0;
    while (written < size) {
        const ssize_t n = ::write(ends[1], data + written, size - written);
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    ::close(ends[1]);
    TcpStream stream(ends[0]);
    TradeReturnStreamReader reader(stream);
    std::size_t records = 0;
    for (;;) {
        std::vector<std::string> fields;
        const Read read = ImplTradeClientWithReturn::readRecord(reader, cap, fields);
        if (read != Read::Record) break;
        fuzz::require(++records <= size, "more records than bytes");
        (void)ImplTradeClientWithReturn::acceptTradeReturn(fields);
        TTradeReturn request;
        request.receiveRecord(std::move(fields));
        (void)request.respArray();
    }
    return 0;
}
