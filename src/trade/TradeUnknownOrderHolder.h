#pragma once
// The trade session's order whose outcome is unknown (TradeUnknownOrder), held for the
// session and not for the order window that sent it: a window may close and another open
// while the broker still has to show whether the order stands. Every order window shows it
// and asks the question that names it before a new order, and the order list is looked at
// whether a window is open or not. Its rules:
//   - It is held from the moment an order's answer never came, with what was said of that
//     (the cause) and the session it was sent in. Until a list has answered, no new order
//     may go (Checking); a list without it, or a list the broker refused, lets a new order
//     go after the question (NotFoundYet).
//   - A list that shows it ends it; so do the trader going on knowingly (a new order after
//     the question) and the end of its session.
//   - Its session is the broker server (type, host, port, protocol) and account it was
//     sent to. A login in force to the same server and account keeps it, a new login
//     included: the order may stand at that broker, and looking goes on. A login to
//     another server or account ends it, as a logout does. While no login is in force (a
//     login under way, or one that failed) it is kept and not looked for.
//   - An order push shows it only through the list: a push of the session's account whose
//     open/close and side can be this order's asks for a look at the list at once.
//   - Looks: again after orderCheckRetry while the broker does not answer the list, and at
//     the order's growing intervals after a list without it or refused.
// Qt-free; GUI thread only (the trade windows' thread): no worker reads it.
#include "platform/Timing.h"
#include "trade/TradeSessionId.h"
#include "trade/TradeUnknownOrder.h"

#include <optional>
#include <string>
#include <vector>

namespace nuvela {

class TradeUnknownOrderHolder {
public:
    enum class Phase {
        None,         // no order is unknown
        Checking,     // no list has answered yet: no new order may go
        NotFoundYet,  // a list came without it (or was refused): a new order asks first
    };

    // What the last look at the list brought.
    enum class Look {
        None,      // none answered yet
        NoAnswer,  // the broker did not answer it
        Refused,   // the broker refused it
        Missing,   // the list came without the order
    };

    // The order whose answer never came, sent in `session`; `cause` is what was said of
    // its answer. Replaces one held before.
    void hold(TradeUnknownOrder order, TradeSessionId session, std::string cause);

    // The session in force now (none while no login is in force). Another server or
    // account ends the order held. True when an order is held and its session is in
    // force, so that it may be looked for.
    bool follow(const std::optional<TradeSessionId>& now);
    // A logout: the session ends, and the order with it.
    void sessionEnded() { clear(); }
    // The trader sent a new order after the question that names this one: it is left to
    // the order list.
    void wentOnKnowingly() { clear(); }

    Phase phase() const;
    const TradeUnknownOrder* order() const { return mOrder ? &*mOrder : nullptr; }
    const std::string& cause() const { return mCause; }
    const std::optional<TradeSessionId>& session() const { return mSession; }

    // A look at the list went out.
    void listAsked() { ++mLooks; }
    int looks() const { return mLooks; }
    // A list answered: the rows that show the order, newest first. When there are any, the
    // order is known, and no longer held.
    std::vector<TradeUnknownOrder::Sighting> listAnswered(const TradeReplyTable& rows);
    void listRefused() { answered(Look::Refused); }
    void listUnanswered() { mLastLook = Look::NoAnswer; }
    Look lastLook() const { return mLastLook; }
    // The wait before the next look, after the last one.
    Millis nextLookIn(const Timing& timing) const;

    // Whether the push (its fields as they came) can be the order's: the session's
    // account, and an open/close and a side that can be its.
    bool pushMayBeIt(const std::vector<std::string>& fields) const;

private:
    void answered(Look look);
    void clear();

    std::optional<TradeUnknownOrder> mOrder;
    std::optional<TradeSessionId> mSession;
    std::string mCause;
    bool mListAnswered = false;
    Look mLastLook = Look::None;
    int mLooks = 0;
};

}  // namespace nuvela
