#pragma once
// Turns a stream of trade-return records into queries of the shown query tab, one at a
// time: the first record refreshes at once; records that come while that query may still
// be on its way (until the tab says it is idle, and at least the settling time) are
// folded into one more refresh when it has ended. A burst of fills thus costs the
// broker two queries, not one per record. GUI thread only.
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

namespace nuvela {

class TradeQueryRefresh : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kSettle{500};

    // refresh sends the query; busy says whether a query of the tab is still on its way
    // (unset: only the settling time counts).
    TradeQueryRefresh(std::function<void()> refresh, std::function<bool()> busy, QObject* parent = nullptr);

    // A record arrived.
    void request();
    // Nothing more is refreshed for records that came before (a logout, a new login).
    void cancel();

    bool isPending() const { return mPending; }
    // A refresh was sent lately, or its query is still on its way: a record now waits.
    bool isSettling() const { return mTimer.isActive(); }
    int refreshCount() const { return mRefreshCount; }
    void setSettleTime(std::chrono::milliseconds time) { mTimer.setInterval(time); }

private:
    void fire();
    void settled();

    std::function<void()> mRefresh;
    std::function<bool()> mBusy;
    QTimer mTimer;  // runs while the last refresh settles
    bool mPending = false;
    int mRefreshCount = 0;
};

}  // namespace nuvela
