/*
 * Requests history for one product and decodes the answer into a vector of minute, deal or bar
 * records. The kind byte of the answer, not the requested kind, selects the record type, and the
 * variant mRespData holds the result. readRecords needs only kWireSize and decode from a record
 * type.
 */
#include "quote/messages/TQuoteHisV3.h"

#include "quote/Vesk3Context.h"
#include "quote/messages/WireRecordView.h"
#include "quote/wire/Vesk3Reader.h"
#include "quote/wire/Vesk3Writer.h"

#include <type_traits>

namespace nuvela {

namespace {

constexpr int kTailTextWidth = 41;

// Records of one kind until the frame ends; the record during which it ended is dropped.
template <class Record>
std::vector<Record> readRecords(Vesk3Reader& reader) {
    std::vector<Record> records;
    records.reserve(64);
    uint8_t bytes[Record::kWireSize];
    for (;;) {
        const std::size_t got = WireRecordView::readFrom(reader, bytes, Record::kWireSize);
        // With 40-byte bars, 100 remaining bytes give two records; the third read gets 20 and ends
        // the loop.
        if (got < Record::kWireSize) break;
        records.emplace_back(Record::decode(bytes, got));
    }
    return records;
}

}  // namespace

std::size_t TQuoteHisV3::_resp_count() const {
    return std::visit(
        [](const auto& records) -> std::size_t {
            // The empty alternative has no size(), so this branch must be settled at compile time.
            if constexpr (std::is_same_v<std::decay_t<decltype(records)>, std::monostate>)
                return 0;
            else
                return records.size();
        },
        mRespData);
}

void TQuoteHisV3::sendContext(const std::shared_ptr<Vesk3Context>& context) {
    set_packageType(kPackageType);
    Vesk3Request::sendContext(context);
    const auto writer = context->getOutputStreamWriter();
    writer->writeWord(mCodeIndex);
    writer->writeByte(mHisKind);
    writer->writeDWord(mBeginIndex);
    writer->writeDWord(mEndIndex);
    // An unset date is sent as 0.0, so the later fields keep their offsets. The copy is needed
    // because writeStream is not const.
    TDateTime date = mReqDate.value_or(TDateTime());
    date.writeStream(*writer);
    writer->writeDWord(0);
    writer->writeString(std::string(), kTailTextWidth);
}

void TQuoteHisV3::receiveContext(const std::shared_ptr<Vesk3Context>& context) {
    Vesk3Request::receiveContext(context);
    const auto reader = context->getInputStreamReader();
    const auto kind = static_cast<int32_t>(reader->readByte());
    const auto resCode = static_cast<int32_t>(reader->readByte());
    const auto codeIndex = static_cast<int32_t>(reader->readWord());
    const auto offset = static_cast<int32_t>(reader->readDWord());
    // Any kind other than these two is read as bars.
    if (kind == kKindMinutes)
        mRespData = readRecords<TAcceptMinHQ>(*reader);
    else if (kind == kKindDeals)
        mRespData = readRecords<TAcceptDailyHQ>(*reader);
    else
        mRespData = readRecords<TKLine>(*reader);
    mRespCodeIndex = codeIndex;
    mRespHisKind = kind;
    mRespOffset = offset;
    mRespResCode = resCode;
}

}  // namespace nuvela
