/*
 * Turns the command line into one SimOptions value and gives up at the first flag or value it
 * cannot read. The small parsers at the top each check one form of value, to its last character
 * and for its range, and return an empty optional when it fails. parse() maps each flag to a
 * setter that uses them and writes into a local options object, which is handed out only when
 * every argument passed. A setter reports failure as a plain false, so the message names the flag
 * and not the reason. Whether a broker type exists is found out later, when the simulator starts.
 */
#include "sim/SimOptions.h"

#include "sim/MarketClock.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <utility>

namespace nuvela {

namespace {

// The bound is inclusive: --history-growth takes 0 to 10000, where 0 equals the default, and
// refuses 10001 instead of lowering it to the bound.
constexpr std::size_t kMostDealsGrown = 10'000;  // during one round trip

// Reads the whole text as one number, or gives none. from_chars stops quietly at the first
// character it cannot use, so "12x" yields 12 with the end pointer on the x; comparing that
// pointer with the text's end is what refuses it. Empty text, a leading blank, a leading plus and
// a value too large for the type fail through the error code, as does a minus sign for an unsigned
// type.
template <class Number>
std::optional<Number> number(const std::string& text) {
    Number value{};
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

// 0 is a valid result and differs from an option not given: a 0 in the options asks for a port
// chosen by the kernel, while an empty optional falls back to the default port.
std::optional<int> port(const std::string& text) {
    const auto value = number<int>(text);
    if (!value || *value < 0 || *value > 65535) return std::nullopt;
    return value;
}

std::optional<double> speedOf(const std::string& text) {
    const auto value = number<double>(text);
    // from_chars also reads "inf" and "nan", and a NaN would slip through both range comparisons
    // because each is false for it, so isfinite has to stand beside them. Both ends count as
    // valid: 0 freezes the clock and 100000 is the fastest pace.
    if (!value || !std::isfinite(*value) || *value < 0 || *value > 100000) return std::nullopt;
    return value;
}

// "yyyy-MM-dd HH:mm[:ss]=X"
std::optional<MarketClock::SpeedChange> speedChange(const std::string& text) {
    // The time itself holds no equals sign, so the split leaves the time on the left and the pace
    // on the right: a text ending in "10:15=0.5" gives a time ending in 10:15 and a pace of 0.5.
    const auto equals = text.rfind('=');
    if (equals == std::string::npos) return std::nullopt;
    const auto at = MarketClock::wireMsOfText(text.substr(0, equals));
    const auto pace = speedOf(text.substr(equals + 1));
    if (!at || !pace) return std::nullopt;
    return MarketClock::SpeedChange{*at, *pace};
}

bool isDate(const std::string& text) {
    // The length test comes first because it makes reading positions 4 and 7 valid, and it keeps
    // out a text that already carries a time of day. The midnight added then gives the clock's
    // parser a form it takes, and that parser judges the digits.
    return text.size() == 10 && text[4] == '-' && text[7] == '-' &&
           MarketClock::wireMsOfText(text + " 00:00").has_value();
}

// "TYPE=VALUE": the type and the value's text; none without a type.
std::optional<std::pair<std::string, std::string>> typeAndValue(const std::string& text) {
    // An empty value is let through here, as in "dd="; the number parsing in backlogOf() and
    // clockOf() then refuses it.
    const auto equals = text.find('=');
    if (equals == std::string::npos || equals == 0) return std::nullopt;
    return std::make_pair(text.substr(0, equals), text.substr(equals + 1));
}

// "TYPE=SECONDS[/FIRST[-LAST]]", a whole number of seconds up to an hour, orders counted from 1.
std::optional<SimOptions::OrderBacklog> backlogOf(const std::string& text) {
    const auto typed = typeAndValue(text);
    if (!typed) return std::nullopt;
    const std::string& value = typed->second;
    const auto slash = value.find('/');
    // Without a slash, substr gets npos as its length and takes the whole value, so "dd=30" and
    // "dd=30/2-5" both read 30 here. The seconds become milliseconds when they are stored as the
    // backlog's hold.
    const auto seconds = number<int>(value.substr(0, slash));
    if (!seconds || *seconds < 0 || *seconds > 3600) return std::nullopt;
    SimOptions::OrderBacklog backlog{typed->first, std::chrono::seconds(*seconds)};
    // The struct's own defaults, first = 1 and last = 1, then stand: only the first order is held.
    if (slash == std::string::npos) return backlog;
    const std::string orders = value.substr(slash + 1);
    const auto dash = orders.find('-');
    // A single number means a range of one order: "3" gives first = last = 3, and "2-5" gives 2
    // and 5. An open end such as "2-" or "-5" leaves one side empty, which number() refuses, and
    // so is a range that runs backwards or beyond order 1000.
    const auto first = number<int>(orders.substr(0, dash));
    const auto last = dash == std::string::npos ? first : number<int>(orders.substr(dash + 1));
    if (!first || !last || *first < 1 || *last < *first || *last > 1000) return std::nullopt;
    backlog.first = *first;
    backlog.last = *last;
    return backlog;
}

// "TYPE=SECONDS", a whole number of seconds (signed: "+4" or "-4"), an hour at most either way.
std::optional<std::pair<std::string, std::chrono::seconds>> clockOf(const std::string& text) {
    const auto typed = typeAndValue(text);
    if (!typed) return std::nullopt;
    const std::string& value = typed->second;
    // number() does not take a leading plus, so it is cut off first. That would let "+-4" through
    // as -4, which is why a negative result after a plus is refused below.
    const bool plus = value.rfind('+', 0) == 0;
    const auto seconds = number<int>(plus ? value.substr(1) : value);
    if (!seconds || (plus && *seconds < 0) || *seconds < -3600 || *seconds > 3600) return std::nullopt;
    return std::make_pair(typed->first, std::chrono::seconds(*seconds));
}

}  // namespace

// The flags are written out here by hand, apart from the setters in parse(), so a flag added or
// changed in one place must be changed in the other as well.
std::string SimOptions::usage() {
    return "usage: nuvela-sim [--boot-port N] [--futures-port N] [--stock-port N] [--news-port N] [--http-port N]\n"
           "                  [--speed X] [--speed-at \"yyyy-MM-dd HH:mm[:ss]=X\"]... [--seed N]\n"
           "                  [--start \"yyyy-MM-dd HH:mm[:ss]\"] [--hold-at \"yyyy-MM-dd HH:mm[:ss]\"]\n"
           "                  [--ports-file PATH]\n"
           "                  [--resources DIR] [--announce-update yyyy-MM-dd] [--trade-return-port N]\n"
           "                  [--broker-ports 0] [--order-backlog TYPE=SECONDS[/FIRST[-LAST]]]\n"
           "                  [--broker-clock TYPE=SECONDS]... [--history-growth K] [--history-cut N]\n"
           "                  [--history-fault NAME]\n"
           "                  [--history-counting as-asked|inclusive|first-N|end-exclusive[+...]]\n"
           "                  [--history-keep N]\n"
           "Serves a moving sample market on 127.0.0.1 (a port of 0 is chosen by the kernel) and prints\n"
           "READY boot=<port> futures=<port> stock=<port> news=<port> http=<port> trade-return=<port>\n"
           "brokers=<type>/<protocol>:<port>,... once it listens.\n"
           "Without --start the market starts at the wall clock; when every product is closed then, it\n"
           "replays the latest session instead and says so on stderr.\n"
           "The market clock runs --speed times as fast as real time (0 stands still); each --speed-at\n"
           "switches it to X at that market time exactly (X = 0 freezes the market there while the\n"
           "servers keep answering). Times are exchange time (UTC+8).\n"
           "--hold-at stops the market clock at that market time until the simulator gets SIGUSR1; it\n"
           "then runs on at the speed in force, each later --speed-at coming as much later as it stood.\n"
           "--order-backlog holds the first order of that broker type (or its orders FIRST to LAST,\n"
           "counted from 1) SECONDS before each is carried out.\n"
           "--broker-clock runs that broker type's clock SECONDS ahead of the market's (behind when\n"
           "negative).\n"
           "--history-growth K answers each request of a product's day's deals once the product has dealt\n"
           "K times more than its day held when the request came, with exactly those K more (a slow link to\n"
           "a busy market: the deals are pushed meanwhile, as every deal is); a product that does not deal\n"
           "K times within a few seconds (a market that stands still) is answered as it stands. Each such\n"
           "answer is logged on stderr with the items asked and those sent.\n"
           "--history-cut N cuts the N-th request of the day's deals each quote server gets (from 1) a few\n"
           "bytes into its answer, and logs it and every answer of the day's deals.\n"
           "--history-fault spoils every history answer as a server that re-sends records does: late-deal,\n"
           "repeated-deals, reference-third, two-bars, stray-bars, repeated-minutes or overlapping-minutes.\n"
           "--history-counting inclusive answers a negative begin with end + 1 of the newest items\n"
           "(as-asked, the default: end of them); first-N answers a range with its first N items only\n"
           "(and the newest items with the newest N at most); end-exclusive answers begin..end without\n"
           "its end item; ways join with +, as in first-100+end-exclusive.\n"
           "--history-keep keeps only the newest N one- and five-minute bars and N/2 day bars of a\n"
           "series, numbered from the oldest kept, so each bar that opens numbers them one lower.\n"
           "SIGINT or SIGTERM stops it; SIGUSR1 releases the --hold-at hold.\n";
}

std::optional<SimOptions> SimOptions::parse(const std::vector<std::string>& arguments, std::string& error) {
    SimOptions options;
    using Setter = std::function<bool(const std::string&)>;
    // Each setter keeps a reference to the field of the local options object, not a copy, so the
    // setters may be called only while parse() runs. A bad port empties the field, which does no
    // harm because parse() then returns nothing.
    const auto portSetter = [](std::optional<int>& into) {
        return Setter([&into](const std::string& text) { return (into = port(text)).has_value(); });
    };
    // A setter returns whether the value was good. When a flag is repeated, the last value
    // replaces the earlier one, except for --speed-at and --broker-clock, which collect their
    // values. --broker-ports returns the result of its own assignment, so a text other than "0"
    // counts as a bad value.
    const std::map<std::string, Setter> setters = {
        {"--boot-port", portSetter(options.bootPort)},
        {"--futures-port", portSetter(options.futuresPort)},
        {"--stock-port", portSetter(options.stockPort)},
        {"--news-port", portSetter(options.newsPort)},
        {"--http-port", portSetter(options.httpPort)},
        {"--trade-return-port", portSetter(options.tradeReturnPort)},
        {"--broker-ports", [&](const std::string& text) { return options.kernelBrokerPorts = text == "0"; }},
        {"--speed", [&](const std::string& text) {
             const auto pace = speedOf(text);
             if (pace) options.speed = *pace;
             return pace.has_value();
         }},
        {"--speed-at", [&](const std::string& text) {
             const auto change = speedChange(text);
             if (!change) return false;
             for (const auto& earlier : options.speedSchedule) {
                 // The moments are compared in milliseconds, not as texts, so two spellings of the
                 // same time clash too.
                 if (earlier.atMs == change->atMs) return false;  // two speeds for one moment
             }
             options.speedSchedule.push_back(*change);
             return true;
         }},
        {"--seed", [&](const std::string& text) {
             const auto seed = number<uint64_t>(text);
             if (seed) options.seed = *seed;
             return seed.has_value();
         }},
        {"--start", [&](const std::string& text) { return (options.startMs = MarketClock::wireMsOfText(text)).has_value(); }},
        {"--hold-at", [&](const std::string& text) { return (options.holdAtMs = MarketClock::wireMsOfText(text)).has_value(); }},
        {"--ports-file", [&](const std::string& text) { options.portsFile = text; return !text.empty(); }},
        {"--resources", [&](const std::string& text) { options.resources = text; return !text.empty(); }},
        {"--order-backlog", [&](const std::string& text) { return (options.orderBacklog = backlogOf(text)).has_value(); }},
        {"--broker-clock", [&](const std::string& text) {
             const auto clock = clockOf(text);
             // emplace leaves an existing entry alone and reports false, so a second clock for the
             // same broker type is refused even when it names the same seconds.
             return clock && options.brokerClockAhead.emplace(clock->first, clock->second).second;
         }},
        {"--announce-update", [&](const std::string& text) {
             if (!isDate(text)) return false;
             options.announcedVersion = text;
             return true;
         }},
        {"--history-fault", [&](const std::string& text) {
             return (options.historyFault = HistoryFaults::named(text)).has_value();
         }},
        {"--history-growth", [&](const std::string& text) {
             const auto deals = number<std::size_t>(text);
             if (deals && *deals <= kMostDealsGrown) options.historyGrowth = *deals;
             return deals && *deals <= kMostDealsGrown;
         }},
        {"--history-cut", [&](const std::string& text) {
             // Requests are counted from 1, so 0 could match none of them and is refused.
             const auto request = number<std::size_t>(text);
             if (request && *request > 0) options.historyCut = *request;
             return request && *request > 0;
         }},
        {"--history-counting", [&](const std::string& text) {
             const auto counting = historyCountingNamed(text);
             if (counting) options.historyCounting = *counting;
             return counting.has_value();
         }},
        {"--history-keep", [&](const std::string& text) {
             return (options.historyKeeping = HistoryKeeping::named(text)).has_value();
         }},
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& flag = arguments[i];
        // Help takes no value and does not end the loop: the arguments after it are still checked,
        // and a bad one still makes parse() fail.
        if (flag == "--help" || flag == "-h") {
            options.help = true;
            continue;
        }
        const auto setter = setters.find(flag);
        if (setter == setters.end()) {
            error = "unknown option " + flag;
            return std::nullopt;
        }
        // The first test guards the second, which would otherwise read past the end when a flag
        // stands last. The next argument is taken as the value whatever it looks like:
        // "--ports-file --help" names a file "--help" and does not ask for help.
        if (i + 1 >= arguments.size() || !setter->second(arguments[i + 1])) {
            error = "bad or missing value for " + flag;
            return std::nullopt;
        }
        // Steps over the value just used, so that the loop's own step lands on the next flag.
        ++i;
    }
    return options;
}

}  // namespace nuvela
