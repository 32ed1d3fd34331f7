#pragma once
// An order whose outcome the broker never told: its exchange timed out, was cut or brought
// nothing readable after the order went out. It may stand at the broker already, or only
// later (a broker with a backlog carries an order out after its answer was due), so it
// stays unknown until an order-list row shows it; a list without it proves nothing. It
// belongs to the trade session (TradeUnknownOrderHolder): meanwhile the order list is
// looked at, at growing intervals, and a new order first asks one more confirmation that
// names this one.
//
// How a row is known to be this order: it names the same product (ignoring case), side,
// volume, open or close (a close and a close-today both read as a close, as some brokers
// list them) and price (as decimals: "76600" is "76600.00"), and its order time is not
// earlier than the second this order was sent. The time is what keeps an older order of the
// same terms from being taken for it: the broker took every older order before this one was
// sent, so each carries an earlier time. Where a row carries no time that can be read, its
// order number stands in: an order the first list without this one did not hold was taken
// after that list, so after the send; before such a list, or for a number that list held,
// it is never taken for this one. The order then stays unknown and a new order still asks,
// which is the safe way to be wrong. A time without a date is placed in the trading day of
// the send, counted from 18:00 (a night session's 21:05 comes before the next morning's
// 09:10). Times are exchange wall-clock (UTC+8) whatever the machine's zone, and the
// broker's clock is taken to agree with ours to the second.
//
// An order push (trade-return record) never shows it: the protocol fixes only a record's
// state, account, open/close and side fields (0, 2, 4 and 5), and brokers place the rest
// as they like. A push whose open/close and side can be this order's only says that the
// list is worth a look now.
//
// Qt-free; one thread (the trade windows').
#include "platform/Timing.h"
#include "trade/TradeFlags.h"
#include "trade/TradeReplyTable.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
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

    TradeUnknownOrder(TradeOrderTerms terms, Clock::time_point sentAt);

    const TradeOrderTerms& terms() const { return mTerms; }
    // When it was sent, as exchange wall-clock "HH:mm:ss".
    std::string sentAtText() const;

    // Every row of the order list that shows it, in the list's order (newest first, as the
    // list query gives them: the first is the latest such order).
    std::vector<Sighting> sightingsInList(const TradeReplyTable& rows) const;
    // Whether an order push (its fields as they came) can be this order's, by the fields
    // the protocol fixes: its open/close (field 4) and side (field 5), each where it can
    // be read. The account (field 2) is its holder's to judge.
    bool pushMayShow(const std::vector<std::string>& fields) const;

    // A list came without it: the next look waits longer. The first such list's order
    // numbers are kept (see above).
    void missedInList(const TradeReplyTable& rows);
    int listsWithoutIt() const { return mMisses; }
    // The wait before the next look at the list: orderRecheckFirst after the first list
    // without it, doubled with each further one, never above orderRecheckMax.
    Millis nextCheckDelay(const Timing& timing) const;

    // The question every new order asks while this one is unknown, naming it.
    std::string confirmationText() const;

private:
    // A time cell as exchange wall-clock seconds since 1970, and whether it held a date.
    struct CellTime {
        int64_t wall = 0;
        bool dated = false;
    };
    static std::optional<CellTime> readTime(std::string_view cell);
    std::optional<Sighting> sightingIn(const TradeReplyRow& row) const;
    bool notBeforeSend(const CellTime& time) const;
    bool takenAfterFirstList(std::string_view number) const;

    TradeOrderTerms mTerms;
    int64_t mSentWall;  // exchange wall-clock seconds since 1970
    int mMisses = 0;
    std::optional<std::set<std::string, std::less<>>> mFirstListNumbers;
};

}  // namespace nuvela
