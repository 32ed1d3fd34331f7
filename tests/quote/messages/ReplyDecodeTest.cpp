// Parsing the frames the server sends: counts that the data does not back, partial last
// records, forged sizes and replies cut short.
#include "MessageFrames.h"
#include "quote/TQuoteSyncTime.h"
#include "quote/Vesk3Client.h"
#include "quote/Vesk3Context.h"
#include "quote/messages/TCodeTableReq.h"
#include "quote/messages/TQuoteFixFileReq.h"
#include "quote/messages/TQuoteHisEx.h"
#include "quote/messages/TQuoteHisV3.h"
#include "quote/messages/TQuotePriceTableRes.h"
#include "quote/messages/TQuoteReqPriceTable.h"
#include "quote/messages/TQuoteZipHQV3.h"
#include "quote/messages/TServerSyncTime.h"
#include "quote/messages/TWebNeedCheckUser.h"
#include "support/FrameBuilder.h"
#include "support/protocol/QuoteRecordEncoder.h"
#include "support/protocol/QuoteReplyFrames.h"

#include <gtest/gtest.h>

namespace nuvela {
namespace {

using H = MessageFrames;

// Builds server frames by hand, has H::parsed or H::receive read them into message objects, and
// checks what the accessors return. The helpers append records to a FrameBuilder, then plus
// lengthens the frame or H::cut shortens it, so that the announced count and the bytes present can
// disagree. The expected rule throughout is that the data wins: record counts are limited to the
// whole records present. Where records are written one by one, their values follow from the code
// or position, so reading at a wrong offset shows up as wrong values.
_tCurrentHQ quoteOf(int32_t code) {
    _tCurrentHQ quote;
    quote.CodeIndex = code;
    quote.Last_Price = 1000 + code;
    quote.bspv[10].sellVol = code;
    return quote;
}

// Appends to the caller's builder and returns the same one. A count byte, where the message has
// one, must already be written, because it comes before the records.
FrameBuilder& withQuotes(FrameBuilder& frame, std::initializer_list<int32_t> codes) {
    for (const int32_t code : codes) QuoteRecordEncoder::write(frame, quoteOf(code));
    return frame;
}

// Adds filler and then rewrites the length field so that the header agrees with the longer frame.
// The length is little-endian in the first four bytes and leaves out the first ten, so a 114-byte
// frame stores 104. The frame must have at least those ten bytes, or the subtraction wraps around.
Bytes plus(Bytes frame, std::size_t extra) {
    Bytes grown = std::move(frame);
    grown.resize(grown.size() + extra, 0x5A);
    const auto body = static_cast<uint32_t>(grown.size() - 10);
    for (int i = 0; i < 4; ++i) grown[static_cast<std::size_t>(i)] = static_cast<uint8_t>(body >> (8 * i));
    return grown;
}

std::vector<int64_t> codesOf(const std::vector<TCurrentHQ>& records) {
    std::vector<int64_t> codes;
    for (const auto& record : records) codes.push_back(record._currentHQ().CodeIndex);
    return codes;
}

// The records start at byte 14, after a 13-byte header and the count byte, and each takes 227
// bytes. A cut at 14 + 2 * 227 + 100 = 568 therefore leaves two whole records and 100 bytes of the
// third, while the count byte still says three.
TEST(ReplyDecodeTest, SnapshotDropsRecordsTheFrameDoesNotHold) {
    struct Case {
        const char* name;
        Bytes frame;
        std::vector<int64_t> codes;
    };
    FrameBuilder three(123);
    three.writeByte(3);
    withQuotes(three, {5, 300, 7});
    // Both cut cases are made from this one frame, so they differ from the good case in length and
    // not in content.
    const Bytes whole = three.build();
    FrameBuilder none(123);
    none.writeByte(0);
    const Case cases[] = {
        {"three whole", whole, {5, 300, 7}},
        {"two and part of a third", H::cut(whole, 14 + 2 * 227 + 100), {5, 300}},
        {"announces three, holds two", H::cut(whole, 14 + 2 * 227), {5, 300}},
        {"none", none.build(), {}},
        {"header only", FrameBuilder(123).build(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto reply = H::parsed<TQuoteReqPriceTable>(c.frame);
        EXPECT_EQ(codesOf(reply->currentHQArray()), c.codes);
        // countItem has to give the number of records actually read, not the announced three,
        // since callers use it as the bound for itemByIndex.
        EXPECT_EQ(reply->countItem(), c.codes.size());
    }
    const auto reply = H::parsed<TQuoteReqPriceTable>(whole);
    // Compares a whole record and not just its code. For code 300 that includes a last price of
    // 1300 and a sell volume of 300 at depth index 10. The code itself is too large for one byte,
    // so a narrowed read would fail here.
    EXPECT_EQ(reply->itemByIndex(1)._currentHQ(), quoteOf(300));
}

// This push has no count byte: records follow the header until the data runs out. The 100 extra
// bytes are fewer than the 227 of a record, so they add nothing, and a frame with no body gives an
// empty list.
TEST(ReplyDecodeTest, PriceTablePushReadsRecordsToTheEnd) {
    FrameBuilder two(101);
    withQuotes(two, {5, 6});
    const Bytes exact = two.build();
    EXPECT_EQ(codesOf(H::parsed<TQuotePriceTableRes>(exact)->_hqs()), (std::vector<int64_t>{5, 6}));
    EXPECT_EQ(codesOf(H::parsed<TQuotePriceTableRes>(plus(exact, 100))->_hqs()), (std::vector<int64_t>{5, 6}));
    EXPECT_TRUE(H::parsed<TQuotePriceTableRes>(FrameBuilder(101).build())->_hqs().empty());
}

// Keeps the announced item count separate from the number of items written, so either can be the
// larger. Item i carries code i and value 100 + i, which lets the test check each item by its
// position.
Bytes fieldPush(int hour, int minute, int second, int announced, int whole, std::size_t extraBytes = 0) {
    FrameBuilder frame(111);
    frame.writeByte(hour).writeByte(minute).writeByte(second).writeWord(announced);
    for (int i = 0; i < whole; ++i) QuoteRecordEncoder::write(frame, TSingleHQV3(i, 9, 100 + i));
    return plus(frame.build(), extraBytes);
}

// The number of items is the smaller of the announced count and the whole items present. Five
// announced with two held gives two, and one announced with three held gives one. 65535 is the
// largest count the two-byte field can carry.
TEST(ReplyDecodeTest, FieldPushStopsAtTheEndOfData) {
    struct Case {
        const char* name;
        Bytes frame;
        std::size_t items;
    };
    const Case cases[] = {
        {"no items", fieldPush(9, 30, 5, 0, 0), 0},
        {"three items", fieldPush(9, 30, 5, 3, 3), 3},
        {"announces five, two whole and a partial one", fieldPush(9, 30, 5, 5, 2, 3), 2},
        {"announces 65535, holds one", fieldPush(9, 30, 5, 65535, 1), 1},
        {"fewer announced than held", fieldPush(9, 30, 5, 1, 3), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto push = H::parsed<TQuoteZipHQV3>(c.frame);
        EXPECT_EQ(push->_hour(), 9);
        EXPECT_EQ(push->_minute(), 30);
        EXPECT_EQ(push->_second(), 5);
        // Stops this case on a wrong size, because the loop below indexes up to the expected
        // count.
        ASSERT_EQ(push->_hqs().size(), c.items);
        for (std::size_t i = 0; i < c.items; ++i) {
            EXPECT_EQ(push->_hqs()[i]._codeIndex(), static_cast<int32_t>(i));
            EXPECT_EQ(push->_hqs()[i]._value(), 100 + static_cast<int32_t>(i));
        }
    }
    // As signed bytes these values would turn negative, with 200 becoming -56.
    EXPECT_EQ(H::parsed<TQuoteZipHQV3>(fieldPush(200, 255, 128, 0, 0))->_hour(), 200);  // zero-extended
}

TEST(ReplyDecodeTest, CodeTableAnswer) {
    // The data is 2 * 104 + 50 = 258 bytes, which is two whole 104-byte records and part of a
    // third, while the announced count is three.
    CodeTableAnswer answer{"FutureTable.dat", 9, true, 0, 3, Bytes(2 * 104 + 50, 0x11)};
    const auto reply = H::parsed<TCodeTableReq>(QuoteReplyFrames::codeTableReply(answer));
    EXPECT_EQ(reply->_resp_fileName(), "FutureTable.dat");
    EXPECT_EQ(reply->_resp_version(), 9u);
    EXPECT_TRUE(reply->_resp_isAll());
    EXPECT_EQ(reply->_resp_err(), 0);
    EXPECT_EQ(reply->_resp_codeNum(), 2);  // three announced, two whole records present
    // The count is corrected but the data is not trimmed: all 258 bytes are kept, including the 50
    // that make no whole record.
    EXPECT_EQ(reply->_resp_data(), answer.data);

    // The announced count stays at three here, so the zero expected below can come only from the
    // missing data.
    answer.data.clear();
    answer.isAll = false;
    answer.err = 2;
    const auto empty = H::parsed<TCodeTableReq>(QuoteReplyFrames::codeTableReply(answer));
    EXPECT_TRUE(empty->_resp_data().empty());
    EXPECT_EQ(empty->_resp_codeNum(), 0);
    EXPECT_FALSE(empty->_resp_isAll());
    EXPECT_EQ(empty->_resp_err(), 2);
}

// The record area is plain filler from plus, so tests using this frame can check how many records
// come out but not what is in them. Code index 5 and offset 40 are fixed and are checked again
// after parsing.
Bytes historyFrame(int kind, int resCode, std::size_t recordBytes) {
    FrameBuilder frame(110);
    frame.writeByte(kind).writeByte(resCode).writeWord(5).writeDWord(40);
    return plus(frame.build(), recordBytes);
}

// The kind byte decides which of the three lists the same sort of bytes end up in. Kind 0 turns 61
// bytes into two deals, kind 1 turns 52 bytes into two minutes, and kind 5 turns 120 bytes into
// three k-lines. An odd length such as 61 cannot be two equal records, so a remainder is dropped
// there.
TEST(ReplyDecodeTest, HistoryRecordsByKind) {
    struct Case {
        int kind;
        int resCode;
        std::size_t bytes;
        std::size_t deals, minutes, klines;
    };
    const Case cases[] = {
        {0, 0, 61, 2, 0, 0}, {1, 0, 52, 0, 2, 0}, {5, 0, 120, 0, 0, 3}, {21, 1, 40, 0, 0, 1},
        {4, 0, 39, 0, 0, 0}, {0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << ", " << c.bytes << " bytes");
        const auto reply = H::parsed<TQuoteHisV3>(historyFrame(c.kind, c.resCode, c.bytes));
        EXPECT_EQ(reply->_resp_deals().size(), c.deals);
        EXPECT_EQ(reply->_resp_minutes().size(), c.minutes);
        EXPECT_EQ(reply->_resp_klines().size(), c.klines);
        // At most one of the three expected numbers is nonzero in each row, so the sum is the size
        // of the list that was filled.
        EXPECT_EQ(reply->_resp_count(), c.deals + c.minutes + c.klines);
        EXPECT_EQ(reply->_resp_hisKind(), c.kind);
        EXPECT_EQ(reply->_resp_resCode(), c.resCode);
        EXPECT_EQ(reply->_resp_codeIndex(), 5);
        EXPECT_EQ(reply->_resp_offset(), 40);
    }
    // Before a reply arrives the data variant holds monostate, not an empty list of one of the
    // record types.
    const auto unanswered = std::make_shared<TQuoteHisV3>();
    EXPECT_TRUE(std::holds_alternative<std::monostate>(unanswered->_resp_data()));
}

// The announced size is written as given and is independent of contentBytes. The content follows a
// 256-byte name field, so the parser must step over the full width of that field and not just the
// eight letters of the name.
Bytes fileFrame(uint32_t announcedSize, std::size_t contentBytes) {
    FrameBuilder frame(216);
    frame.writeByte(0).writeDWord(announcedSize).writeByte(0).writeString("data.bin", 256);
    return plus(frame.build(), contentBytes);
}

// The kept length is limited both by the announced size and by the bytes present. 0x7FFFFFFF is a
// large positive size and is cut to the 10 bytes held. 0xFFFFFFF0 reads as -16 in a signed 32-bit
// field, and then nothing is kept.
TEST(ReplyDecodeTest, FileSizeIsCutToTheFrame) {
    struct Case {
        const char* name;
        uint32_t announced;
        std::size_t present;
        std::size_t kept;
    };
    const Case cases[] = {
        {"forged size", 0x7FFFFFFF, 10, 10},
        {"size beyond any frame", 0xFFFFFFF0, 10, 0},  // held as a negative size
        {"smaller than the data", 4, 10, 4},
        {"zero", 0, 10, 0},
        {"exact", 10, 10, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto reply = H::parsed<TQuoteFixFileReq>(fileFrame(c.announced, c.present));
        EXPECT_EQ(reply->_resp_data().size(), c.kept);
        // The size field still reports what the server announced, even when fewer bytes are kept.
        // Callers that need the real length must take it from the data.
        EXPECT_EQ(reply->_resp_fileSize(), static_cast<int32_t>(c.announced));
        EXPECT_EQ(reply->_resp_fileName(), "data.bin");
    }
}

TEST(ReplyDecodeTest, ClockRepliesTooShortForTheirTimeCarryNone) {
    const Bytes whole = QuoteReplyFrames::syncTimeReply(45000.25);
    // Keeps the 13-byte header and four bytes of the time, half of the eight that a double takes.
    const Bytes shortReply = H::cut(whole, 13 + 4);
    EXPECT_EQ(H::parsed<TQuoteSyncTime>(whole)->_time(), 45000.25);
    EXPECT_FALSE(H::parsed<TQuoteSyncTime>(shortReply)->_time());

    const Bytes push = QuoteReplyFrames::serverClockPush(45000.5);
    // The value is dereferenced on the next line, so a missing time has to end the test here.
    ASSERT_TRUE(H::parsed<TServerSyncTime>(push)->_time());
    EXPECT_EQ(H::parsed<TServerSyncTime>(push)->_time()->_value(), 45000.5);
    // Twenty bytes leave seven after the header, one short of a double.
    EXPECT_FALSE(H::parsed<TServerSyncTime>(H::cut(push, 20))->_time());
}

// The exchange becomes the client's master context only when the reply is complete and its result
// code is 0. A refusal still delivers its token and code, here 17 and 3. A reply one byte short
// changes neither, so both stay at their initial -1.
TEST(ReplyDecodeTest, UserCheckMakesItsExchangeMasterOnlyWhenAccepted) {
    struct Case {
        const char* name;
        Bytes frame;
        int32_t token, resCode;
        bool master;
    };
    const Bytes accepted = QuoteReplyFrames::checkUserReply({"", "alice", "secret", 4242, 0});
    const Case cases[] = {
        {"accepted", accepted, 4242, 0, true},
        {"refused", QuoteReplyFrames::checkUserReply({"", "alice", "secret", 17, 3}), 17, 3, false},
        {"cut short", H::cut(accepted, accepted.size() - 1), -1, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto client = Vesk3Client::newClient();
        auto check = std::make_shared<TWebNeedCheckUser>();
        const auto context = H::receive(check, c.frame, client);
        EXPECT_EQ(check->_token(), c.token);
        EXPECT_EQ(check->_resCode(), c.resCode);
        EXPECT_EQ(client->getMasterContext() == context, c.master);
        client->setMasterContext(nullptr);
    }
}

// Derives the address from the time, so the two items in the list differ in title, time and
// address, and mixing their fields would be noticed.
TServersideNews newsItem(uint32_t time, const std::string& title) {
    TServersideNews item;
    item.set_newsKind(3);
    item.set_newsTime(time);
    item.set_title(title);
    item.set_url("/n/" + std::to_string(time) + ".html");
    return item;
}

TEST(ReplyDecodeTest, NewsListReply) {
    NewsAnswer answer;
    answer.kind = 10;
    answer.offset = 10000001;
    answer.code.mar = 3;
    answer.condition = "reqkind=his";
    answer.news = {newsItem(1700000000, "first"), newsItem(1700000060, "second")};
    const Bytes frame = QuoteReplyFrames::newsReply(answer);

    const auto reply = H::parsed<TQuoteHisEx>(frame);
    ASSERT_TRUE(reply->_resp_data());
    ASSERT_EQ(reply->_resp_data()->size(), 2u);
    // Reading the second item checks the record length too, since a wrong step after the first
    // would shift all its fields.
    EXPECT_EQ(reply->_resp_data()->at(1)._title(), "second");
    EXPECT_EQ(reply->_resp_data()->at(1)._newsTime(), 1700000060u);
    EXPECT_EQ(reply->_resp_data()->at(1)._url(), "/n/1700000060.html");
    EXPECT_EQ(reply->_resp_hisKind(), 10);
    EXPECT_EQ(reply->_resp_offset(), 10000001);
    EXPECT_EQ(reply->_resp_code()._qa2().mar, 3);
    EXPECT_EQ(reply->_resp_condition(), "reqkind=his");

    // The 549 added bytes are less than one news record, so the list stays at two.
    EXPECT_EQ(H::parsed<TQuoteHisEx>(plus(frame, 549))->_resp_data()->size(), 2u);  // a partial third
    answer.news.clear();
    const auto empty = H::parsed<TQuoteHisEx>(QuoteReplyFrames::newsReply(answer));
    ASSERT_TRUE(empty->_resp_data());
    EXPECT_TRUE(empty->_resp_data()->empty());
    // An answer of kind 10 without news gives a list that is present but empty, while kind 0 gives
    // no list at all. Code that reads the list has to test for its presence first.
    answer.kind = 0;
    EXPECT_FALSE(H::parsed<TQuoteHisEx>(QuoteReplyFrames::newsReply(answer))->_resp_data());
}

}  // namespace
}  // namespace nuvela
