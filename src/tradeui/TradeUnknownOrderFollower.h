#pragma once
// Follows the trade session's order whose outcome is unknown (TradeData's
// TradeUnknownOrderHolder, which keeps its rules) on the GUI thread, whether an order window
// is open or not: it asks the broker's open-orders list at once, again at the holder's
// intervals, and at once when a trade-return push can be the order's; a push that comes
// while a list is on its way asks once more after it, since that list may be older than the
// push. It says what the looks found in the words every order ticket shows, and tells when
// a list showed the order, for the ticket open then and for the trade panel (which refreshes
// its open-orders tab and notes it there). While no login is in force the order is kept and
// looked for again once one is; a login to another server or account, or a logout, ends it.
// One for the program, on the GUI thread.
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

    // An order sent in `session` got no answer it could be known by (`cause` says what came
    // instead): it may stand at the broker. Held for the session; the list is asked at once.
    void orderBecameUnknown(TradeUnknownOrder order, TradeSessionId session, const QString& cause);
    // The trader sends a new order after the question that names the unknown one.
    void wentOnKnowingly();
    // The trade session ended (a logout): the unknown order goes with it.
    void sessionEnded();
    // Measures the unknown order against the login in force now: another server or account
    // ends it.
    void followSession();

    const TradeUnknownOrder* order() const;
    TradeUnknownOrderHolder::Phase phase() const;
    // What an order ticket says of the unknown order: what came instead of its answer, and
    // what the looks at the list found. Empty when none is unknown.
    const QString& said() const { return mSaid; }
    // Lists asked for the unknown order.
    int looks() const;

signals:
    // The unknown order, or what is said of it, changed.
    void changed();
    // A list showed the unknown order, which is no longer unknown: `said` as a ticket says it
    // (under what came instead of its answer), `note` on one line, with the time.
    void listed(const QString& said, const QString& note);

private:
    TradeUnknownOrderFollower();
    static TradeUnknownOrderHolder& holder();
    // False when the order may not be looked for now (none held, no login in force, or
    // another session, which ends it).
    bool follows();
    void look();
    void looked(TFindConsign& list);
    void pushArrived(const QStringList& fields);
    // `head` is what came instead of the order's answer, on a line of its own.
    void announceListed(const TradeOrderTerms& terms, const std::vector<TradeUnknownOrder::Sighting>& seen,
                        const QString& head);
    // Nothing more is looked for: the order is no longer held.
    void ended();

    QTimer* mTimer;
    TradeRequestTracker mRequests;
    const TFindConsign* mLookInFlight = nullptr;
    bool mLookAgain = false;  // a push came while a look was on its way
    QString mSaid;
};

}  // namespace nuvela
