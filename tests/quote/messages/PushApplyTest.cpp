// Applying pushed field changes to a current quote: which field each id names, how the
// value is widened, and the update time that every push moves.
#include "TimeZoneScope.h"
#include "quote/messages/TCurrentHQ.h"
#include "quote/messages/TSingleHQV3.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace nuvela {
namespace {

using Field = std::function<int64_t&(_tCurrentHQ&)>;

// One row of the expected mapping. The accessor returns a reference, so the test can write the
// expected value into a record through it, and the flag picks how a 32-bit value with its top bit
// set is widened: to 4294967295 or to -1.
struct Target {
    Field field;
    bool unsignedValue;  // volumes, open interest, turnover, counts
};

// The fields by id, written out from the field-id table.
std::map<int32_t, Target> fieldsById() {
    std::map<int32_t, Target> m = {
        {4, {[](_tCurrentHQ& q) -> int64_t& { return q.Close_Price; }, false}},
        {5, {[](_tCurrentHQ& q) -> int64_t& { return q.Open_Price; }, false}},
        {6, {[](_tCurrentHQ& q) -> int64_t& { return q.Fore_Close_Price; }, false}},
        {7, {[](_tCurrentHQ& q) -> int64_t& { return q.High_Price; }, false}},
        {8, {[](_tCurrentHQ& q) -> int64_t& { return q.Low_Price; }, false}},
        {9, {[](_tCurrentHQ& q) -> int64_t& { return q.Last_Price; }, false}},
        {10, {[](_tCurrentHQ& q) -> int64_t& { return q.Accept_Vol; }, true}},
        {11, {[](_tCurrentHQ& q) -> int64_t& { return q.Hold_Vol; }, true}},
        {12, {[](_tCurrentHQ& q) -> int64_t& { return q.Accept_Money; }, true}},
        {13, {[](_tCurrentHQ& q) -> int64_t& { return q.Account_Price; }, false}},
        {36, {[](_tCurrentHQ& q) -> int64_t& { return q.Current_Accept_Vol; }, true}},
        {40, {[](_tCurrentHQ& q) -> int64_t& { return q.Current_Hold_Vol; }, false}},
        {46, {[](_tCurrentHQ& q) -> int64_t& { return q.Buy_Num; }, true}},
        {47, {[](_tCurrentHQ& q) -> int64_t& { return q.Sell_Num; }, true}},
        {48, {[](_tCurrentHQ& q) -> int64_t& { return q.LastCloseHold; }, true}},
    };
    for (int level = 1; level <= 10; ++level) {
        // The ten levels sit in two separate id ranges, four ids to a level. Level 5 starts at 14
        // + 16 = 30 and ends at 33, level 6 starts at 49, and level 10 covers 65 to 68.
        const int32_t first = level <= 5 ? 14 + 4 * (level - 1) : 49 + 4 * (level - 6);
        // The level is captured by value because the accessor is called long after this loop has
        // ended.
        m[first] = {[level](_tCurrentHQ& q) -> int64_t& { return q.bspv[level].buyPrice; }, false};
        m[first + 1] = {[level](_tCurrentHQ& q) -> int64_t& { return q.bspv[level].buyVol; }, true};
        m[first + 2] = {[level](_tCurrentHQ& q) -> int64_t& { return q.bspv[level].sellPrice; }, false};
        m[first + 3] = {[level](_tCurrentHQ& q) -> int64_t& { return q.bspv[level].sellVol; }, true};
    }
    return m;
}

// A whole number of days in seconds, so a time of day can simply be added: 09:30:15 adds 34215.
constexpr int64_t kDayStart = 45297LL * 86400;  // a wire day
constexpr int64_t kPushTime = kDayStart + 9 * 3600 + 30 * 60 + 15;

// Gives the fields running numbers from 1000 upward, so a value stored in the wrong field, or a
// field changed by mistake, shows up when whole records are compared. The update time starts at
// 13:53:20, which differs from the times pushed in these tests.
_tCurrentHQ distinctRecord() {
    _tCurrentHQ q;
    int64_t next = 1000;
    for (int64_t* f : {&q.XFlag, &q.Open_Price, &q.High_Price, &q.Low_Price, &q.Close_Price, &q.Last_Price,
                       &q.Accept_Vol, &q.Accept_Money, &q.Hold_Vol, &q.Account_Price, &q.Fore_Close_Price, &q.Buy_Num,
                       &q.Sell_Num, &q.Current_Accept_Vol, &q.Current_Hold_Vol, &q.LastCloseHold})
        *f = next++;
    // Values in a braced list are evaluated from left to right, so the four increments have a
    // defined order and two calls of this function give equal records.
    for (auto& level : q.bspv) level = {next++, next++, next++, next++};
    q.CodeIndex = 5;
    q.UpdateTime = kDayStart + 50000;
    return q;
}

TEST(PushApplyTest, EachIdChangesItsFieldAndEveryPushTheUpdateTime) {
    const auto targets = fieldsById();
    std::vector<int32_t> ids;
    for (int32_t id = 0; id <= 70; ++id) ids.push_back(id);
    // These ids lie outside the table, as do the gaps within 0 to 70 such as 34 or 41. For them
    // the push must move the update time and leave the rest of the record as it was.
    ids.insert(ids.end(), {255, 1000, -1});
    for (const char* zone : kTestZones) {
        const TimeZoneScope tz(zone);
        for (const int32_t id : ids) {
            SCOPED_TRACE(std::string(zone) + " id " + std::to_string(id));
            const TSingleHQV3 push(5, id, -1);  // the value's 32 bits all ones
            TCurrentHQ record(distinctRecord());
            record.resetTCurrentHQByHQType(push._hqType(), push.widenedValue(), 9, 30, 15);

            // The expectation starts from a second, untouched copy and changes just the update
            // time and the field looked up by id. Comparing the whole record then also catches
            // side effects on other fields.
            _tCurrentHQ expected = distinctRecord();
            expected.UpdateTime = kPushTime;  // the day kept, the time of day replaced
            const auto target = targets.find(id);
            if (target != targets.end()) target->second.field(expected) = target->second.unsignedValue ? 4294967295 : -1;
            EXPECT_EQ(record._currentHQ(), expected);
        }
    }
}

TEST(PushApplyTest, NamedAnchorsAndWholeValues) {
    struct Case {
        int32_t id;
        int32_t value;
        std::function<int64_t(const _tCurrentHQ&)> get;
        int64_t expected;
    };
    const Case cases[] = {
        {14, 3500, [](const _tCurrentHQ& q) { return q.bspv[1].buyPrice; }, 3500},
        {33, 12, [](const _tCurrentHQ& q) { return q.bspv[5].sellVol; }, 12},
        {49, 3490, [](const _tCurrentHQ& q) { return q.bspv[6].buyPrice; }, 3490},
        {68, 7, [](const _tCurrentHQ& q) { return q.bspv[10].sellVol; }, 7},
        {40, -20, [](const _tCurrentHQ& q) { return q.Current_Hold_Vol; }, -20},
        {11, 123456, [](const _tCurrentHQ& q) { return q.Hold_Vol; }, 123456},
        {9, -5, [](const _tCurrentHQ& q) { return q.Last_Price; }, -5},
        {12, static_cast<int32_t>(3000000000u), [](const _tCurrentHQ& q) { return q.Accept_Money; }, 3000000000},
    };
    // The last row passes 3000000000 through a signed 32-bit parameter, where it becomes
    // -1294967296, and expects the turnover to read 3000000000 again. The rows for ids 40 and 9
    // expect their negative values to stay negative.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        TCurrentHQ record(distinctRecord());
        const TSingleHQV3 push(5, c.id, c.value);
        record.resetTCurrentHQByHQType(push._hqType(), push.widenedValue(), 23, 59, 59);
        EXPECT_EQ(c.get(record._currentHQ()), c.expected);
        EXPECT_EQ(record._currentHQ().UpdateTime, kDayStart + 86399);
    }
}

TEST(PushApplyTest, WholeSixtyFourBitValuesAreStoredAsGiven) {
    TCurrentHQ record(distinctRecord());
    // The value is 2^40, handed over directly and not through a push item, so it checks that the
    // setter does not cut its argument to 32 bits. Midnight as the time must clear the old time of
    // day and leave the bare day start.
    record.resetTCurrentHQByHQType(12, 0x0000'0100'0000'0000, 0, 0, 0);
    EXPECT_EQ(record._currentHQ().Accept_Money, 0x0000'0100'0000'0000);
    EXPECT_EQ(record._currentHQ().UpdateTime, kDayStart);
}

}  // namespace
}  // namespace nuvela
