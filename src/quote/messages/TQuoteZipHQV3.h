#pragma once
// A push of changed quote fields (opcode 111), never sent by the client. Body: u8 hour,
// u8 minute, u8 second (one time of day for all items), u16 n, then n items of 7 bytes
// (TSingleHQV3). Parsing stops at the end of the frame: a partial last item is dropped
// and an announced count beyond the data adds nothing.
#include "quote/Vesk3Request.h"
#include "quote/messages/TSingleHQV3.h"

#include <cstdint>
#include <vector>

namespace nuvela {

class TQuoteZipHQV3 : public Vesk3Request {
public:
    static constexpr int32_t kOpCode = 111;

    int32_t _hour() const { return mHour; }
    int32_t _minute() const { return mMinute; }
    int32_t _second() const { return mSecond; }
    const std::vector<TSingleHQV3>& _hqs() const { return mHqs; }

    int32_t getOperatingCode() const override { return kOpCode; }
    void receiveContext(const std::shared_ptr<Vesk3Context>& context) override;
    // The body after the header, from a field reader.
    void readBody(Vesk3Reader& reader);

private:
    int32_t mHour = 0;
    int32_t mMinute = 0;
    int32_t mSecond = 0;
    std::vector<TSingleHQV3> mHqs;
};

}  // namespace nuvela
