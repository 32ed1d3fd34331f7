#pragma once
// The trade session's orders whose outcome is unknown (TradeUnknownOrder), held for the
// account and not for the order window that sent them: a window may close and another open
// while the broker still has to show whether an order stands. Every order window shows them
// and asks the question that names every one before a new order, and the order list is
// looked at whether a window is open or not. Its rules:
//   - An order is held from the moment its answer never came, with what was said of that
//     (the cause). Until a list has answered after the latest such order, no new order may
//     go (Checking); a list without it, or a list the broker refused, lets a new order go
//     after the question (NotFoundYet). Going on knowingly forgets nothing: the new order
//     is sent, and if its answer never comes either, it is held beside the others.
//   - Each order is held until a list shows it. Each list row stands for at most one
//     order: the oldest order takes the earliest row that can show it, and that row's
//     number is its own from then on (TradeKnownOrderNumbers), never another order's.
//   - Its account is the broker type and the account it was sent to: every server of that
//     broker (HTTP or TCP, any host or port) reaches the same book. A login in force to the
//     same broker type and account keeps every order held, a new login over another line
//     included: the orders may stand at that broker, and looking goes on. A login to
//     another broker type or account ends them, and forgets the order numbers known; a
//     logout ends them too. While no login is in force (a login under way, or one that
//     failed) they are kept and not looked for.
//   - The order numbers the account's orders are told apart by are gathered here: the
//     broker's answers to our orders, the order-list rows and the order pushes. They are
//     the account's, as its orders are: every new login to the same broker type and
//     account keeps them, over any of its servers, whether orders are held or not; a login
//     to another broker type or account forgets them. A new trading day (TradeTradingDay,
//     by the exchange's clock) starts afresh, as a broker may number each day's orders from
//     1 again: the numbers not noted since it began are forgotten once no order is held
//     (while orders are held, what was known when they were sent still tells them apart).
//   - An order push shows an order only through the list: a push of the account whose
//     open/close and side can be a held order's asks for a look at the list at once.
//   - Looks: again after orderCheckRetry while the broker does not answer the list, and at
//     the latest order's growing intervals after a list without it or refused.
// Qt-free; GUI thread only (the trade windows' thread): no worker reads it.
#include "platform/Timing.h"
#include "trade/TradeKnownOrderNumbers.h"
#include "trade/TradeSessionId.h"
#include "trade/TradeUnknownOrder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nuvela {

class TradeUnknownOrderHolder {
public:
    enum class Phase {
        None,         // no order is unknown
        Checking,     // no list has answered since the latest one: no new order may go
        NotFoundYet,  // a list came without them (or was refused): a new order asks first
    };

    // What the last look at the list brought.
    enum class Look {
        None,      // none answered yet
        NoAnswer,  // the broker did not answer it
        Refused,   // the broker refused it
        Missing,   // the list came without an order held
    };

    // An order whose answer never came, and what was said of its answer.
    struct Held {
        TradeUnknownOrder order;
        std::string cause;
    };

    // An order held until a list showed it.
    struct Listed {
        TradeOrderTerms terms;
        std::string cause;
        TradeUnknownOrder::Sighting sighting;
    };

    // The account in force now (none while no login is in force), at the moment `at` by
    // the exchange's clock. Another broker type or account ends every order held and
    // forgets the numbers known; a new trading day forgets the former days' numbers once no
    // order is held. True when orders are held and their account is in force, so that they
    // may be looked for.
    bool follow(const std::optional<TradeSessionId>& now, TradeUnknownOrder::Clock::time_point at);
    // The order whose answer never came, sent to `account` (on the login followed last);
    // `cause` is what was said of its answer. Held beside those held before.
    void hold(TradeUnknownOrder order, TradeSessionId account, std::string cause);
    // A logout: the session ends, and the orders with it. The numbers stay the account's.
    void sessionEnded();

    Phase phase() const;
    // Oldest first.
    const std::vector<Held>& orders() const { return mOrders; }
    const Held* latest() const { return mOrders.empty() ? nullptr : &mOrders.back(); }
    const std::optional<TradeSessionId>& account() const { return mAccount; }

    // Where the account's order numbers stand: an order takes it when it is sent.
    TradeKnownOrderNumbers::Mark sendMark() const { return mNumbers.mark(); }
    // The broker answered one of our orders: the number it named is that order's.
    void orderAnswered(std::string_view answer) { mNumbers.ownAnswer(answer); }
    // An order list came (the open-orders tab's): its numbers are known from now on.
    void listSeen(const TradeReplyTable& rows);
    // An order push came (its fields as they came): its number, when it is the account's,
    // is known from now on. True when it can be a held order's, so that the list is worth a
    // look: the account, and an open/close and a side that can be the order's.
    bool pushArrived(const std::vector<std::string>& fields);
    const TradeKnownOrderNumbers& numbers() const { return mNumbers; }

    // A look at the list went out.
    void listAsked() { ++mLooks; }
    // Lists asked since the latest order was held.
    int looks() const { return mLooks; }
    // A list answered: the orders it shows, each with its row, oldest order first. They are
    // no longer held; its numbers are known from now on.
    std::vector<Listed> listAnswered(const TradeReplyTable& rows);
    void listRefused() { answered(Look::Refused); }
    void listUnanswered() { mLastLook = Look::NoAnswer; }
    Look lastLook() const { return mLastLook; }
    // The wait before the next look, after the last one.
    Millis nextLookIn(const Timing& timing) const;

    // The question a new order asks while orders are held, naming every one.
    std::string confirmationText() const;

private:
    void answered(Look look);
    // Another broker type or account than the one before ends the orders and the numbers.
    void useAccount(const TradeSessionId& account);
    // The trading day now: the numbers of the days before go once no order is held.
    void useTradingDay(int64_t day);
    void learnNumbers(const TradeReplyTable& rows);
    void clearOrders();
    bool isTheAccounts(const std::vector<std::string>& pushFields) const;

    std::vector<Held> mOrders;
    std::optional<TradeSessionId> mAccount;
    std::optional<int64_t> mTradingDay;
    // Where the numbers stood when the trading day began, while the former days' numbers
    // are kept for orders held.
    std::optional<TradeKnownOrderNumbers::Mark> mTradingDayBegan;
    TradeKnownOrderNumbers mNumbers;
    bool mListAnswered = false;
    Look mLastLook = Look::None;
    int mLooks = 0;
};

}  // namespace nuvela
