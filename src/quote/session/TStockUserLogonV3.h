#pragma once
// The stock logon (opcode 100, the same packet as the quote logon). Direct mode when
// "this_is_not_boot" is "YES": result 0 and result 1 are both accepted, make the logon the
// client's master and leave error code 0; any other result byte is the refusal.
//
// Boot mode otherwise: logs on directly to the stock server that the last boot exchange
// chose (Vesk3Data's stockServer); 0 when it accepted, -1 when it did not or when no stock
// server is known.
#include "quote/session/Vesk3UserLogon.h"

namespace nuvela {

class TStockUserLogonV3 : public Vesk3UserLogon {
public:
    TStockUserLogonV3() = default;

protected:
    bool _isBoot() const override;
    void receiveBoot(const std::shared_ptr<Vesk3Context>& context) override;
    bool accepts(int32_t result) const override { return result == 0 || result == 1; }
    int32_t errorCodeFor(int32_t result) const override { return accepts(result) ? 0 : result; }
    const char* errorLogFormat() const override { return "股票loginError:%d"; }
};

}  // namespace nuvela
