#pragma once
// The command line of nuvela-sim.
//
//   --boot-port N --futures-port N --stock-port N --news-port N --http-port N
//        where the servers listen on 127.0.0.1 (0: a port the kernel chooses); the
//        defaults are those of the bundle's config.xml (7001, 7002, 7003, 7004, 8080)
//   --trade-return-port N
//                   where the trade-return push server listens (default 2002; 0: kernel)
//   --broker-ports 0
//                   every broker gateway on a port the kernel chooses (default: the ports
//                   of the bundle's trade sites); the READY line names them
//   --speed X       the market clock runs X times as fast as real time (0 stands still)
//   --speed-at "yyyy-MM-dd HH:mm[:ss]=X"
//                   from that market time on the clock runs at X times real time (0
//                   freezes the market there, the servers still answering); repeatable,
//                   one speed per market time; the clock never runs past such a time
//   --seed N        the seed of the whole market (same seed, same start: same market)
//   --start TIME    the market time to start from, "yyyy-MM-dd HH:mm[:ss]" at the
//                   exchange (UTC+8); default: now, or, when every product is closed
//                   now, a few minutes into the latest stretch in which the most products
//                   traded (said in one line on stderr)
//   --ports-file P  also write the READY line to the file P (atomically)
//   --resources DIR the bundle folder to read (default: the usual search)
//   --announce-update DATE
//                   the update check answers DATE ("yyyy-MM-dd") and offers an installer
//   --order-backlog TYPE=SECONDS[/FIRST[-LAST]]
//                   the first order the broker desk of TYPE takes (over HTTP or TCP), or its
//                   orders FIRST to LAST (counted from 1), each wait SECONDS before the desk
//                   takes it, answers it and pushes it: a broker with a backlog, for an
//                   order carried out after the terminal's deadline
//   --broker-clock TYPE=SECONDS
//                   the broker desk of TYPE stamps its orders and deals by a clock SECONDS
//                   ahead of the market's (behind it when negative, an hour at most either
//                   way): a broker whose clock is set wrong; repeatable, one per type
//   --history-growth K
//                   a slow link to a busy market: each answer of a product's day's deals
//                   leaves once the product has dealt K times more than its day held when
//                   the request came, and holds exactly those K more (their pushes went out
//                   meanwhile, as every deal's do); a product that does not deal K times
//                   within a few seconds (a market that stands still) is answered as it stands
//                   (HistoryDesk.h); each such answer is logged on stderr
//   --history-cut N the N-th request of the day's deals each quote server gets (counted from
//                   1) is cut a few bytes into its answer, and said so on stderr, as every
//                   answer of the day's deals is
//   --history-fault NAME
//                   history answers as a server that re-sends records gives them:
//                   late-deal, repeated-deals, reference-third, two-bars, stray-bars,
//                   repeated-minutes or overlapping-minutes
//                   (tests/support/protocol/HistoryFaults.h says what each does)
//   --history-counting WAY[+WAY]
//                   how the server counts what a request asks: as-asked (the default);
//                   inclusive, a negative begin answered with end + 1 of the newest items;
//                   first-N, a range answered with its first N items only (the newest
//                   items with the newest N at most); end-exclusive, a range begin..end
//                   answered without its end item. "first-100+end-exclusive" does both
//                   (tests/support/protocol/HistoryRange.h)
//   --history-keep N
//                   the server keeps only the newest N one- and five-minute bars and N/2
//                   day bars of a series, numbered from the oldest it keeps: each bar that
//                   opens numbers the bars one lower (tests/support/protocol/HistoryKeeping.h)
//   --help
#include "sim/MarketClock.h"
#include "support/protocol/HistoryFaults.h"
#include "support/protocol/HistoryKeeping.h"
#include "support/protocol/HistoryRange.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace nuvela {

struct SimOptions {
    std::optional<int> bootPort;  // none: the bundle's
    std::optional<int> futuresPort;
    std::optional<int> stockPort;
    std::optional<int> newsPort;
    std::optional<int> httpPort;
    std::optional<int> tradeReturnPort;  // none: 2002
    bool kernelBrokerPorts = false;
    double speed = 1.0;
    std::vector<MarketClock::SpeedChange> speedSchedule;  // in the order given
    uint64_t seed = 1;
    std::optional<int64_t> startMs;  // wire milliseconds
    std::optional<int64_t> holdAtMs;  // the market stands there until SIGUSR1
    std::string portsFile;
    std::string resources;
    std::optional<std::string> announcedVersion;
    struct OrderBacklog {
        std::string brokerType;
        std::chrono::milliseconds hold{0};
        int first = 1;  // the orders held, counted from 1
        int last = 1;
    };
    std::optional<OrderBacklog> orderBacklog;
    std::map<std::string, std::chrono::seconds> brokerClockAhead;  // by broker type
    std::optional<HistoryFault> historyFault;
    HistoryCounting historyCounting = HistoryCounting::AsAsked;
    std::optional<HistoryKeeping> historyKeeping;  // none: every bar kept
    std::size_t historyGrowth = 0;            // deals made during each day's-deals request
    std::optional<std::size_t> historyCut;    // the day's-deals request cut, from 1
    bool help = false;

    // None, with a message, for an unknown flag or a bad value.
    static std::optional<SimOptions> parse(const std::vector<std::string>& arguments, std::string& error);
    static std::string usage();
};

}  // namespace nuvela
