// libFuzzer target: arbitrary bytes as they would arrive on a quote connection. The
// receive buffer cuts them into frames (with a small body cap), every frame goes through
// every parser of a reply or push, and the raw bytes through every record parser. Any
// crash, hang, sanitizer report or unbounded allocation is a finding.
#include "quote/TQuoteSyncTime.h"
#include "quote/Vesk3Context.h"
#include "quote/messages/TAcceptDailyHQ.h"
#include "quote/messages/TAcceptMinHQ.h"
#include "quote/messages/TCodeTableReq.h"
#include "quote/messages/TCurrentHQ.h"
#include "quote/messages/TDateTime.h"
#include "quote/messages/TKLine.h"
#include "quote/messages/TQuoteAlias2.h"
#include "quote/messages/TQuoteFixFileReq.h"
#include "quote/messages/TQuoteHisEx.h"
#include "quote/messages/TQuoteHisV3.h"
#include "quote/messages/TQuotePriceTableRes.h"
#include "quote/messages/TQuoteReqPriceTable.h"
#include "quote/messages/TQuoteZipHQV3.h"
#include "quote/messages/TServerSyncTime.h"
#include "quote/messages/TServersideNews.h"
#include "quote/messages/TSingleHQV3.h"
#include "quote/messages/TWebNeedCheckUser.h"
#include "quote/wire/Vesk3PacketBuffer.h"
#include "quote/wire/Vesk3Reader.h"
#include "quote/wire/Vesk3StreamBuffer.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace nuvela {
namespace {

// Inputs are at most a few KiB (-max_len), so a larger announced body can never be whole;
// the small cap keeps the receive buffer from zero-filling megabytes per input.
constexpr std::size_t kBodyCap = 1u << 14;

template <class Message>
void parseWith(const std::vector<uint8_t>& frame) {
    const auto rx = Vesk3PacketBuffer::rxBuffer();
    Vesk3InputStreamBuffer input(frame);
    rx->readStream(input, kBodyCap);
    const auto context = std::make_shared<Vesk3Context>();
    context->set_reader(rx->getStreamReader());
    auto message = std::make_shared<Message>();
    message->receiveContext(context);
}

void parseFrameEveryWay(const std::vector<uint8_t>& frame) {
    parseWith<TQuoteReqPriceTable>(frame);
    parseWith<TQuotePriceTableRes>(frame);
    parseWith<TQuoteZipHQV3>(frame);
    parseWith<TCodeTableReq>(frame);
    parseWith<TQuoteHisV3>(frame);
    parseWith<TQuoteFixFileReq>(frame);
    parseWith<TQuoteSyncTime>(frame);
    parseWith<TServerSyncTime>(frame);
    parseWith<TWebNeedCheckUser>(frame);
    parseWith<TQuoteHisEx>(frame);
}

template <class Record>
void readRecords(const std::vector<uint8_t>& bytes) {
    Vesk3Reader reader(Vesk3StreamBuffer::inputBufferWithData(bytes));
    while (!reader.isEOF()) {
        Record record;
        record.readStream(reader);
    }
}

void readRecordsEveryWay(const std::vector<uint8_t>& bytes) {
    readRecords<TCurrentHQ>(bytes);
    readRecords<TKLine>(bytes);
    readRecords<TAcceptDailyHQ>(bytes);
    readRecords<TAcceptMinHQ>(bytes);
    readRecords<TSingleHQV3>(bytes);
    readRecords<TServersideNews>(bytes);
    readRecords<TQuoteAlias2>(bytes);
    Vesk3Reader reader(Vesk3StreamBuffer::inputBufferWithData(bytes));
    TDateTime date;
    date.readStream(reader);
    (void)date.getNSDate();
}

}  // namespace
}  // namespace nuvela

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace nuvela;
    const std::vector<uint8_t> bytes(data, data + size);
    readRecordsEveryWay(bytes);
    // The bytes as a connection would carry them: frame after frame until they run out.
    Vesk3InputStreamBuffer stream(bytes);
    const auto rx = Vesk3PacketBuffer::rxBuffer();
    for (;;) {
        rx->reset();
        if (rx->readStream(stream, kBodyCap) != RxStatus::Frame) break;
        parseFrameEveryWay(rx->getData());
    }
    return 0;
}
