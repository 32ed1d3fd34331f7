#pragma once
// One of the connection front's two clients (futures or stock) with what keeps it
// connected: keep-alive, the reconnection policy and the book of requests to send again
// after a reconnect. Connection-state events go to the GUI thread through the front's
// delivery queue, in order with its quote events.
//
// Taking a new client ends the one held before on purpose: its reconnection stops and it
// is shut down.
#include "quote/SharedRef.h"
#include "quote/session/ConnectionState.h"
#include "quote/session/LastPushTime.h"
#include "quote/session/ReconnectionPolicy.h"
#include "quote/session/ResendBook.h"

#include <memory>
#include <mutex>

namespace nuvela {

class GuiDeliveryQueue;
class GuiEventDispatcher;
class Vesk3Client;
class Vesk3Request;

class ClientSlot : private ReconnectionPolicy::Observer {
public:
    ClientSlot(ConnectionRole role, std::shared_ptr<GuiEventDispatcher> dispatcher,
               std::shared_ptr<GuiDeliveryQueue> delivery);
    ~ClientSlot() override;  // stops the reconnection; the client itself stays up
    ClientSlot(const ClientSlot&) = delete;
    ClientSlot& operator=(const ClientSlot&) = delete;

    std::shared_ptr<Vesk3Client> client() const { return mClient.load(); }
    // Takes the client (null: none). Not to be called from the held client's own threads.
    void setClient(std::shared_ptr<Vesk3Client> client);

    // Sends a page's request on the client and notes it for the next reconnect. False
    // when there is no client.
    bool sendRequest(std::shared_ptr<Vesk3Request> request, ResendBook::PageKey page);
    void forgetPage(ResendBook::PageKey page) { mBook.forgetPage(page); }
    std::vector<int32_t> subscribedCodes() const { return mBook.subscribedCodes(); }
    // Worker threads: a message received on the held client's connection (pushes give the
    // time its prices froze if it is lost).
    void noteReceived(const Vesk3Request& message) { mLastPush.note(message); }

private:
    void connectionStateChanged(const ConnectionStateEvent& event) override;
    void connectionLost(const std::vector<int32_t>& subscribedCodes) override;
    void reconnected(const std::shared_ptr<Vesk3Client>& client) override;

    const ConnectionRole mRole;
    const std::shared_ptr<GuiEventDispatcher> mDispatcher;
    const std::shared_ptr<GuiDeliveryQueue> mDelivery;
    std::mutex mSetMutex;  // one setClient at a time
    SharedRef<Vesk3Client> mClient;
    std::shared_ptr<ReconnectionPolicy> mPolicy;  // under mSetMutex
    ResendBook mBook;
    LastPushTime mLastPush;  // of the held client
};

}  // namespace nuvela
