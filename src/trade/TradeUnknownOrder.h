#pragma once
// An order whose outcome the broker never told: its exchange timed out, was cut or brought
// nothing readable after the order went out. It may stand at the broker already, or only
// later (a broker with a backlog carries an order out after its answer was due), so it
// stays unknown until an order-list row shows it; a list without it proves nothing. It
// belongs to the account it was sent to (TradeUnknownOrderHolder): meanwhile the order list
// is looked at, at growing intervals, and a new order first asks one more confirmation that
// names this one.
//
// How a row is known to be this order: it names the same product (ignoring case), side,
// volume, open or close (a close and a close-today both read as a close, as some brokers
// list them) and price (as decimals: "76600" is "76600.00"); its order number, however it
// is written ("0000001001" is "1001", TradeOrderNumber), was not known to the terminal when
// this order was sent (TradeKnownOrderNumbers: an order's answer, a list row or a push
// named it before, or another unknown order took it since), so an older order of the same
// terms that the terminal knew is never taken for it; and its order time is not earlier
// than the send by more than kClockTolerance. The time counts only as far as the broker's
// clock can be trusted: a broker clock up to that much ahead of or behind the quote
// server's (whose clock the send is timed by) neither lets an older order pass nor keeps
// this one out; the numbers tell the rest. Where a row carries no time that can be read, it
// must also not have been known when the first list without this order came: an order that
// list did not hold was taken after it, so after the send; before such a list it is never
// taken for this one. The order then stays unknown and a new order still asks, which is the
// safe way to be wrong. A time without a date is placed in the trading day of the send,
// counted from 18:00 (TradeTradingDay; a night session's 21:05 comes before the next
// morning's 09:10). Times are exchange wall-clock (UTC+8) whatever the machine's zone. Of
// several rows that can show it, the earliest is taken (by time, then by number); the number
// it is shown by is the one the broker wrote.
//
// An order push (trade-return record) never shows it: the protocol fixes only a record's
// state, account, open/close and side fields (0, 2, 4 and 5), and brokers place the rest
// as they like. A push whose open/close and side can be this order's only says that the
// list is worth a look now.
//
// Qt-free; one thread (the trade windows').
#include "platform/Timing.h"
#include "trade/TradeFlags.h"
#include "trade/TradeKnownOrderNumbers.h"
#include "trade/TradeReplyTable.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nuvela {

// What an order asked for, as the ticket sent it.
struct TradeOrderTerms {
    std::string code;
    TradeBSFlag side = 0;
    TradeKPFlag openClose = 0;  // 0: none chosen, any reads as a match
    std::string volume;
    std::string price;
};

class TradeUnknownOrder {
public:
    using Clock = std::chrono::system_clock;

    // How far a broker's clock may run ahead of or behind the quote server's.
    static constexpr std::chrono::seconds kClockTolerance{60};

    // Where an order's parts stand in an order-list row (the open-orders tab's columns).
    struct Layout {
        std::size_t state;
        std::size_t number;
        std::size_t code;
        std::size_t openClose;
        std::size_t side;
        std::size_t price;
        std::size_t volume;
        std::size_t time;
    };
    static constexpr Layout kListRow{0, 1, 3, 4, 5, 6, 7, 10};

    // The order, seen at the broker.
    struct Sighting {
        std::string number;  // the broker's order number
        std::string state;   // its state, worded
        bool operator==(const Sighting&) const = default;
    };

    // Sent at `sentAt` by the quote server's clock, when the account's order numbers stood
    // at `knownAtSend`.
    TradeUnknownOrder(TradeOrderTerms terms, Clock::time_point sentAt, TradeKnownOrderNumbers::Mark knownAtSend);

    const TradeOrderTerms& terms() const { return mTerms; }
    // When it was sent, as exchange wall-clock "HH:mm:ss".
    std::string sentAtText() const;

    // The earliest row of the order list that can show it, if any, by the numbers known.
    std::optional<Sighting> sightingIn(const TradeReplyTable& rows, const TradeKnownOrderNumbers& known) const;
    // Whether an order push (its fields as they came) can be this order's, by the fields
    // the protocol fixes: its open/close (field 4) and side (field 5), each where it can
    // be read. The account (field 2) is its holder's to judge.
    bool pushMayShow(const std::vector<std::string>& fields) const;

    // A list came without it (its numbers learned by `now`): the next look waits longer.
    // The first such list is remembered (see above).
    void missedInList(TradeKnownOrderNumbers::Mark now);
    int listsWithoutIt() const { return mMisses; }
    // The wait before the next look at the list: orderRecheckFirst after the first list
    // without it, doubled with each further one, never above orderRecheckMax.
    Millis nextCheckDelay(const Timing& timing) const;

    // How the question every new order asks meanwhile names it: its product, side, volume
    // and sending time, a line each.
    std::string description() const;

private:
    // A time cell as exchange wall-clock seconds since 1970, and whether it held a date.
    struct CellTime {
        int64_t wall = 0;
        bool dated = false;
    };
    // A row that can show it, with what orders it among others.
    struct Candidate {
        Sighting sighting;
        std::optional<int64_t> time;  // placed on the send's trading day
        std::size_t index;
    };
    static std::optional<CellTime> readTime(std::string_view cell);
    // The row's time as exchange wall-clock seconds, a time without a date placed in the
    // trading day of the send.
    int64_t placed(const CellTime& time) const;
    std::optional<Candidate> candidate(const TradeReplyRow& row, std::size_t index,
                                       const TradeKnownOrderNumbers& known) const;
    static bool earlier(const Candidate& a, const Candidate& b);

    TradeOrderTerms mTerms;
    int64_t mSentWall;  // exchange wall-clock seconds since 1970
    TradeKnownOrderNumbers::Mark mKnownAtSend;
    int mMisses = 0;
    std::optional<TradeKnownOrderNumbers::Mark> mKnownAtFirstMiss;
};

}  // namespace nuvela
