// The wire records: every field at its offset and width, the widening rule (unsigned
// fields zero-extended, i16 sign-extended), and records cut short.
#include "MessageFrames.h"
#include "quote/messages/TAcceptDailyHQ.h"
#include "quote/messages/TAcceptMinHQ.h"
#include "quote/messages/TCurrentHQ.h"
#include "quote/messages/TDateTime.h"
#include "quote/messages/TKLine.h"
#include "quote/messages/TQuoteAlias2.h"
#include "quote/messages/TServersideNews.h"
#include "quote/messages/TSingleHQV3.h"
#include "quote/wire/Vesk3Reader.h"
#include "quote/wire/Vesk3StreamBuffer.h"
#include "quote/wire/Vesk3Writer.h"
#include "support/FrameBuilder.h"
#include "support/protocol/QuoteRecordEncoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace nuvela {
namespace {

// Builds wire records byte by byte, decodes them and compares the result with hand-computed
// values. put() stores a number low byte first, and at() throws if an offset lies outside the
// buffer. decode() runs a record's readStream() over the bytes and keeps the reader's end flag
// beside the result; expectFields() repeats that for a table of rows, one non-zero field at a
// time. Further tests cover truncated input, the conversion of day counts, and writing followed by
// reading. The tests share no state, so they can run in any order.
void put(Bytes& bytes, std::size_t offset, int width, uint64_t value) {
    for (int i = 0; i < width; ++i) bytes.at(offset + static_cast<std::size_t>(i)) = static_cast<uint8_t>(value >> (8 * i));
}

// Pairs the record with the reader's end flag, because the reader itself is gone once decode()
// returns.
template <class Record>
struct Decoded {
    Record record;
    bool eof;
};

// Needs a Record that can be default-constructed. The flag is sampled after readStream(), so it
// tells whether that read ran out of bytes. A buffer of exactly the record's size leaves it false,
// as expectFields() checks; consuming the last byte is not yet end of input.
template <class Record>
Decoded<Record> decode(const Bytes& bytes) {
    Vesk3Reader reader(Vesk3StreamBuffer::inputBufferWithData(bytes));
    Record record;
    record.readStream(reader);
    return {record, reader.isEOF()};
}

// One table row: the low `width` bytes of `wire` go in at `offset`, and `expected` is the field's
// value after widening. int64_t holds both 4294967295 and -1, so a field widened with the wrong
// sign can't pass: 0xFFFFFFFF read as signed would give -1.
template <class Data>
struct FieldCase {
    const char* name;
    std::size_t offset;
    int width;
    uint64_t wire;
    int64_t expected;
    std::function<int64_t(const Data&)> get;
};

// Each row puts one value at its offset in an otherwise zero record of full size.
template <class Record, class Data>
void expectFields(const std::vector<FieldCase<Data>>& cases, const std::function<Data(const Record&)>& data) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh zero buffer for each row keeps earlier values out. A parser that reads the field
        // from a place not overlapping these bytes gets 0 and fails the row, and SCOPED_TRACE puts
        // the row's name in the failure message.
        Bytes bytes(Record::kWireSize, 0);
        put(bytes, c.offset, c.width, c.wire);
        const auto decoded = decode<Record>(bytes);
        EXPECT_FALSE(decoded.eof);
        EXPECT_EQ(c.get(data(decoded.record)), c.expected);
    }
}

using Q = _tCurrentHQ;

