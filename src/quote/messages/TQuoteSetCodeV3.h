#pragma once
// The subscription request (opcode 209, package type 0): the server pushes the changes of
// these products from now on. Body: u8 n, then n u16 code indexes; no reply is read.
//
// Subscriptions add up on a long connection and are never withdrawn, so the frame
// carries only the products not yet subscribed on the connection it goes out on; when
// every product already is, nothing is sent. More than 255 new products go out as
// further requests of this class.
#include "quote/Vesk3Request.h"
#include "quote/messages/CodeIndexList.h"

#include <cstdint>
#include <vector>

namespace nuvela {

class TQuoteSetCodeV3 : public Vesk3Request {
public:
    static constexpr int32_t kOpCode = 209;

    void addCode(int32_t codeIndex) { mCodes.add(codeIndex); }
    void reset() { mCodes.clear(); }
    const std::vector<int32_t>& codes() const { return mCodes.codes(); }

    int32_t getOperatingCode() const override { return kOpCode; }
    void sendContext(const std::shared_ptr<Vesk3Context>& context) override;
    void receiveContext(const std::shared_ptr<Vesk3Context>& context) override;

private:
    CodeIndexList mCodes;
};

}  // namespace nuvela
