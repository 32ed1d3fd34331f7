// Push header and item records: field ids, widening of pushed values, storing into a
// chart's quote record.
#include "charts/record/PushRecord.h"

#include "quote/wire/Vesk3Reader.h"
#include "quote/wire/Vesk3StreamBuffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace nuvela {
namespace {

// A push as it comes off the wire: h, m, s, u16 count, then 7-byte items.
std::unique_ptr<TQuoteZipHQV3> pushFromWire(uint8_t hour, uint8_t minute, uint8_t second, const std::vector<TSingleHQV3>& items) {
    // The count goes out low byte first, like the code and the value of each item.
    std::vector<uint8_t> body{hour, minute, second, static_cast<uint8_t>(items.size()),
                              static_cast<uint8_t>(items.size() >> 8)};
    for (const TSingleHQV3& item : items) {
        // Going through unsigned types keeps the bit pattern and makes the shifts plain: code 321
        // is 0x0141 and goes out as 41 01, value -3 as FD FF FF FF.
        const auto code = static_cast<uint16_t>(item._codeIndex());
        const auto value = static_cast<uint32_t>(item._value());
        body.insert(body.end(), {static_cast<uint8_t>(code), static_cast<uint8_t>(code >> 8),
                                 static_cast<uint8_t>(item._hqType()), static_cast<uint8_t>(value),
                                 static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
                                 static_cast<uint8_t>(value >> 24)});
    }
    Vesk3Reader reader(Vesk3StreamBuffer::inputBufferWithData(std::move(body)));
    auto push = std::make_unique<TQuoteZipHQV3>();
    push->readBody(reader);
    return push;
}

TEST(PushRecord, HeaderTakesMinutesOfTheDay) {
    const auto push = pushFromWire(23, 59, 58, {TSingleHQV3(7, 4, 100)});
    const _THQCodeItem header = getTHQCodeItem(*push);
    // 23:59:58 gives 1439; the seconds are dropped.
    EXPECT_EQ(header.time, 23 * 60 + 59);
    // The count stays 0 although the push holds one item, so it can't be used as the number of
    // items.
    EXPECT_EQ(header.count, 0);
}

struct WidenCase {
    int32_t hqType;
    int32_t wire;
    int64_t widened;
};

TEST(PushRecord, ItemsWidenVolumesUnsignedAndPricesSigned) {
    // The field id alone decides how the same 32 bits are read: -1 stays -1 as a price but becomes
    // 2^32 - 1 = 4294967295 as a volume. The lowest value is written as -2147483647 - 1 because
    // 2147483648 does not fit an int before the minus applies.
    const WidenCase cases[] = {
        {4, -1, -1},                  // close price
        {9, -2147483647 - 1, -2147483648LL},
        {14, -3, -3},                 // level 1 buy price
        {10, -1, 4294967295LL},       // volume
        {11, -2, 4294967294LL},       // open interest
        {12, -2147483647 - 1, 2147483648LL},  // turnover
        {15, -1, 4294967295LL},       // level 1 buy volume
        {17, -1, 4294967295LL},       // level 1 sell volume
        {31, -1, 4294967295LL},       // level 5 buy volume
        {36, -1, 4294967295LL},       // current volume
        {46, -1, 4294967295LL},       // buy count
        {48, -1, 4294967295LL},       // last close open interest
        {13, -5, -5},                 // settlement price
        {10, 123, 123},
    };
    for (const WidenCase& c : cases) {
        const auto push = pushFromWire(9, 30, 0, {TSingleHQV3(321, c.hqType, c.wire)});
        // Stops before the index below if the parser did not return the one item.
        ASSERT_EQ(push->_hqs().size(), 1u);
        const _TSingleHq item = getTSingleHQ(push->_hqs()[0]);
        EXPECT_EQ(item.codeIndex, 321);
        EXPECT_EQ(item.hqType, c.hqType);
        EXPECT_EQ(item.value, c.widened) << "field " << c.hqType;
    }
}

TEST(PushRecord, ItemKeepsOnlyTheLowEightBitsOfTheFieldId) {
    // The item is built directly because pushFromWire writes the id as a single byte and would cut
    // it beforehand. 266 becomes 10, and the value is widened as that volume field.
    const _TSingleHq item = getTSingleHQ(TSingleHQV3(5, 256 + 10, -1));
    EXPECT_EQ(item.hqType, 10);
    EXPECT_EQ(item.value, 4294967295LL);
}

TEST(PushRecord, UpdateCurrentHQStoresTheFieldsItKnows) {
    struct Case {
        uint16_t hqType;
        int64_t _tCurrentHQ::*field;
    };
    const Case cases[] = {
        {4, &_tCurrentHQ::Close_Price},  {5, &_tCurrentHQ::Open_Price}, {6, &_tCurrentHQ::Fore_Close_Price},
        {7, &_tCurrentHQ::High_Price},   {8, &_tCurrentHQ::Low_Price},  {9, &_tCurrentHQ::Last_Price},
        {10, &_tCurrentHQ::Accept_Vol},  {11, &_tCurrentHQ::Hold_Vol}, {12, &_tCurrentHQ::Accept_Money},
    };
    for (const Case& c : cases) {
        // Comparing whole records also catches a write to a wrong field. The -1 is stored as given
        // even for the volumes 10 and 11, so widening has to happen before this call.
        _tCurrentHQ record;
        updateCurrentHQ(record, c.hqType, -1);
        _tCurrentHQ expected;
        expected.*c.field = -1;
        EXPECT_EQ(record, expected) << "field " << c.hqType;
    }
    _tCurrentHQ book;
    // Ids 14 to 17 fill level 1 in the order buy price, buy volume, sell price, sell volume. Level
    // 1 sits at index 1, and index 0 must stay at its defaults.
    updateCurrentHQ(book, 14, 101);
    updateCurrentHQ(book, 15, 4294967295LL);
    updateCurrentHQ(book, 16, 103);
    updateCurrentHQ(book, 17, 104);
    EXPECT_EQ(book.bspv[1].buyPrice, 101);
    EXPECT_EQ(book.bspv[1].buyVol, 4294967295LL);
    EXPECT_EQ(book.bspv[1].sellPrice, 103);
    EXPECT_EQ(book.bspv[1].sellVol, 104);
    EXPECT_EQ(book.bspv[0], _tCurrentHqBSPV{});
}

TEST(PushRecord, UpdateCurrentHQIgnoresSettlementAndUnknownIds) {
    _tCurrentHQ record;
    // Id 13 must leave this settlement value alone, and no id may touch the update time.
    record.Account_Price = 77;
    record.UpdateTime = 5;
    const _tCurrentHQ before = record;
    // 18 is the first id after the level 1 fields, and 65535 is the largest the parameter holds.
    // 36 is widened as a volume by getTSingleHQ, yet it is not stored here. One record serves all
    // the ids, since each must leave it unchanged.
    for (const uint16_t id : {0, 3, 13, 18, 33, 36, 68, 255, 65535}) {
        updateCurrentHQ(record, id, 999);
        EXPECT_EQ(record, before) << "field " << id;
    }
}

}  // namespace
}  // namespace nuvela
