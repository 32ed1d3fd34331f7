#pragma once
// What every query tab of the trade panel shares: it sends its query on the session's trade
// client with the session's user and password, turns a spinner while an exchange of its own
// is on its way, and takes the answer on the GUI thread. Each exchange carries the tab's
// epoch; a new login bumps it, drops what the tab showed and every answer still on its way.
// The spinner stops with the last answer, whether the broker refused, the transport failed
// or the exchange ran into its deadline (the transport then answers with a failure).
//
// A line at the tab's foot says what the rows do not: after a refused or failed query
// (what the tab shows stays as it was) the failure and when the last good answer came;
// after an answer of more rows than a table keeps, how many are shown and how many (older)
// not; for a query the broker does not offer, that it does not; with no login in force,
// that no account is logged in (and, on a refresh, why nothing is asked). When it has
// nothing else to say, it shows the tab's note, if one was given (until a new login).
#include "tradeui/TradeRequest.h"
#include "tradeui/TradeRequestTracker.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

class QLabel;

namespace nuvela {

class APSpinner;
class RequestTrade;
class TradeTableQuery;
class Vesk3Context;

class TradeQueryTab : public QWidget, public TradeRequest {
    Q_OBJECT
public:
    static constexpr int kSpinnerSize = 27;
    static constexpr int kStatusHeight = 20;

    void netRequest() override;
    void reLoadData() override;
    // A new login: what the former session showed goes, its answers still on their way are
    // dropped, and the columns are built again by the next answer.
    virtual void clearForNewLogin();
    // No login in force (a re-login failed, or none was made): what a former session
    // showed goes, and the line says that no account is logged in.
    void showLoggedOut();
    // A line of news about the tab's rows, shown at its foot whenever nothing else is.
    void setNote(const QString& note);
    const QString& note() const { return mNote; }

    APSpinner* progress() const { return mProgress; }
    // The line at the tab's foot; hidden while it has nothing to say.
    QLabel* statusLine() const { return mStatusLine; }
    // The last answer said the broker does not offer the query.
    bool isNotOffered() const { return mNotOffered; }
    bool isReload() const { return mIsReload; }
    uint64_t epoch() const { return mEpoch; }
    // An exchange of this tab is on its way.
    bool isBusy() const { return mRequests.outstandingCount() > 0; }

protected:
    TradeQueryTab(const QRect& frame, QWidget* parent);

    // The tab's query, its user and password set from the trade state.
    virtual std::shared_ptr<TradeTableQuery> makeQuery() = 0;
    // A successful answer to the tab's query.
    virtual void takeAnswer(TradeTableQuery& answered) = 0;
    // The broker does not offer the query: what the tab shows instead of rows.
    virtual QString notOfferedText() const;
    // The caption of the count of rows an answer over the cap left out (the tab shows the
    // newest: older rows are left out).
    virtual QString leftOutText() const;
    // The status line was shown or hidden, or the broker's offer changed: the tab lays
    // itself out again.
    virtual void statusChanged() {}

    // Sends a request of the tab on the session's client; the handler gets its answer on the
    // GUI thread unless a new login came first. False when there is no client.
    bool sendOwn(const std::shared_ptr<RequestTrade>& request,
                 std::function<void(RequestTrade& answered, Vesk3Context& context)> handler);
    void stopSpinnerWhenIdle();
    void placeSpinner();
    void resizeEvent(QResizeEvent* event) override;

    bool mIsReload = false;

    // The height the tab's content may use above the status line.
    int contentHeight() const;

private:
    void startSpinner();
    void queryAnswered(TradeTableQuery& answered, bool transportFailed);
    void showStatus(const QString& text, bool failure);

    TradeRequestTracker mRequests;
    const RequestTrade* mQuery = nullptr;  // the query on its way, if any
    uint64_t mEpoch = 0;
    APSpinner* mProgress;
    QLabel* mStatusLine;
    QString mLastGoodAt;  // exchange wall-clock time of the last successful answer
    QString mNote;
    bool mNotOffered = false;
};

}  // namespace nuvela
