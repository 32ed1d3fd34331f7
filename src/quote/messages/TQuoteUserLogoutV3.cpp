/*
 * Writes the logoff frame from the client's account and the registration code held by its logon
 * request, then ends the long connection. The master context is the link: it supplies the logon
 * request and is what gets cleared afterwards.
 */
#include "quote/messages/TQuoteUserLogoutV3.h"

#include "quote/Vesk3Account.h"
#include "quote/Vesk3Client.h"
#include "quote/Vesk3Context.h"
#include "quote/Vesk3Keys.h"
#include "quote/wire/Vesk3Writer.h"

namespace nuvela {

namespace {

// The four widths add up to 367 bytes, which leaves 13 of the 380-byte frame for the header.
constexpr int kCompanyWidth = 64;
constexpr int kUserWidth = 24;
constexpr int kPasswordWidth = 24;
constexpr int kRegCodeWidth = 255;

}  // namespace

void TQuoteUserLogoutV3::sendContext(const std::shared_ptr<Vesk3Context>& context) {
    Vesk3Request::sendContext(context);
    const auto writer = context->getOutputStreamWriter();
    const auto client = context->getClient();
    const auto account = client ? client->getAccount() : nullptr;
    // Taken once and kept, so the comparison at the end is against the connection whose
    // registration code was written.
    const auto master = client ? client->getMasterContext() : nullptr;
    const auto logon = master ? master->getRequest() : nullptr;
    std::optional<std::string> regCode = logon ? logon->getPropertyByName(Vesk3Keys::regCode()) : std::nullopt;
    writer->writeString(account ? std::optional<std::string>(account->getCompany()) : std::nullopt, kCompanyWidth);
    writer->writeString(account ? std::optional<std::string>(account->getUser()) : std::nullopt, kUserWidth);
    writer->writeString(account ? std::optional<std::string>(account->getPassword()) : std::nullopt, kPasswordWidth);
    writer->writeString(regCode, kRegCodeWidth);
    // Only the connection this logout was written for ends; a newer one stays.
    if (client && master) client->compareAndSetMasterContext(master, nullptr);
}

}  // namespace nuvela
