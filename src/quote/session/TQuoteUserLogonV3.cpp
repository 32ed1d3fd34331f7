/*
 * Treats any value of the property, even "NO", as direct mode, and leaves boot mode to a
 * BootLogon.
 */
#include "quote/session/TQuoteUserLogonV3.h"

#include "quote/session/BootLogon.h"
#include "quote/session/RequestLogin_boot.h"

namespace nuvela {

bool TQuoteUserLogonV3::_isBoot() const { return !getPropertyByName(RequestLogin_boot::fieldNotBoot()); }

void TQuoteUserLogonV3::receiveBoot(const std::shared_ptr<Vesk3Context>& context) { BootLogon(context).run(); }

}  // namespace nuvela
