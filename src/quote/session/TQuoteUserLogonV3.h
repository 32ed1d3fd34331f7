#pragma once
// The quote logon (opcode 100). Direct mode, when the property "this_is_not_boot" is set
// (callers set "YES"): logs on to the client's host with the logon packet of
// Vesk3UserLogon; result 0 is success and makes this logon the client's master.
//
// Boot mode, otherwise: sendContext only clears the client's host, and receiveContext runs
// the whole boot logon (BootLogon) on the exchange's thread: the boot exchange, the server
// choice, and a direct logon to the chosen server. Its error code then tells why it
// failed: -1 (failure text, malformed answer, no usable server), -3 (the account has
// ended), -4 (the boot or the logon exchange broke or ran past its deadline), or the
// inner logon's code (the server's refusal byte, -2 for an answer that is no logon answer).
#include "quote/session/Vesk3UserLogon.h"

namespace nuvela {

class TQuoteUserLogonV3 : public Vesk3UserLogon {
public:
    TQuoteUserLogonV3() = default;

    // Sent on the long connection, a logon makes that connection current again.
    bool isLogonRequest() const override { return true; }

protected:
    bool _isBoot() const override;
    void receiveBoot(const std::shared_ptr<Vesk3Context>& context) override;
    bool accepts(int32_t result) const override { return result == 0; }
    const char* errorLogFormat() const override { return "loginError:%d"; }
};

}  // namespace nuvela
