/*
 * Builds complete frames: each builder opens a FrameBuilder with its message number, writes the
 * head fields in wire order, lets QuoteRecordEncoder append the records and returns the finished
 * bytes. Nothing is kept between calls. slice() and size() work on a HistorySeries of whichever
 * record type it holds, so a page can be cut first and then passed to historyReply() with its
 * offset.
 */
#include "support/protocol/QuoteReplyFrames.h"

#include "platform/Gb18030.h"
#include "support/protocol/QuoteRecordEncoder.h"

#include <algorithm>

namespace nuvela {

namespace {

constexpr uint16_t kSnapshot = 123;
constexpr uint16_t kPriceTablePush = 101;
constexpr uint16_t kFieldPush = 111;
constexpr uint16_t kCodeTable = 107;
constexpr uint16_t kHistory = 110;
constexpr uint16_t kSyncTime = 120;
constexpr uint16_t kServerClock = 119;
constexpr uint16_t kCheckUser = 205;
constexpr uint16_t kHistoryEx = 147;

}  // namespace

Bytes QuoteReplyFrames::snapshotReply(const std::vector<_tCurrentHQ>& quotes) {
    FrameBuilder frame(kSnapshot);
    // The count travels in one byte, so of 300 quotes the first 255 are sent and the count still
    // matches the records.
    const std::size_t count = std::min<std::size_t>(quotes.size(), 255);
    frame.writeByte(static_cast<int64_t>(count));
    for (std::size_t i = 0; i < count; ++i) QuoteRecordEncoder::write(frame, quotes[i]);
    return frame.build();
}

Bytes QuoteReplyFrames::priceTablePush(const std::vector<_tCurrentHQ>& quotes) {
    FrameBuilder frame(kPriceTablePush);
    // No count precedes the records; the number of quotes shows only in the body's length, 227
    // bytes for each.
    for (const auto& quote : quotes) QuoteRecordEncoder::write(frame, quote);
    return frame.build();
}

Bytes QuoteReplyFrames::fieldPush(int hour, int minute, int second, const std::vector<TSingleHQV3>& changes) {
    FrameBuilder frame(kFieldPush);
    frame.writeByte(hour).writeByte(minute).writeByte(second).writeWord(static_cast<int64_t>(changes.size()));
    for (const auto& change : changes) QuoteRecordEncoder::write(frame, change);
    return frame.build();
}

Bytes QuoteReplyFrames::codeTableReply(const CodeTableAnswer& answer) {
    FrameBuilder frame(kCodeTable);
    frame.writeString(answer.fileName, 30).writeDWord(answer.version).writeByte(answer.isAll ? 1 : 0);
    // The announced count and the data are written independently, so an answer can carry a count
    // that disagrees with its records. The data starts at byte 38 of the body: 30 + 4 + 1 + 1 + 2.
    frame.writeByte(answer.err).writeWord(answer.codeNum).writeRaw(answer.data);
    return frame.build();
}

Bytes QuoteReplyFrames::historyReply(int32_t kind, int32_t resCode, int32_t codeIndex, int32_t offset,
                                     const HistorySeries& records) {
    FrameBuilder frame(kHistory);
    frame.writeByte(kind).writeByte(resCode).writeWord(codeIndex).writeDWord(offset);
    // The type held by the variant picks the record layout; kind is not checked against it, so the
    // caller must pass a matching pair.
    std::visit([&frame](const auto& list) {
        for (const auto& record : list) QuoteRecordEncoder::write(frame, record);
    }, records);
    return frame.build();
}

Bytes QuoteReplyFrames::syncTimeReply(double days) { return FrameBuilder(kSyncTime).writeDouble(days).build(); }

Bytes QuoteReplyFrames::serverClockPush(double days) { return FrameBuilder(kServerClock).writeDouble(days).build(); }

Bytes QuoteReplyFrames::checkUserReply(const CheckUserAnswer& answer) {
    FrameBuilder frame(kCheckUser);
    frame.writeString(answer.group, 21).writeString(answer.user, 21).writeString(answer.password, 17);
    // The zeros hold the places of fields the answer has no values for. Without them resCode would
    // not land on byte 74 of the body.
    frame.writeByte(0).writeDWord(answer.token).writeDWord(0).writeDWord(0).writeWord(0).writeByte(answer.resCode);
    return frame.build();
}

Bytes QuoteReplyFrames::newsReply(const NewsAnswer& answer) {
    FrameBuilder frame(kHistoryEx, 16);
    frame.writeByte(answer.kind).writeByte(answer.resCode).writeWord(0).writeDWord(answer.offset);
    frame.writeDWord(answer.basePrice).writeWord(answer.code.mar);
    frame.writeRaw(Bytes(answer.code.alias2.begin(), answer.code.alias2.end()));
    // The condition field is as wide as its encoded text and the terminating zero.
    const auto encoded = utf8ToGb18030(answer.condition);
    // Two Chinese characters usually take 4 bytes in GB 18030, though 6 in UTF-8, giving a width
    // of 5. A text that is empty or cannot be converted gives 1.
    const int width = static_cast<int>(encoded ? encoded->size() : 0) + 1;
    frame.writeWord(width).writeString(answer.condition, width);
    if (answer.kind == 10) {
        for (const auto& item : answer.news) QuoteRecordEncoder::write(frame, item);
    }
    return frame.build();
}

HistorySeries QuoteReplyFrames::slice(const HistorySeries& series, std::size_t offset, std::size_t count) {
    return std::visit([offset, count](const auto& list) -> HistorySeries {
        // Both ends are clamped to the list: from 10 items, offset 8 and count 5 give items 8 and
        // 9, and offset 12 gives an empty list of the same record type.
        const std::size_t first = std::min(offset, list.size());
        const std::size_t last = std::min(first + count, list.size());
        return std::decay_t<decltype(list)>(list.begin() + static_cast<std::ptrdiff_t>(first),
                                            list.begin() + static_cast<std::ptrdiff_t>(last));
    }, series);
}

std::size_t QuoteReplyFrames::size(const HistorySeries& series) {
    return std::visit([](const auto& list) { return list.size(); }, series);
}

}  // namespace nuvela
