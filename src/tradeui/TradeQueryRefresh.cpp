#include "tradeui/TradeQueryRefresh.h"

namespace nuvela {

TradeQueryRefresh::TradeQueryRefresh(std::function<void()> refresh, std::function<bool()> busy, QObject* parent)
    : QObject(parent), mRefresh(std::move(refresh)), mBusy(std::move(busy)) {
    mTimer.setSingleShot(true);
    mTimer.setInterval(kSettle);
    connect(&mTimer, &QTimer::timeout, this, &TradeQueryRefresh::settled);
}

void TradeQueryRefresh::request() {
    if (mTimer.isActive()) {
        mPending = true;  // folded into the refresh after the one on its way
        return;
    }
    fire();
}

void TradeQueryRefresh::cancel() {
    mTimer.stop();
    mPending = false;
}

void TradeQueryRefresh::fire() {
    mPending = false;
    ++mRefreshCount;
    mRefresh();
    mTimer.start();
}

void TradeQueryRefresh::settled() {
    if (mBusy && mBusy()) {
        mTimer.start();  // the query is still on its way: look again later
        return;
    }
    if (mPending) fire();
}

}  // namespace nuvela
