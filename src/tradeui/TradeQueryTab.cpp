#include "tradeui/TradeQueryTab.h"

#include "platform/MainThread.h"
#include "shell/kit/APSpinner.h"
#include "trade/TradeData.h"
#include "trade/TradeTableQuery.h"

namespace nuvela {

TradeQueryTab::TradeQueryTab(const QRect& frame, QWidget* parent) : QWidget(parent) {
    setGeometry(frame);
    mProgress = new APSpinner(this);
    mProgress->hide();
    placeSpinner();
}

void TradeQueryTab::placeSpinner() {
    mProgress->setGeometry(width() / 2, height() / 2, kSpinnerSize, kSpinnerSize);
    mProgress->raise();
}

void TradeQueryTab::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeSpinner();
}

bool TradeQueryTab::sendOwn(const std::shared_ptr<RequestTrade>& request,
                            std::function<void(RequestTrade& answered, Vesk3Context& context)> handler) {
    assertGuiThread();
    const auto client = TradeData::getInstance().client();
    if (!client || !request) return false;
    const uint64_t epoch = mEpoch;
    const bool sent = mRequests.send(client, request,
                                     [this, epoch, handler = std::move(handler)](RequestTrade& answered,
                                                                                 Vesk3Context& context) {
                                         if (epoch != mEpoch) return;  // an answer to the former session
                                         handler(answered, context);
                                     });
    if (sent) startSpinner();
    return sent;
}

void TradeQueryTab::netRequest() {
    std::shared_ptr<TradeTableQuery> query = makeQuery();
    if (!TradeData::getInstance().client()) return;
    // One query on its way: a refresh replaces the one before.
    if (mQuery) mRequests.forget(mQuery);
    mQuery = nullptr;
    const RequestTrade* sent = query.get();
    if (sendOwn(query, [this](RequestTrade& answered, Vesk3Context&) {
            mQuery = nullptr;
            stopSpinnerWhenIdle();
            auto& table = static_cast<TradeTableQuery&>(answered);
            if (table.respIsSuccess()) takeAnswer(table);
        }))
        mQuery = sent;
    stopSpinnerWhenIdle();
}

void TradeQueryTab::reLoadData() { mIsReload = false; }

void TradeQueryTab::clearForNewLogin() {
    ++mEpoch;
    mRequests.forgetAll();
    mQuery = nullptr;
    mIsReload = false;
    stopSpinnerWhenIdle();
}

void TradeQueryTab::startSpinner() {
    mProgress->show();
    mProgress->raise();
    mProgress->startAnimation();
}

void TradeQueryTab::stopSpinnerWhenIdle() {
    if (isBusy()) return;
    mProgress->stopAnimation();
    mProgress->hide();
}

}  // namespace nuvela