TEST(TCurrentHQDecodeTest, EveryFieldAtItsOffset) {
    // Small values differ from row to row so that swapped fields show up, while values with the
    // top bit set prove zero extension. Price levels count from 1 and take 16 bytes each, so level
    // n starts at 67 + 16 * (n - 1). For level 10 that is 211, and sellVol, 12 bytes further in,
    // lies at 223.
    std::vector<FieldCase<Q>> cases = {
        {"CodeIndex", 0, 2, 0xFFFF, 65535, [](const Q& q) { return q.CodeIndex; }},
        {"UpdateTime", 2, 4, 3913689600u, 3913689600, [](const Q& q) { return q.UpdateTime; }},
        {"XFlag", 6, 1, 0xFE, 254, [](const Q& q) { return q.XFlag; }},
        {"Open_Price", 7, 4, 101, 101, [](const Q& q) { return q.Open_Price; }},
        {"High_Price", 11, 4, 102, 102, [](const Q& q) { return q.High_Price; }},
        {"Low_Price", 15, 4, 103, 103, [](const Q& q) { return q.Low_Price; }},
        {"Close_Price", 19, 4, 104, 104, [](const Q& q) { return q.Close_Price; }},
        {"Last_Price all ones", 23, 4, 0xFFFFFFFF, 4294967295, [](const Q& q) { return q.Last_Price; }},
        {"Accept_Vol", 27, 4, 0x80000000, 2147483648, [](const Q& q) { return q.Accept_Vol; }},
        {"Accept_Money 64-bit", 31, 8, 0x0000'0123'4567'89AB, 0x0000'0123'4567'89AB, [](const Q& q) { return q.Accept_Money; }},
        {"Hold_Vol", 39, 4, 105, 105, [](const Q& q) { return q.Hold_Vol; }},
        {"Account_Price", 43, 4, 106, 106, [](const Q& q) { return q.Account_Price; }},
        {"Fore_Close_Price", 47, 4, 0xFFFFFFFF, 4294967295, [](const Q& q) { return q.Fore_Close_Price; }},
        {"Buy_Num", 51, 4, 107, 107, [](const Q& q) { return q.Buy_Num; }},
        {"Sell_Num", 55, 4, 108, 108, [](const Q& q) { return q.Sell_Num; }},
        {"Current_Accept_Vol", 59, 2, 0xFFFF, 65535, [](const Q& q) { return q.Current_Accept_Vol; }},
        {"Current_Hold_Vol unsigned", 61, 2, 0xFFFF, 65535, [](const Q& q) { return q.Current_Hold_Vol; }},
        {"LastCloseHold", 63, 4, 109, 109, [](const Q& q) { return q.LastCloseHold; }},
        {"level 1 buyPrice", 67, 4, 201, 201, [](const Q& q) { return q.bspv[1].buyPrice; }},
        {"level 1 buyVol", 71, 4, 202, 202, [](const Q& q) { return q.bspv[1].buyVol; }},
        {"level 1 sellPrice", 75, 4, 203, 203, [](const Q& q) { return q.bspv[1].sellPrice; }},
        {"level 1 sellVol", 79, 4, 204, 204, [](const Q& q) { return q.bspv[1].sellVol; }},
        {"level 5 sellVol", 67 + 16 * 4 + 12, 4, 205, 205, [](const Q& q) { return q.bspv[5].sellVol; }},
        {"level 6 buyPrice", 67 + 16 * 5, 4, 206, 206, [](const Q& q) { return q.bspv[6].buyPrice; }},
        {"level 10 sellVol all ones", 223, 4, 0xFFFFFFFF, 4294967295, [](const Q& q) { return q.bspv[10].sellVol; }},
    };
    expectFields<TCurrentHQ, Q>(cases, [](const TCurrentHQ& r) { return r._currentHQ(); });
}

TEST(TCurrentHQDecodeTest, RecordCutShort) {
    Bytes whole(TCurrentHQ::kWireSize, 0);
    put(whole, 11, 4, 5000);  // High_Price, inside what arrives
    put(whole, 47, 4, 4000);  // Fore_Close_Price, cut in the middle
    put(whole, 63, 4, 3000);  // LastCloseHold, beyond the cut
    // Keeps bytes 0 to 48, so Fore_Close_Price, which starts at 47, gets two of its four bytes.
    // These are A0 0F, already the whole of 4000, yet 0 is expected: an incomplete unsigned 4-byte
    // field is dropped, not padded with zeros.
    const auto decoded = decode<TCurrentHQ>(Bytes(whole.begin(), whole.begin() + 49));
    EXPECT_TRUE(decoded.eof);
    EXPECT_EQ(decoded.record._currentHQ().High_Price, 5000);
    EXPECT_EQ(decoded.record._currentHQ().Fore_Close_Price, 0);
    EXPECT_EQ(decoded.record._currentHQ().LastCloseHold, 0);
}

using K = _tKLine;

