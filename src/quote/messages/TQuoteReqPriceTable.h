#pragma once
// The snapshot request (opcode 123, package type 16): the current quotes of a list of
// products. Request body: u8 n, then n u16 code indexes. Reply body: u8 n, then n
// TCurrentHQ records of 227 bytes. Sent over the long connection; its reply arrives
// there as a new object of this class.
//
// One frame carries at most 255 codes: when more were added, the frame carries the
// first 255 and the rest go out as further requests of this class on the same client.
#include "quote/Vesk3Request.h"
#include "quote/messages/CodeIndexList.h"
#include "quote/messages/TCurrentHQ.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace nuvela {

class TQuoteReqPriceTable : public Vesk3Request {
public:
    static constexpr int32_t kOpCode = 123;
    static constexpr int32_t kPackageType = 16;

    void addCode(int32_t codeIndex) { mCodes.add(codeIndex); }
    void reset();
    const std::vector<int32_t>& codes() const { return mCodes.codes(); }

    const std::vector<TCurrentHQ>& currentHQArray() const { return mHQs; }
    std::size_t countItem() const { return mHQs.size(); }
    const TCurrentHQ& itemByIndex(std::size_t index) const { return mHQs.at(index); }

    int32_t getOperatingCode() const override { return kOpCode; }
    void sendContext(const std::shared_ptr<Vesk3Context>& context) override;
    void receiveContext(const std::shared_ptr<Vesk3Context>& context) override;

private:
    CodeIndexList mCodes;
    std::vector<TCurrentHQ> mHQs;
};

}  // namespace nuvela
