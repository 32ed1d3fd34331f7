#pragma once
// Every timeout, interval and size cap of the network layers lives here, so that
// tests can scale them down (a 10 s keep-alive becomes 50 ms) without touching code.
#include <chrono>
#include <cstddef>

namespace nuvela {

using Millis = std::chrono::milliseconds;

struct SizeCaps {
    std::size_t quoteFrameBody = 16u << 20;     // body length of one quote frame
    std::size_t bootBlock = 1u << 20;           // one boot-server block
    std::size_t textLine = 4u << 20;            // one text line (trade TCP)
    std::size_t httpBody = 8u << 20;            // one HTTP reply body
    std::size_t tradeReturnRecord = 64u << 10;  // one trade-return push record
};

struct Timing {
    Millis connectTimeout{5000};       // TCP connect
    Millis exchangeDeadline{15000};    // one whole short exchange (boot, short, history, trade, HTTP)
    Millis keepAliveInterval{10000};   // idle time-sync on the long connection
    Millis idlePoll{150};              // send loop idle pause before the keep-alive check
    int livenessIntervals = 3;         // no frame for this many keep-alive intervals ends the connection
    Millis backoffInitial{500};        // reconnection backoff start
    Millis backoffMax{30000};          // reconnection backoff ceiling
    Millis startupTablesWait{10000};   // start-up waits this long for both code tables
    Millis stockLogonWait{20000};      // start-up waits this long for the stock logon
    // An order whose answer never came is looked for in the broker's order list: again after
    // orderCheckRetry while the broker does not answer the list; after a list without it,
    // again after orderRecheckFirst, doubling with each such list up to orderRecheckMax.
    Millis orderCheckRetry{1000};
    Millis orderRecheckFirst{2000};
    Millis orderRecheckMax{60000};
    SizeCaps caps;

    Millis livenessTimeout() const { return keepAliveInterval * livenessIntervals; }

    // The process-wide values. Reads return a copy, so a test that changes them
    // before starting its clients never races with running threads.
    static Timing current();
    static void set(const Timing& timing);
    static void reset();  // back to the defaults above
};

}  // namespace nuvela
