/*
 * Logs a futures and a stock client on to the simulator and joins them to one front and one page.
 * logIn() must succeed before subscribe() or history(), since it creates the clients and hands
 * them to the front. Subscriptions go through the front under the page's key, while history goes
 * straight to one client and blocks for its answer. runUntil() drains the queue of GUI work on the
 * calling thread.
 */
#include "SimSession.h"

#include "SimClients.h"

#include "quote/messages/TQuoteReqPriceTable.h"
#include "quote/messages/TQuoteSetCodeV3.h"
#include "quote/session/RequestLogin_boot.h"
#include "quote/session/TQuoteUserLogonV3.h"
#include "quote/session/TStockUserLogonV3.h"

namespace nuvela::simtest {

namespace {
constexpr const char* kHost = "127.0.0.1";
}  // namespace

SimSession::SimSession(const SimPorts& ports) : ports_(ports) {
    gui_.install();
    front_ = NetClient::create();
    front_->setViewDispatchTarget(&page_);
}

SimSession::~SimSession() {
    // The order matters: the front ends the clients, queued work then runs while the page still
    // exists, and the front is released last. Left to the members' own destruction, page_ would go
    // before front_, which was given its address.
    front_->reset();  // ends both clients on purpose
    gui_.runPending();
    front_.reset();
}

bool SimSession::logIn(std::string& error) {
    futures_ = newSimClient(ports_.boot);  // boot mode: the boot list names the quote server
    // Success is 0; any other code ends up in the error text.
    if (const int32_t code = logOn(futures_, std::make_shared<TQuoteUserLogonV3>()); code != 0) {
        error = "futures logon through the boot server: " + std::to_string(code);
        return false;
    }
    stock_ = newSimClient(ports_.stock);
    stock_->setHost(kHost, ports_.stock);
    auto stockLogon = std::make_shared<TStockUserLogonV3>();
    stockLogon->setPropertyValue("YES", RequestLogin_boot::fieldNotBoot());
    if (const int32_t code = logOn(stock_, stockLogon); code != 0) {
        error = "stock logon: " + std::to_string(code);
        return false;
    }
    // Reached only when both logons succeeded, so a failed login leaves the front without clients.
    // Slots 0 and 1 match the product types client() takes.
    page_.setClient(futures_.get(), 0);
    page_.setClient(stock_.get(), 1);
    futures_->setListener(front_->listener());
    stock_->setListener(front_->listener());
    front_->setNetClient(futures_);
    front_->setNetStockClient(stock_);
    return true;
}

void SimSession::subscribe(int32_t productType, const std::vector<int32_t>& codes) {
    auto snapshot = std::make_shared<TQuoteReqPriceTable>();
    auto subscription = std::make_shared<TQuoteSetCodeV3>();
    for (const int32_t code : codes) {
        // The page knows each product before the requests go out, so no answer can arrive for one
        // it isn't watching yet.
        page_.watch(productType, code);
        snapshot->addCode(code);
        subscription->addCode(code);
    }
    const NetClient::PageKey pageKey = &page_;
    front_->sendRequest(productType, snapshot, pageKey);
    front_->sendRequest(productType, subscription, pageKey);
}

std::shared_ptr<TQuoteHisV3> SimSession::history(int32_t productType, int32_t codeIndex, int32_t kind, int32_t begin,
                                                 int32_t end, std::optional<TDateTime> date) {
    auto request = std::make_shared<TQuoteHisV3>();
    request->set_codeIndex(codeIndex);
    request->set_hisKind(kind);
    request->set_beginIndex(begin);
    request->set_endIndex(end);
    request->set_reqDate(date);
    auto waiter = std::make_shared<EventWaiter>();
    // Set before sending, so that a quick answer can't be missed. The answer is read from the
    // request object itself, which is why that is returned.
    request->setListener(waiter);
    client(productType)->sendRequest(request);
    if (!waiter->waitFor(request)) return nullptr;
    return request;
}

bool SimSession::runUntil(const std::function<bool()>& predicate, Millis timeout) {
    return gui_.runUntil(predicate, timeout);
}

// Every type other than 0 means stock. The result is null until logIn() has created that client.
std::shared_ptr<Vesk3Client> SimSession::client(int32_t productType) const { return productType == 0 ? futures_ : stock_; }

}  // namespace nuvela::simtest
