#include "tradeui/TradeReturnSubscription.h"

#include "foundation/ServerText.h"
#include "platform/MainThread.h"
#include "quote/Vesk3Client.h"
#include "quote/Vesk3Context.h"
#include "quote/Vesk3Event.h"
#include "quote/Vesk3EventListener.h"
#include "trade/ImplTradeClientWithReturn.h"
#include "trade/TTradeReturn.h"
#include "tradeui/TradeNotifications.h"

#include <QPointer>

namespace nuvela {

struct TradeReturnSubscription::State {
    QPointer<TradeReturnSubscription> owner;
    uint64_t generation = 0;  // bumped by every start and stop: older records are stale
};

// Set on the subscription's request: each record's event arrives on the push thread and
// is handed to the GUI thread with the generation it belongs to.
class TradeReturnSubscription::Listener : public Vesk3EventListener {
public:
    Listener(std::weak_ptr<State> state, uint64_t generation) : mState(std::move(state)), mGeneration(generation) {}

    void onEvent(std::shared_ptr<Vesk3Event> event) override {  // the push thread
        const auto context = event ? event->getContext() : nullptr;
        if (!context) return;
        // The record's own fields: the request's worded copy is replaced by the next record.
        QStringList fields;
        for (const std::string& field : context->array())
            fields << QString::fromStdString(ServerText::displayable(field));
        MainThread::post([state = mState, generation = mGeneration, fields = std::move(fields)] {
            const auto alive = state.lock();
            if (!alive || !alive->owner || alive->generation != generation) return;
            emit alive->owner->recordArrived(fields);
        });
    }

private:
    std::weak_ptr<State> mState;
    uint64_t mGeneration;
};

TradeReturnSubscription::TradeReturnSubscription(QObject* parent) : QObject(parent), mState(std::make_shared<State>()) {
    mState->owner = this;
    // Every window may follow the orders the records tell of.
    connect(this, &TradeReturnSubscription::recordArrived, &TradeNotifications::getInstance(),
            &TradeNotifications::postTradeReturn);
}

TradeReturnSubscription::~TradeReturnSubscription() { stop(); }

bool TradeReturnSubscription::start(const std::shared_ptr<Vesk3Client>& client) {
    assertGuiThread();
    if (!client) return false;
    ++mState->generation;
    auto request = std::make_shared<TTradeReturn>();
    request->setListener(std::make_shared<Listener>(mState, mState->generation));
    mClient = client;
    mActive = true;
    client->sendRequest(request);  // replaces the push subscription running before
    return true;
}

void TradeReturnSubscription::stop() {
    ++mState->generation;
    mClient.reset();
    if (!mActive) return;
    mActive = false;
    ImplTradeClientWithReturn::newClient().close();
}

bool TradeReturnSubscription::isFor(const std::shared_ptr<Vesk3Client>& client) const {
    return mActive && client && mClient.lock() == client;
}

}  // namespace nuvela