TEST(TKLineDecodeTest, TenUnsignedFields) {
    // Ten 4-byte fields back to back, so field i, counted from 0, starts at 4 * i. The time is
    // above 2147483647 and would turn negative if it were read as signed.
    std::vector<FieldCase<K>> cases = {
        {"time", 0, 4, 3913689600u, 3913689600, [](const K& k) { return k.time; }},
        {"openPrice", 4, 4, 11, 11, [](const K& k) { return k.openPrice; }},
        {"highPrice", 8, 4, 12, 12, [](const K& k) { return k.highPrice; }},
        {"lowPrice", 12, 4, 13, 13, [](const K& k) { return k.lowPrice; }},
        {"closePrice all ones", 16, 4, 0xFFFFFFFF, 4294967295, [](const K& k) { return k.closePrice; }},
        {"holdVol", 20, 4, 14, 14, [](const K& k) { return k.holdVol; }},
        {"acceptVol", 24, 4, 15, 15, [](const K& k) { return k.acceptVol; }},
        {"acceptMoney", 28, 4, 16, 16, [](const K& k) { return k.acceptMoney; }},
        {"avPrice", 32, 4, 17, 17, [](const K& k) { return k.avPrice; }},
        {"unused", 36, 4, 18, 18, [](const K& k) { return k.unused; }},
    };
    expectFields<TKLine, K>(cases, [](const TKLine& r) { return r._data(); });
}

using D = _tAcceptDailyHQ;

TEST(TAcceptDailyHQDecodeTest, DifferencesAreSigned) {
    // The three 2-byte differences sit at 16, 18 and 20 among unsigned 4-byte fields, so buyVol
    // starts at 22 with no alignment padding. The rows cover -1 and both ends of the i16 range; a
    // zero-extended 0x8000 would give 32768 instead of -32768.
    std::vector<FieldCase<D>> cases = {
        {"time", 0, 4, 3913689601u, 3913689601, [](const D& d) { return d.time; }},
        {"acceptVol", 4, 4, 0xFFFFFFFF, 4294967295, [](const D& d) { return d.acceptVol; }},
        {"HoldVol", 8, 4, 21, 21, [](const D& d) { return d.HoldVol; }},
        {"newPrice", 12, 4, 22, 22, [](const D& d) { return d.newPrice; }},
        {"avPriceDif -1", 16, 2, 0xFFFF, -1, [](const D& d) { return d.avPriceDif; }},
        {"buyPriceDif", 18, 2, 0x7FFF, 32767, [](const D& d) { return d.buyPriceDif; }},
        {"sellPriceDif", 20, 2, 0x8000, -32768, [](const D& d) { return d.sellPriceDif; }},
        {"buyVol", 22, 4, 23, 23, [](const D& d) { return d.buyVol; }},
        {"sellVol", 26, 4, 24, 24, [](const D& d) { return d.sellVol; }},
    };
    expectFields<TAcceptDailyHQ, D>(cases, [](const TAcceptDailyHQ& r) { return r._data(); });
}

TEST(TAcceptDailyHQDecodeTest, CutInsideADifference) {
    Bytes bytes(17, 0);
    put(bytes, 12, 4, 777);
    // The missing high byte comes back as 0xFF, so the field becomes 0xFF05, which is -251 as an
    // i16. Signed 2-byte fields therefore keep a partial value, unlike the unsigned 4-byte ones,
    // which fall to 0.
    bytes[16] = 0x05;  // only the low byte of avPriceDif arrives
    const auto decoded = decode<TAcceptDailyHQ>(bytes);
    EXPECT_TRUE(decoded.eof);
    EXPECT_EQ(decoded.record._data().newPrice, 777);
    EXPECT_EQ(decoded.record._data().avPriceDif, static_cast<int16_t>(0xFF05));
    EXPECT_EQ(decoded.record._data().buyPriceDif, -1);  // nothing left: -1
    EXPECT_EQ(decoded.record._data().sellPriceDif, -1);
    EXPECT_EQ(decoded.record._data().buyVol, 0);  // unsigned fields read 0
}

using M = _tAcceptMinHQ;

