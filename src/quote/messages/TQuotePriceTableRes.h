#pragma once
// A push of whole current quotes (opcode 101), never sent by the client. Body: TCurrentHQ
// records of 227 bytes one after another to the end of the frame, with no count; a
// partial last record is dropped.
#include "quote/Vesk3Request.h"
#include "quote/messages/TCurrentHQ.h"

#include <cstdint>
#include <vector>

namespace nuvela {

class TQuotePriceTableRes : public Vesk3Request {
public:
    static constexpr int32_t kOpCode = 101;

    const std::vector<TCurrentHQ>& _hqs() const { return mHqs; }

    int32_t getOperatingCode() const override { return kOpCode; }
    void receiveContext(const std::shared_ptr<Vesk3Context>& context) override;

private:
    std::vector<TCurrentHQ> mHqs;
};

}  // namespace nuvela
