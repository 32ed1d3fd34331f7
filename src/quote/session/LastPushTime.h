#pragma once
// The exchange time of the last push received on one long quote connection: when its
// prices froze if the connection is lost. Times are wire seconds (exchange wall clock,
// seconds since 1900). A field push (opcode 111) carries only a time of day: it is dated
// against the latest time known (the exchange's time now before any push) by the rule
// every page dates its pushes by (PushStamp: the next day past midnight); whole quotes
// (101) and the pushed clock (119) carry the date; a dated time before 1970 is no time.
// The time never goes back. Written by the engine's worker thread, read by the
// reconnection's thread.
#include <cstdint>
#include <mutex>
#include <optional>

namespace nuvela {

class Vesk3Request;

class LastPushTime {
public:
    // Takes the time of a push; any other message is ignored.
    void note(const Vesk3Request& message);
    void noteTimeOfDay(int hour, int minute, int second);
    void noteWireTime(int64_t wireSeconds);

    std::optional<int64_t> wireSeconds() const;
    // The last push's time, or, with none received yet, the exchange's time now.
    int64_t pricesFrozenAt() const;
    void clear();

    // The server clock (ServerClock) as wire seconds.
    static int64_t serverClockWireSeconds();
    // The exchange's time now as best known: the server clock's last report, or, when the
    // server reported no usable time (before 1970), the machine's clock at the exchange.
    static int64_t exchangeNowWireSeconds();

private:
    mutable std::mutex mMutex;
    std::optional<int64_t> mLast;
};

}  // namespace nuvela
