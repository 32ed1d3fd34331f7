/*
 * Runs boot mode unless the property is exactly "YES"; boot mode then has the remembered stock
 * server log on the same client and turns its yes or no into this request's error code.
 */
#include "quote/session/TStockUserLogonV3.h"

#include "quote/Vesk3Context.h"
#include "quote/messages/Vesk3Data.h"
#include "quote/messages/Vesk3SharedData.h"
#include "quote/session/RequestLogin_boot.h"
#include "quote/session/RequestLogin_server.h"

namespace nuvela {

namespace {
constexpr int32_t kNotAccepted = -1;
}  // namespace

bool TStockUserLogonV3::_isBoot() const {
    return getPropertyByName(RequestLogin_boot::fieldNotBoot()) != std::optional<std::string>(kYes);
}

void TStockUserLogonV3::receiveBoot(const std::shared_ptr<Vesk3Context>& context) {
    const auto server = Vesk3Data::getInstance().stockServer();
    const auto client = context->getClient();
    // Without a server or a client, no logon is tried and the code is -1.
    set_errorCode(server && client && server->doStockLogin(client) ? kSuccess : kNotAccepted);
}

}  // namespace nuvela
