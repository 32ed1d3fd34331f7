// Parsing costs of the quote messages on the receive path of the long connection: the
// frame is read into a receive buffer (as from a socket), then a fresh message parses it.
#include "quote/Vesk3Context.h"
#include "quote/messages/QuoteFieldId.h"
#include "quote/messages/TCurrentHQ.h"
#include "quote/messages/TQuoteHisV3.h"
#include "quote/messages/TQuoteReqPriceTable.h"
#include "quote/messages/TQuoteZipHQV3.h"
#include "quote/wire/Vesk3PacketBuffer.h"
#include "quote/wire/Vesk3StreamBuffer.h"
#include "quote/wire/Vesk3Writer.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

namespace nuvela {
namespace {

using Bytes = std::vector<uint8_t>;

// A socket stand-in: hands out the frame's bytes without copying them first.
class FrameSource final : public Vesk3InputStream {
public:
    explicit FrameSource(const Bytes& frame) : frame_(frame) {}
    void rewind() { at_ = 0; }
    int64_t readData(uint8_t* destination, int64_t length) override {
        // Clamps to what is left, so a frame longer than one request is handed out over several
        // calls; once at_ reaches the end, each call returns 0 until rewind().
        const auto count = std::min<std::size_t>(static_cast<std::size_t>(length), frame_.size() - at_);
        std::memcpy(destination, frame_.data() + at_, count);
        at_ += count;
        return static_cast<int64_t>(count);
    }
    void close() override {}

private:
    // Held by reference: the vector must outlive the source, as the local `bytes` declared before
    // it does in each benchmark.
    const Bytes& frame_;
    std::size_t at_ = 0;
};

// Builds a frame with the wire codec: header, then whatever `body` writes.
template <class Body>
Bytes frame(uint16_t opcode, Body body) {
    const auto tx = Vesk3PacketBuffer::txBuffer();
    auto writer = tx->getStreamWriter();
    // The header takes 4 + 1 + 1 + 4 + 2 + 1 = 13 bytes; only the opcode gets a value here, and
    // the body must follow directly.
    writer->writeDWord(0);
    writer->writeByte(0);
    writer->writeByte(0);
    writer->writeDWord(0);
    writer->writeWord(opcode);
    writer->writeByte(0);
    body(*writer);
    Vesk3OutputStreamBuffer out(tx->getData().size());
    tx->writeStream(out);
    return out.getData();
}

// Reads the frame into the receive buffer and lets a new message parse it.
template <class Message>
std::shared_ptr<Message> receive(FrameSource& source, const std::shared_ptr<Vesk3PacketBufferRx>& rx) {
    // One source and one receive buffer serve each iteration; without the rewind the second read
    // would find the source used up and get 0 bytes.
    source.rewind();
    rx->reset();
    rx->readStream(source);
    // Message and context are created on each call, so their allocation is part of the measured
    // time, while the receive buffer is reused.
    auto message = std::make_shared<Message>();
    const auto context = std::make_shared<Vesk3Context>();
    context->set_reader(rx->getStreamReader());
    message->receiveContext(context);
    return message;
}

void BM_SnapshotDecode(benchmark::State& state) {
    // 255 is the largest count that the single count byte in front of the records can carry.
    constexpr int kRecords = 255;
    const Bytes bytes = frame(123, [](Vesk3Writer& w) {
        w.writeByte(kRecords);
        for (int r = 0; r < kRecords; ++r) {
            // The pattern shifts by 31 per record, so neighbours differ: record 1 starts with 31,
            // record 9 with 279 & 0xFF = 23.
            for (std::size_t i = 0; i < TCurrentHQ::kWireSize; ++i) w.writeByte((r * 31 + static_cast<int>(i)) & 0xFF);
        }
    });
    FrameSource source(bytes);
    const auto rx = Vesk3PacketBuffer::rxBuffer();
    for (auto _ : state) {
        const auto reply = receive<TQuoteReqPriceTable>(source, rx);
        benchmark::DoNotOptimize(reply->countItem());
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_SnapshotDecode);

constexpr int kPushItems = 500;
constexpr int kPageRecords = 2000;

// Builds one push of 500 items of 2 + 1 + 4 = 7 bytes after 5 leading bytes, which with the header
// makes 13 + 5 + 3500 = 3518 bytes. The fixed seed gives the same bytes on each call, so decoding
// and the plain copy are timed on equal input.
Bytes pushFrame() {
    std::mt19937 random(11);
    const int32_t ids[] = {QuoteFieldId::kLast, QuoteFieldId::kVolume, QuoteFieldId::kTurnover,
                           QuoteFieldId::kOpenInterest, QuoteFieldId::kCurrentVolume, 14, 15, 16, 17, 49, 68};
    return frame(111, [&](Vesk3Writer& w) {
        w.writeByte(10);
        w.writeByte(15);
        w.writeByte(30);
        w.writeWord(kPushItems);
        for (int i = 0; i < kPushItems; ++i) {
            // Codes fall in 0..1999, the range BM_PushDecodeApply gives rows to; repeats are
            // possible, so one push may update a record more than once.
            w.writeWord(static_cast<int64_t>(random() % kPageRecords));
            w.writeByte(ids[random() % std::size(ids)]);
            w.writeDWord(static_cast<int64_t>(random()));
        }
    });
}

// Times parsing a push together with applying it to the page's records. The records and the index
// are built before the timed loop and carry over between iterations, so from the second pass on
// the same values land on records already updated.
void BM_PushDecodeApply(benchmark::State& state) {
    const Bytes bytes = pushFrame();
    FrameSource source(bytes);
    const auto rx = Vesk3PacketBuffer::rxBuffer();
    // The page's records, found by code index.
    std::vector<TCurrentHQ> records(kPageRecords);
    // One entry for each 16-bit value, so the uint16_t cast in the loop keeps the lookup in range
    // without a bounds check; -1 marks a code with no record.
    std::vector<int32_t> rowOfCode(65536, -1);
    for (int row = 0; row < kPageRecords; ++row) {
        _tCurrentHQ quote;
        quote.CodeIndex = row;
        // The LL matters: the product, 3,913,660,800, would overflow a 32-bit int.
        quote.UpdateTime = 45297LL * 86400;
        records[static_cast<std::size_t>(row)].set_currentHQ(quote);
        rowOfCode[static_cast<std::size_t>(row)] = row;
    }
    for (auto _ : state) {
        const auto push = receive<TQuoteZipHQV3>(source, rx);
        const int hour = push->_hour(), minute = push->_minute(), second = push->_second();
        for (const auto& item : push->_hqs()) {
            const int32_t row = rowOfCode[static_cast<uint16_t>(item._codeIndex())];
            if (row < 0) continue;
            records[static_cast<std::size_t>(row)].resetTCurrentHQByHQType(item._hqType(), item.widenedValue(), hour,
                                                                           minute, second);
        }
        // Nothing reads the records afterwards, so this barrier makes the compiler treat the
        // stores to them as observed.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPushItems);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_PushDecodeApply);

// The floor: copying the bytes of the same push frame once.
void BM_Memcpy(benchmark::State& state) {
    const Bytes bytes = pushFrame();
    Bytes target(bytes.size());
    for (auto _ : state) {
        std::memcpy(target.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    // Counted in push items like BM_PushDecodeApply, so the two item rates can be compared
    // directly.
    state.SetItemsProcessed(state.iterations() * kPushItems);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_Memcpy);

void BM_HistoryDecode(benchmark::State& state) {
    constexpr int kBars = 10000;
    const Bytes bytes = frame(110, [](Vesk3Writer& w) {
        w.writeByte(4);
        w.writeByte(0);
        w.writeWord(5);
        w.writeDWord(0);
        // Each bar is ten 4-byte fields, so the body is 8 + 10000 * 40 = 400,008 bytes; the values
        // rise through the frame, e.g. bar 3, field 4 holds 34.
        for (int bar = 0; bar < kBars; ++bar) {
            for (int field = 0; field < 10; ++field) w.writeDWord(bar * 10 + field);
        }
    });
    FrameSource source(bytes);
    const auto rx = Vesk3PacketBuffer::rxBuffer();
    for (auto _ : state) {
        const auto reply = receive<TQuoteHisV3>(source, rx);
        benchmark::DoNotOptimize(reply->_resp_count());
    }
    state.SetItemsProcessed(state.iterations() * kBars);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_HistoryDecode);

}  // namespace
}  // namespace nuvela