TEST(TAcceptMinHQDecodeTest, FieldsAndEmptyRecord) {
    std::vector<FieldCase<M>> cases = {
        {"time", 0, 4, 3913689660u, 3913689660, [](const M& m) { return m.time; }},
        {"acceptVol", 4, 4, 31, 31, [](const M& m) { return m.acceptVol; }},
        {"holdVol", 8, 4, 0xFFFFFFFF, 4294967295, [](const M& m) { return m.holdVol; }},
        {"newPrice", 12, 4, 32, 32, [](const M& m) { return m.newPrice; }},
        {"avPriceDif", 16, 2, 0xFFFE, -2, [](const M& m) { return m.avPriceDif; }},
        {"buyPriceDif", 18, 2, 0xFFFF, -1, [](const M& m) { return m.buyPriceDif; }},
        {"sellPriceDif", 20, 2, 3, 3, [](const M& m) { return m.sellPriceDif; }},
        {"activeVol", 22, 4, 33, 33, [](const M& m) { return m.activeVol; }},
    };
    expectFields<TAcceptMinHQ, M>(cases, [](const TAcceptMinHQ& r) { return r._data(); });

    // With no bytes at all the result is not an all-zero record: the three signed differences
    // become -1 and the unsigned fields 0. Code that treats a zero difference as "no data" would
    // miss this case, so the end flag is what tells it apart.
    const auto none = decode<TAcceptMinHQ>({});
    EXPECT_TRUE(none.eof);
    const _tAcceptMinHQ expected{0, 0, 0, 0, -1, -1, -1, 0};
    EXPECT_EQ(none.record._data(), expected);
}

TEST(TSingleHQV3DecodeTest, ValueIsHeldSigned) {
    // Seven bytes: a 2-byte code index, a 1-byte type and a 4-byte value, without padding.
    Bytes bytes(7, 0);
    put(bytes, 0, 2, 300);
    put(bytes, 2, 1, 9);
    put(bytes, 3, 4, 0xFFFFFFFF);
    const auto decoded = decode<TSingleHQV3>(bytes);
    EXPECT_FALSE(decoded.eof);
    EXPECT_EQ(decoded.record._codeIndex(), 300);
    EXPECT_EQ(decoded.record._hqType(), 9);
    EXPECT_EQ(decoded.record._value(), -1);
    EXPECT_EQ(decoded.record.widenedValue(), -1);  // a price: sign-extended
    // The same stored bits widen differently by type alone: type 9 above gives -1, type 10 here
    // gives 4294967295. Callers that need the number should take widenedValue(), since _value()
    // stays signed for both.
    EXPECT_EQ(TSingleHQV3(300, 10, -1).widenedValue(), 4294967295);  // a volume: zero-extended
}

TEST(TDateTimeTest, DayCountsAndWireForm) {
    using namespace std::chrono;
    // Day 25569 is the Unix epoch, and 25569 * 86400 = 2209161600 seconds, the adjustment checked
    // below. Fractions are parts of a day: 36 hours is 1.5 days, hence 25570.5.
    TDateTime epoch(25569.0);
    EXPECT_EQ(epoch.getNSDate(), system_clock::time_point{});
    EXPECT_EQ(TDateTime(0.0).getNSDate(), system_clock::time_point{} - seconds(2209161600));
    TDateTime noon;
    noon.setNSDate(system_clock::time_point{} + hours(36));  // 1970-01-02 12:00 UTC
    EXPECT_DOUBLE_EQ(noon._value(), 25570.5);
    EXPECT_EQ(TDateTime::_getAdjust(), 2209161600.0);

    auto out = Vesk3StreamBuffer::outputBufferWithCap(8);
    Vesk3Writer writer(out);
    noon.writeStream(writer);
    ASSERT_EQ(out->getData().size(), 8u);
    const auto decoded = decode<TDateTime>(out->getData());
    // Exact comparison is fine here because 25570.5 has an exact binary form and the 8 bytes
    // should bring it back unrounded.
    EXPECT_EQ(decoded.record._value(), 25570.5);
    EXPECT_FALSE(decoded.eof);
}

