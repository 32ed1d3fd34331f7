#pragma once
// A range of history records of one product (opcode 110, package type 16), run on a
// connection of its own. Items of a series are numbered from 0, oldest first;
// beginIndex..endIndex is inclusive, 0 and 0 ask the whole series, a negative begin asks
// the newest endIndex items. The answer's offset is the index of its first record.
//
// Request body (77-byte frame): u16 code index, u8 kind, u32 begin, u32 end, f64 trading
// day (TDateTime, 0.0 when none), u32 0, 41 zero bytes. Answer body: u8 kind, u8 result
// code, u16 code index, u32 offset, then records to the end of the frame: kind 0 deals
// (TAcceptDailyHQ), kind 1 minute records (TAcceptMinHQ), any other kind K-line bars
// (TKLine); a partial last record is dropped.
#include "quote/Vesk3Request.h"
#include "quote/messages/TAcceptDailyHQ.h"
#include "quote/messages/TAcceptMinHQ.h"
#include "quote/messages/TDateTime.h"
#include "quote/messages/TKLine.h"

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace nuvela {

class TQuoteHisV3 : public Vesk3Request {
public:
    static constexpr int32_t kOpCode = 110;
    static constexpr int32_t kPackageType = 16;
    static constexpr int32_t kKindDeals = 0;
    static constexpr int32_t kKindMinutes = 1;

    // The answer's records; empty (monostate) until an answer was read.
    using Records = std::variant<std::monostate, std::vector<TAcceptDailyHQ>, std::vector<TAcceptMinHQ>,
                                 std::vector<TKLine>>;

    TQuoteHisV3() { set_packageType(kPackageType); }

    int32_t _codeIndex() const { return mCodeIndex; }
    void set_codeIndex(int32_t value) { mCodeIndex = value; }
    int32_t _hisKind() const { return mHisKind; }
    void set_hisKind(int32_t value) { mHisKind = value; }
    int32_t _beginIndex() const { return mBeginIndex; }
    void set_beginIndex(int32_t value) { mBeginIndex = value; }
    int32_t _endIndex() const { return mEndIndex; }
    void set_endIndex(int32_t value) { mEndIndex = value; }
    const std::optional<TDateTime>& _reqDate() const { return mReqDate; }
    void set_reqDate(std::optional<TDateTime> value) { mReqDate = value; }

    int32_t _resp_hisKind() const { return mRespHisKind; }
    int32_t _resp_resCode() const { return mRespResCode; }
    int32_t _resp_codeIndex() const { return mRespCodeIndex; }
    int32_t _resp_offset() const { return mRespOffset; }
    const Records& _resp_data() const { return mRespData; }
    // The records of one kind; empty when the answer held another kind.
    const std::vector<TAcceptDailyHQ>& _resp_deals() const { return recordsOf<TAcceptDailyHQ>(); }
    const std::vector<TAcceptMinHQ>& _resp_minutes() const { return recordsOf<TAcceptMinHQ>(); }
    const std::vector<TKLine>& _resp_klines() const { return recordsOf<TKLine>(); }
    std::size_t _resp_count() const;

    int32_t getOperatingCode() const override { return kOpCode; }
    bool isHistoryRequest() const override { return true; }
    void sendContext(const std::shared_ptr<Vesk3Context>& context) override;
    void receiveContext(const std::shared_ptr<Vesk3Context>& context) override;

private:
    template <class Record>
    const std::vector<Record>& recordsOf() const {
        static const std::vector<Record> kNone;
        const auto* records = std::get_if<std::vector<Record>>(&mRespData);
        return records != nullptr ? *records : kNone;
    }

    int32_t mCodeIndex = 0;
    int32_t mHisKind = 0;
    int32_t mBeginIndex = 0;
    int32_t mEndIndex = 0;
    std::optional<TDateTime> mReqDate;
    int32_t mRespHisKind = 0;
    int32_t mRespResCode = 0;
    int32_t mRespCodeIndex = 0;
    int32_t mRespOffset = 0;
    Records mRespData;
};

}  // namespace nuvela
