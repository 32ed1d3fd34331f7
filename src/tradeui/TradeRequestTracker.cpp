#include "tradeui/TradeRequestTracker.h"

#include "platform/MainThread.h"
#include "quote/Vesk3Client.h"
#include "quote/Vesk3Context.h"
#include "quote/Vesk3Event.h"
#include "trade/RequestTrade.h"
#include "trade/TradeGuiListenerAdapter.h"

#include <map>

namespace nuvela {

struct TradeRequestTracker::State {
    // Keyed by the request's address; the handler of a request lives until its answer or
    // until it is forgotten. The request itself is not kept: its context holds it.
    std::map<const RequestTrade*, Handler> outstanding;
};

// The listener set on one request. Holds the tracker's state weakly, so a window that is
// gone before the answer leaves nothing for the answer to reach.
class TradeRequestTracker::Listener : public Vesk3EventListener {
public:
    explicit Listener(std::weak_ptr<State> state) : mState(std::move(state)) {}

    void onEvent(std::shared_ptr<Vesk3Event> event) override {  // a trade worker thread
        MainThread::post([state = mState, event = std::move(event)] { deliver(state, event); });
    }

private:
    // Runs the completion that needs the GUI thread (the code table's catalogue lookup),
    // then the handler.
    class Completion : public Vesk3EventListener {
    public:
        explicit Completion(std::function<void()> then) : mThen(std::move(then)) {}
        void onEvent(std::shared_ptr<Vesk3Event>) override { mThen(); }

    private:
        std::function<void()> mThen;
    };

    static void deliver(const std::weak_ptr<State>& weak, const std::shared_ptr<Vesk3Event>& event) {
        const std::shared_ptr<State> state = weak.lock();
        if (!state) return;  // the window is gone
        const auto context = event ? event->getContext() : nullptr;
        const auto request = context ? std::dynamic_pointer_cast<RequestTrade>(context->getRequest()) : nullptr;
        if (!request) return;
        const auto found = state->outstanding.find(request.get());
        if (found == state->outstanding.end()) return;  // forgotten, or answered already
        Handler handler = std::move(found->second);
        state->outstanding.erase(found);
        Completion completion([&] { handler(*request, *context); });
        TradeGuiListenerAdapter::deliverOnGuiThread(event, completion);
    }

    std::weak_ptr<State> mState;
};

TradeRequestTracker::TradeRequestTracker() : mState(std::make_shared<State>()) {}

TradeRequestTracker::~TradeRequestTracker() = default;

bool TradeRequestTracker::send(const std::shared_ptr<Vesk3Client>& client, const std::shared_ptr<RequestTrade>& request,
                               Handler handler) {
    assertGuiThread();
    if (!client || !request) return false;
    request->setListener(std::make_shared<Listener>(mState));
    mState->outstanding.insert_or_assign(request.get(), std::move(handler));
    client->sendRequest(request);
    return true;
}

void TradeRequestTracker::forget(const RequestTrade* request) { mState->outstanding.erase(request); }

void TradeRequestTracker::forgetAll() { mState->outstanding.clear(); }

bool TradeRequestTracker::isOutstanding(const RequestTrade* request) const {
    return mState->outstanding.count(request) > 0;
}

std::size_t TradeRequestTracker::outstandingCount() const { return mState->outstanding.size(); }

}  // namespace nuvela
