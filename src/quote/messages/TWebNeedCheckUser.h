#pragma once
// The second-generation user check (opcode 205, package type 0): yields a token. Request
// body (74 bytes): the account's group (21-byte text), user (21), password (17), u8 0,
// three u32 0, u16 0. Answer body: the three texts again, u8, u32 token, u32, u32, u16,
// u8 result code (0 accepted).
//
// An accepted check makes its exchange the client's master context, so its connection
// stays open as the client's long connection; a refused check, or an answer cut short,
// leaves the connection to close.
#include "quote/messages/Vesk2Request.h"

#include <cstdint>

namespace nuvela {

class TWebNeedCheckUser : public Vesk2Request {
public:
    static constexpr int32_t kOpCode = 205;
    static constexpr int32_t kAccepted = 0;

    int32_t _token() const { return mToken; }
    void set_token(int32_t value) { mToken = value; }
    int32_t _resCode() const { return mResCode; }
    void set_resCode(int32_t value) { mResCode = value; }

    int32_t getOperatingCode() const override { return kOpCode; }
    void sendContext(const std::shared_ptr<Vesk3Context>& context) override;
    void receiveContext(const std::shared_ptr<Vesk3Context>& context) override;

private:
    int32_t mToken = -1;
    int32_t mResCode = -1;
};

}  // namespace nuvela
