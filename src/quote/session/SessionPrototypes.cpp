/*
 * Adds a factory for the quote logon to those of the quote messages; each call of it makes a fresh
 * request object.
 */
#include "quote/session/SessionPrototypes.h"

#include "quote/Vesk3PrototypeTable.h"
#include "quote/messages/QuoteMessagePrototypes.h"
#include "quote/session/TQuoteUserLogonV3.h"

#include <memory>

namespace nuvela {

void registerSessionPrototypes() {
    registerQuoteMessagePrototypes();
    Vesk3PrototypeTable::registerPrototype(TQuoteUserLogonV3::kOpCode, [] { return std::make_shared<TQuoteUserLogonV3>(); });
}

}  // namespace nuvela
