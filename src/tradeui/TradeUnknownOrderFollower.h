#pragma once
// Follows the account's orders whose outcome is unknown (TradeData's
// TradeUnknownOrderHolder, which keeps their rules) on the GUI thread, whether an order window
// is open or not: it asks the broker's open-orders list at once, again at the holder's
// intervals, and at once when a trade-return push can be an order's; a push that comes
// while a list is on its way asks once more after it, since that list may be older than the
// push. It says what the looks found in the words every order ticket shows, and tells when
// a list showed an order, for the ticket open then and for the trade panel (which refreshes
// its open-orders tab and notes it there, with the time it was seen). It also hands the
// holder the order numbers the terminal comes to know: the broker's answers to orders, the
// open-orders tab's lists and the order pushes, which the holder keeps for the account until
// a new trading day by the exchange's clock. While no login is in force the orders are
// kept and looked for again once one is; a login to another broker type or account, or a
// logout, ends them. One for the program, on the GUI thread.
#include "trade/TradeSessionId.h"
#include "trade/TradeUnknownOrderHolder.h"
#include "tradeui/TradeRequestTracker.h"

#include <QObject>
#include <QString>
#include <QStringList>

class QTimer;

namespace nuvela {

class TFindConsign;

class TradeUnknownOrderFollower : public QObject {
    Q_OBJECT
public:
    static TradeUnknownOrderFollower& getInstance();

    // An order sent to `account` got no answer it could be known by (`cause` says what came
    // instead): it may stand at the broker. Held for the account beside any held before; the
    // list is asked at once.
    void orderBecameUnknown(TradeUnknownOrder order, TradeSessionId account, const QString& cause);
    // The trade session ended (a logout): the unknown orders go with it.
    void sessionEnded();
    // Measures the unknown orders against the login in force now: another broker type or
    // account ends them.
    void followSession();

    // Where the account's order numbers stand now, for an order about to be sent.
    TradeKnownOrderNumbers::Mark sendMark();
    // The broker's answer to one of our orders.
    void orderAnswered(const std::string& answer);
    // An order list the open-orders tab received.
    void listSeen(const TradeReplyTable& rows);

    // Oldest first.
    const std::vector<TradeUnknownOrderHolder::Held>& orders() const;
    TradeUnknownOrderHolder::Phase phase() const;
    // The question a new order asks while orders are unknown, naming every one.
    QString confirmationText() const;
    // What an order ticket says of the unknown orders: what came instead of the latest
    // one's answer, and what the looks at the list found. Empty when none is unknown.
    const QString& said() const { return mSaid; }
    // Lists asked since the latest order became unknown.
    int looks() const;

signals:
    // The unknown orders, or what is said of them, changed.
    void changed();
    // A list showed unknown orders, which are no longer unknown: `said` as a ticket says it
    // (under what came instead of the answer, and with what is still unknown), `note` on one
    // line, with the time they were seen.
    void listed(const QString& said, const QString& note);

private:
    TradeUnknownOrderFollower();
    static TradeUnknownOrderHolder& holder();
    // False when no order may be looked for now (none held, no login in force, or another
    // account, which ends them).
    bool follows();
    void look();
    void looked(TFindConsign& list);
    // The next look: at once when a push came meanwhile, else after the holder's wait.
    void lookLater();
    // What a ticket says while orders are unknown, under the latest one's cause: `detail`.
    QString underCause(const QString& detail) const;
    // What a list without them found, with the looks so far.
    QString notFoundYet() const;
    void pushArrived(const QStringList& fields);
    void announceListed(const std::vector<TradeUnknownOrderHolder::Listed>& shown);
    // Nothing more is looked for: no order is held any more.
    void ended();

    QTimer* mTimer;
    TradeRequestTracker mRequests;
    const TFindConsign* mLookInFlight = nullptr;
    bool mLookAgain = false;  // a push came while a look was on its way
    QString mSaid;
    bool mSaysListed = false;  // mSaid tells of orders the last list showed
};

}  // namespace nuvela