TEST(TDateTimeTest, ForgedDayCountsDoNotOverflowTheClock) {
    // Converting a double to an integer type that can't hold it is undefined in C++, so the day
    // count has to be limited before the cast. NaN is listed separately because it compares false
    // with every bound and can slip past a plain range check.
    for (const double days : {1e300, -1e300, std::nan("")}) {
        const auto date = TDateTime(days).getNSDate();  // must not be undefined behaviour
        // A 64-bit count of nanoseconds reaches about 9.22e9 seconds, so this bound stays just
        // inside what such a clock can represent.
        EXPECT_LE(std::chrono::abs(date.time_since_epoch()), std::chrono::seconds(9'000'000'000));
    }
}

TEST(TServersideNewsTest, FieldsInTheirEncodings) {
    FrameBuilder frame(0);
    frame.writeDWord(0xFFFFFFFF).writeDWord(1700000000);
    frame.writeUTF8String("\xE6\x96\xB0\xE9\x97\xBB title", 241);  // UTF-8
    frame.writeString("/news/\xE6\x96\xB0.html", 301);                // GB 18030
    const Bytes built = frame.build();
    // Skips the 13 bytes that the built frame holds before the fields. The rest must be 4 + 4 +
    // 241 + 301 = 550 bytes, which the ASSERT checks before decoding.
    const Bytes record(built.begin() + 13, built.end());
    ASSERT_EQ(record.size(), TServersideNews::kWireSize);
    const auto decoded = decode<TServersideNews>(record);
    EXPECT_FALSE(decoded.eof);
    EXPECT_EQ(decoded.record._newsKind(), -1);
    EXPECT_EQ(decoded.record._newsTime(), 1700000000u);
    EXPECT_EQ(decoded.record._title(), "\xE6\x96\xB0\xE9\x97\xBB title");
    // The URL travels in a different encoding from the title, but both come back as UTF-8 and
    // without the padding of their fixed-width fields.
    EXPECT_EQ(decoded.record._url(), "/news/\xE6\x96\xB0.html");
}

TEST(TQuoteAlias2Test, TenBytesBothWays) {
    _tQuoteAlias2 all;
    // Two bytes of mar and eight of alias2 make ten. With every bit set, a byte left unwritten or
    // written as zero shows in the comparison.
    all.mar = 0xFFFF;
    all.alias2.fill(0xFF);
    TQuoteAlias2 code(all);
    auto out = Vesk3StreamBuffer::outputBufferWithCap(10);
    Vesk3Writer writer(out);
    code.writeStream(writer);
    EXPECT_EQ(out->getData(), Bytes(10, 0xFF));

    const auto decoded = decode<TQuoteAlias2>(MessageFrames::hex("07 00 41 42 00 00 00 00 00 00"));
    EXPECT_EQ(decoded.record._qa2().mar, 7);
    EXPECT_EQ(decoded.record._qa2().alias2[0], 'A');
    EXPECT_EQ(decoded.record._qa2().alias2[1], 'B');
}

// The fake server's encoder writes what the parsers read (so the loopback tests compare
// like with like).
TEST(QuoteRecordEncoderTest, RecordsSurviveTheRoundTrip) {
    // A round trip alone would miss a mistake made alike by encoder and parser; the offset tables
    // above pin the parser down. Level 10's sellVol is the last field in the layout, so 77 arrives
    // there only if everything before it was written at full width.
    _tCurrentHQ quote;
    quote.CodeIndex = 300;
    quote.UpdateTime = 3913689600;
    quote.Last_Price = 4294967295;
    quote.Accept_Money = 0x0000'0012'3456'789A;
    quote.Current_Hold_Vol = 65535;
    quote.bspv[10].sellVol = 77;
    FrameBuilder frame(0);
    QuoteRecordEncoder::write(frame, quote);
    const Bytes built = frame.build();
    EXPECT_EQ(decode<TCurrentHQ>(Bytes(built.begin() + 13, built.end())).record._currentHQ(), quote);

    // Values follow the wire order: time, three unsigned fields, the three signed differences with
    // both i16 limits, then the two volumes.
    const _tAcceptDailyHQ deal{3913689601, 5, 6, 7, -1, -32768, 32767, 8, 9};
    FrameBuilder dealFrame(0);
    QuoteRecordEncoder::write(dealFrame, deal);
    const Bytes dealBytes = dealFrame.build();
    EXPECT_EQ(decode<TAcceptDailyHQ>(Bytes(dealBytes.begin() + 13, dealBytes.end())).record._data(), deal);
}

}  // namespace
}  // namespace nuvela
