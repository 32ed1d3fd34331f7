#pragma once
// The process-wide front between the two logged-on quote clients (futures and stock) and
// the screens.
//
// It is the listener that pages install on those clients. Its onEvent runs on the
// engines' worker threads and does only this there: it stores the server clock from
// time-sync answers (opcode 120; pushed clocks, opcode 119, do not set it), notes the
// time of each push on the client it came from (when its prices froze, should it be
// lost), and it posts the event, held by shared_ptr, to the GUI thread through
// MainThread::post. On the GUI
// thread the dispatcher hands it to the page on screen (ViewDispatchTarget) and to nobody
// else. Events keep their order and are handled one at a time.
//
// Each client it holds keeps its long connection alive (keep-alive, liveness) and logs on
// again when the connection is lost (ReconnectionPolicy); pages that send their snapshot
// and subscription requests through sendRequest get them sent again on the new connection.
// Connection-state events reach the registered ConnectionStateListeners on the GUI thread.
//
// getInstance() is the program's front; create() makes an independent one (tests).
#include "quote/Vesk3EventListener.h"
#include "quote/session/ConnectionState.h"
#include "quote/session/ResendBook.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace nuvela {

class Vesk3Event;

class ClientSlot;
class GuiDeliveryQueue;
class GuiEventDispatcher;
class Vesk3Client;
class Vesk3Request;
class ViewDispatchTarget;

class NetClient : public Vesk3EventListener, public std::enable_shared_from_this<NetClient> {
public:
    using PageKey = ResendBook::PageKey;

    // Created on first use, never destroyed.
    static NetClient& getInstance();
    // A front of its own, not the program's (also registers the logon answer's parser).
    static std::shared_ptr<NetClient> create();
    ~NetClient() override;
    NetClient(const NetClient&) = delete;
    NetClient& operator=(const NetClient&) = delete;

    // ---- the clients (any thread) ----------------------------------------------------
    std::shared_ptr<Vesk3Client> netClient() const;
    // Takes the logged-on futures client; a client held before is ended on purpose.
    void setNetClient(std::shared_ptr<Vesk3Client> client);
    std::shared_ptr<Vesk3Client> netStockClient() const;
    void setNetStockClient(std::shared_ptr<Vesk3Client> client);
    // The client of a product type: 0 futures, 1 stocks; null for others or when not set.
    std::shared_ptr<Vesk3Client> clientForProductType(int32_t productType) const;
    // Whether an event may concern a product of this type: false when it names a client
    // other than the one that serves the type (a stock and a future can share a code
    // index, and a replaced client's late events are not the page's); an event that names
    // no client at all tells nothing and is taken.
    bool mayConcernProductType(const Vesk3Event& event, int32_t productType) const;

    // The object to install with Vesk3Client::setListener.
    std::shared_ptr<Vesk3EventListener> listener() { return shared_from_this(); }

    // ---- pages ----------------------------------------------------------------------
    // Sends the page's request on the client of the product type; a snapshot (123) or a
    // subscription (209) is noted to be sent again after a reconnect. False when that
    // client is not set.
    bool sendRequest(int32_t productType, std::shared_ptr<Vesk3Request> request, PageKey page);
    // The page is gone: its last snapshot is not sent again.
    void forgetPage(PageKey page);

    // ---- GUI thread only ------------------------------------------------------------
    // Ends both clients on purpose and forgets the view target, the listeners and every
    // page's requests: the state of a new front. A client that has this front as its
    // listener keeps it alive until then.
    void reset();
    void setViewDispatchTarget(ViewDispatchTarget* target);
    // A window over the pages (the order ticket) that takes quote events while it is
    // registered, besides the page on screen; not owned, removed before it goes.
    void addQuoteWindow(Vesk3EventListener* window);
    void removeQuoteWindow(Vesk3EventListener* window);
    void addListener(ConnectionStateListener* listener);  // held once, not owned
    void removeListener(ConnectionStateListener* listener);
    void removeAllListener();
    std::vector<ConnectionStateListener*> listeners() const;
    void setListeners(std::vector<ConnectionStateListener*> listeners);

    // ---- worker threads -------------------------------------------------------------
    void onEvent(std::shared_ptr<Vesk3Event> event) override;

private:
    NetClient();
    ClientSlot* slotFor(int32_t productType) const;

    const std::shared_ptr<GuiEventDispatcher> mDispatcher;
    // Quote events and connection states reach the GUI thread in batches, in one order.
    const std::shared_ptr<GuiDeliveryQueue> mDelivery;
    const std::unique_ptr<ClientSlot> mFutures;
    const std::unique_ptr<ClientSlot> mStock;
    std::mutex condition;  // the clock and the hand-off, one event at a time
};

}  // namespace nuvela
