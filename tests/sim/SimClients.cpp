/*
 * Builds a quote client on the loopback address with fixed sample credentials, and turns the
 * asynchronous logon into a blocking call.
 */
#include "SimClients.h"

#include "EventWaiter.h"
#include "quote/Vesk3Account.h"

namespace nuvela::simtest {

std::shared_ptr<Vesk3Client> newSimClient(int port) {
    auto account = std::make_shared<Vesk3Account>();
    account->set_host("127.0.0.1");
    account->set_port(port);
    account->set_user("trader01");
    account->set_password("nuvela");
    account->set_company("NV");
    auto client = Vesk3Client::newClient();
    client->set_account(std::move(account));
    return client;
}

int32_t logOn(const std::shared_ptr<Vesk3Client>& client, const std::shared_ptr<Vesk3Request>& logon) {
    auto waiter = std::make_shared<EventWaiter>();
    // The waiter is in place before the logon goes out, so even an immediate answer finds it.
    client->setListener(waiter);
    client->sendRequest(logon);
    if (!waiter->waitFor(logon)) return -100;
    return logon->getErrorCode();
}

}  // namespace nuvela::simtest
