#pragma once
// How a trade window sends a request and gets its answer. Each request carries a listener
// of its own (a request is its own event dispatcher); the answer, delivered on a trade
// worker thread, is handed to the GUI thread and reaches the window's handler there, once,
// and only while the tracker still counts that request as outstanding. So:
//   - an answer to a request the window has forgotten (forget, forgetAll: Cancel, a new
//     query that replaces the old one) is dropped;
//   - an answer that arrives after the window (and with it the tracker) is gone is dropped
//     safely: the listener holds the tracker's state only weakly;
//   - nothing is sent on, or set on, the shared trade client's listener.
// GUI thread only (sending, forgetting, handlers).
//
//   TradeRequestTracker mRequests;   // a member of the window
//   auto login = std::make_shared<TUserTradeLogin>();
//   mRequests.send(client, login, [this](TUserTradeLogin& answered, Vesk3Context& context) { ... });
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>

namespace nuvela {

class RequestTrade;
class Vesk3Client;
class Vesk3Context;

class TradeRequestTracker {
public:
    using Handler = std::function<void(RequestTrade& request, Vesk3Context& context)>;

    TradeRequestTracker();
    ~TradeRequestTracker();  // every outstanding request is forgotten
    TradeRequestTracker(const TradeRequestTracker&) = delete;
    TradeRequestTracker& operator=(const TradeRequestTracker&) = delete;

    // Sends the request on the client with its own GUI-thread listener; the handler gets its
    // one answer. False (nothing sent, no handler call) without a client or a request.
    bool send(const std::shared_ptr<Vesk3Client>& client, const std::shared_ptr<RequestTrade>& request,
              Handler handler);
    template <class Request>
        requires std::is_base_of_v<RequestTrade, Request>
    bool send(const std::shared_ptr<Vesk3Client>& client, const std::shared_ptr<Request>& request,
              std::function<void(Request& request, Vesk3Context& context)> handler) {
        return send(client, std::static_pointer_cast<RequestTrade>(request),
                    [handler = std::move(handler)](RequestTrade& answered, Vesk3Context& context) {
                        handler(static_cast<Request&>(answered), context);
                    });
    }

    // Its answer, when it comes, is dropped.
    void forget(const RequestTrade* request);
    void forgetAll();
    bool isOutstanding(const RequestTrade* request) const;
    std::size_t outstandingCount() const;

private:
    struct State;
    class Listener;
    std::shared_ptr<State> mState;  // the only strong owner: listeners hold it weakly
};

}  // namespace nuvela
