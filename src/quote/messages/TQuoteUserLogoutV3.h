#pragma once
// Logs the user off (opcode 215). Body: the account's company (64-byte text), user (24),
// password (24) and the registration code of the server it is logged on to (255): a
// 380-byte frame. Writing it ends the client's long connection (its master context is
// cleared). The answer is the frame header only.
#include "quote/Vesk3Request.h"

#include <cstdint>

namespace nuvela {

class TQuoteUserLogoutV3 : public Vesk3Request {
public:
    static constexpr int32_t kOpCode = 215;

    int32_t getOperatingCode() const override { return kOpCode; }
    void sendContext(const std::shared_ptr<Vesk3Context>& context) override;
};

}  // namespace nuvela
