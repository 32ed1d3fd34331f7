#pragma once
// Where the market clock starts when no start was asked for. At the wall clock, unless
// every product is closed then (a weekend, the night, a break): a market that never moves
// shows nothing, so the most recent stretch in which the most products traded is played
// again instead, from a few minutes after it began (its first deals are on screen at once).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nuvela {

class TradingSessions;

class ClosedMarketReplay {
public:
    static constexpr int kMinutesIn = 5;           // the replay starts this far into the stretch
    static constexpr int kLookBackMinutes = 10080;  // a week: long enough to reach a trading day

    struct Choice {
        int64_t stretchStartMs = 0;  // wire milliseconds, on a minute
        int64_t startMs = 0;         // where the market clock starts
    };

    // None when some product trades at `nowMs`, or none traded in the week before. Each
    // entry is one product's sessions (products that share a layout count once each).
    static std::optional<Choice> choose(const std::vector<const TradingSessions*>& products, int64_t nowMs);
    // The one line that tells the console, e.g. "market closed at 2026-12-13 07:13: replaying
    // the session of 2026-12-11 from 13:35 (exchange time)".
    static std::string describe(const Choice& choice, int64_t nowMs);
};

}  // namespace nuvela
