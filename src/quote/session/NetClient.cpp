/*
 * Routes page calls down to one of two client slots and client events up to the screen side, with
 * one dispatcher and one delivery queue shared by both slots. A request goes through slotFor,
 * which turns the product type into a slot or null, and the slot sends it. An event enters
 * onEvent, where the clock and receive bookkeeping are done under the mutex, and a closure is
 * queued that calls the dispatcher later. Listener and window calls go straight to the dispatcher.
 */
#include "quote/session/NetClient.h"

#include "foundation/catalogue/APData.h"
#include "quote/TQuoteSyncTime.h"
#include "quote/Vesk3Client.h"
#include "quote/Vesk3Context.h"
#include "quote/Vesk3Event.h"
#include "quote/messages/TDateTime.h"
#include "quote/session/ClientSlot.h"
#include "quote/session/GuiDeliveryQueue.h"
#include "quote/session/GuiEventDispatcher.h"
#include "quote/session/SessionPrototypes.h"

namespace nuvela {

// The heap-held shared_ptr has no static destructor, so a worker thread still inside onEvent at
// exit does not find the front destroyed.
NetClient& NetClient::getInstance() {
    static auto* instance = new std::shared_ptr<NetClient>(create());  // lives until exit
    return **instance;
}

std::shared_ptr<NetClient> NetClient::create() {
    registerSessionPrototypes();
    // The constructor is private, so make_shared cannot call it. The shared_ptr owner is required:
    // listener() relies on shared_from_this.
    return std::shared_ptr<NetClient>(new NetClient);
}

// Members are built in the order the header declares them. The dispatcher and queue must stay
// ahead of the slots, which receive them here.
NetClient::NetClient()
    : mDispatcher(std::make_shared<GuiEventDispatcher>()),
      mDelivery(std::make_shared<GuiDeliveryQueue>()),
      mFutures(std::make_unique<ClientSlot>(ConnectionRole::Futures, mDispatcher, mDelivery)),
      mStock(std::make_unique<ClientSlot>(ConnectionRole::Stock, mDispatcher, mDelivery)) {}

// Defined here, where ClientSlot is a complete type, as unique_ptr needs to delete it.
NetClient::~NetClient() = default;

std::shared_ptr<Vesk3Client> NetClient::netClient() const { return mFutures->client(); }
void NetClient::setNetClient(std::shared_ptr<Vesk3Client> client) { mFutures->setClient(std::move(client)); }
std::shared_ptr<Vesk3Client> NetClient::netStockClient() const { return mStock->client(); }
void NetClient::setNetStockClient(std::shared_ptr<Vesk3Client> client) { mStock->setClient(std::move(client)); }

ClientSlot* NetClient::slotFor(int32_t productType) const {
    switch (productType) {
    case static_cast<int32_t>(ConnectionRole::Futures): return mFutures.get();
    case static_cast<int32_t>(ConnectionRole::Stock): return mStock.get();
    default: return nullptr;
    }
}

std::shared_ptr<Vesk3Client> NetClient::clientForProductType(int32_t productType) const {
    const ClientSlot* slot = slotFor(productType);
    return slot ? slot->client() : nullptr;
}

bool NetClient::mayConcernProductType(const Vesk3Event& event, int32_t productType) const {
    const std::shared_ptr<Vesk3Context> context = event.getContext();
    // A named client is compared with the slot's current one, so while that slot is empty the
    // answer is false.
    const std::shared_ptr<Vesk3Client> client = context ? context->getClient() : nullptr;
    return !client || client == clientForProductType(productType);
}

void NetClient::reset() {
    mFutures->setClient(nullptr);
    mStock->setClient(nullptr);
    mDispatcher->setTarget(nullptr);
    mDispatcher->removeAllListener();
    mDispatcher->forgetStates();
}

bool NetClient::sendRequest(int32_t productType, std::shared_ptr<Vesk3Request> request, PageKey page) {
    ClientSlot* slot = slotFor(productType);
    return slot && slot->sendRequest(std::move(request), page);
}

void NetClient::forgetPage(PageKey page) {
    mFutures->forgetPage(page);
    mStock->forgetPage(page);
}

void NetClient::setViewDispatchTarget(ViewDispatchTarget* target) { mDispatcher->setTarget(target); }
void NetClient::addQuoteWindow(Vesk3EventListener* window) { mDispatcher->addQuoteWindow(window); }
void NetClient::removeQuoteWindow(Vesk3EventListener* window) { mDispatcher->removeQuoteWindow(window); }
void NetClient::addListener(ConnectionStateListener* listener) { mDispatcher->addListener(listener); }
void NetClient::removeListener(ConnectionStateListener* listener) { mDispatcher->removeListener(listener); }
void NetClient::removeAllListener() { mDispatcher->removeAllListener(); }
std::vector<ConnectionStateListener*> NetClient::listeners() const { return mDispatcher->listeners(); }
void NetClient::setListeners(std::vector<ConnectionStateListener*> listeners) {
    mDispatcher->setListeners(std::move(listeners));
}

void NetClient::onEvent(std::shared_ptr<Vesk3Event> event) {
    if (!event) return;
    // Held until the post is done, so two worker threads cannot queue their events in a different
    // order from their clock updates.
    std::lock_guard<std::mutex> lock(condition);
    const auto context = event->getContext();
    const auto request = context ? context->getRequest() : nullptr;
    if (const auto* sync = dynamic_cast<const TQuoteSyncTime*>(request.get())) {
        if (const auto days = sync->_time()) APData::setNowDateTime(TDateTime(*days).getNSDate());
    }
    const auto client = context ? context->getClient() : nullptr;
    // An event from a replaced client matches neither slot and is noted nowhere.
    if (request && client) {
        for (ClientSlot* slot : {mFutures.get(), mStock.get()}) {
            if (slot->client() == client) slot->noteReceived(*request);
        }
    }
    // The closure owns the dispatcher and the event but not this front, so it stays valid if the
    // front goes first.
    mDelivery->post([dispatcher = mDispatcher, event = std::move(event)] { dispatcher->deliver(event); });
}

}  // namespace nuvela
