/*
 * Ties one client to its reconnection policy, its resend book and its last push time, and swaps
 * them together when the client changes. Requests pass through the book on their way to the
 * client, and the policy calls back here to save the codes of a lost connection and to replay the
 * book on the new one. States go through the delivery queue to the dispatcher.
 */
#include "quote/session/ClientSlot.h"

#include "quote/Vesk3Client.h"
#include "quote/Vesk3Request.h"
#include "quote/session/GuiDeliveryQueue.h"
#include "quote/session/GuiEventDispatcher.h"

namespace nuvela {

ClientSlot::ClientSlot(ConnectionRole role, std::shared_ptr<GuiEventDispatcher> dispatcher,
                       std::shared_ptr<GuiDeliveryQueue> delivery)
    : mRole(role), mDispatcher(std::move(dispatcher)), mDelivery(std::move(delivery)) {}

ClientSlot::~ClientSlot() {
    std::lock_guard<std::mutex> lock(mSetMutex);
    if (mPolicy) mPolicy->stop();
}

void ClientSlot::setClient(std::shared_ptr<Vesk3Client> client) {
    std::lock_guard<std::mutex> lock(mSetMutex);
    const auto previous = mClient.load();
    // Setting the held client again is a no-op, so its policy, book and push time survive.
    if (previous == client) return;
    if (mPolicy) {
        mPolicy->stop();
        mPolicy.reset();
    }
    mBook.clear();
    mLastPush.clear();
    mClient.store(client);
    // After the states the previous client's policy posted: the new client starts up.
    mDelivery->post([dispatcher = mDispatcher, role = mRole] { dispatcher->forgetState(role); });
    // Shut down after the store, so a sendRequest that starts now already finds the new client.
    if (previous) previous->shutdown();
    if (!client) return;
    client->setKeepAliveEnabled(true);
    ReconnectionPolicy::Observer& observer = *this;
    mPolicy = std::make_shared<ReconnectionPolicy>(client, mRole, observer);
    mPolicy->start();
}

bool ClientSlot::sendRequest(std::shared_ptr<Vesk3Request> request, ResendBook::PageKey page) {
    const auto client = mClient.load();
    if (!client || !request) return false;
    // Noted before sending, because the next line moves the request away.
    mBook.noteRequest(page, *request);
    client->sendRequest(std::move(request));
    return true;
}

void ClientSlot::connectionStateChanged(const ConnectionStateEvent& event) {
    ConnectionStateEvent told = event;
    told.pricesFrozenAt = mLastPush.pricesFrozenAt();
    // The task holds the dispatcher and its own copy of the event, not the slot, so it can run
    // after the slot is gone.
    mDelivery->post([dispatcher = mDispatcher, told] { dispatcher->deliverState(told); });
}

void ClientSlot::connectionLost(const std::vector<int32_t>& subscribedCodes) { mBook.addSubscribed(subscribedCodes); }

void ClientSlot::reconnected(const std::shared_ptr<Vesk3Client>& client) {
    for (auto& request : mBook.restoringRequests()) client->sendRequest(std::move(request));
}

}  // namespace nuvela
