// The bounded history append: the newest records stay, the oldest drop out at the front.
#include "charts/record/HisBuffer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <vector>

namespace nuvela {
namespace {

// A 64-byte record like the intraday chart's minute records.
struct Minute {
    int64_t fields[8];
};

constexpr std::size_t kSlots = 1500;

// Record i holds first + i in all eight fields, so one field is enough to tell which record a slot
// holds.
std::vector<Minute> numbered(std::size_t count, int64_t first) {
    std::vector<Minute> records(count);
    for (std::size_t i = 0; i < count; ++i) {
        for (int64_t& f : records[i].fields) f = first + static_cast<int64_t>(i);
    }
    return records;
}

class HisBufferTest : public testing::Test {
protected:
    std::vector<Minute> buffer = std::vector<Minute>(kSlots);
    // Filling starts at a used count of 0, so afterwards slot n holds the record numbered n. The
    // result is the new used count.
    std::size_t fill(std::size_t count) {
        const auto old = numbered(count, 0);
        return add_his_data<Minute>(buffer, 0, old);
    }
    // Reading the last field of the record shows up a copy that stops short of its 64 bytes.
    int64_t at(std::size_t slot) const { return buffer[slot].fields[7]; }
};

TEST_F(HisBufferTest, AppendsWhileThereIsRoom) {
    ASSERT_EQ(fill(1499), 1499u);
    const auto one = numbered(1, 5000);
    // 1499 + 1 reaches the capacity exactly, so nothing may be dropped yet.
    EXPECT_EQ(add_his_data<Minute>(buffer, 1499, one), 1500u);
    EXPECT_EQ(at(1498), 1498);
    EXPECT_EQ(at(1499), 5000);
}

TEST_F(HisBufferTest, DropsTheOldestWhenFull) {
    ASSERT_EQ(fill(1499), 1499u);
    const auto three = numbered(3, 5000);
    // 1499 + 3 is two more than the 1500 slots, so the two oldest records, 0 and 1, have to go.
    EXPECT_EQ(add_his_data<Minute>(buffer, 1499, three), 1500u);
    // Old records 2..1498 move to slots 0..1496; the new ones take 1497..1499.
    for (std::size_t slot = 0; slot <= 1496; ++slot) ASSERT_EQ(at(slot), static_cast<int64_t>(slot + 2)) << slot;
    EXPECT_EQ(at(1497), 5000);
    EXPECT_EQ(at(1498), 5001);
    EXPECT_EQ(at(1499), 5002);
}

TEST_F(HisBufferTest, ASourceLargerThanTheBufferKeepsItsFirstRecords) {
    for (const std::size_t used : {std::size_t{0}, std::size_t{700}, kSlots}) {
        fill(used);
        const auto many = numbered(2000, 10000);
        // Of 2000 records the first 1500 are kept, 10000 to 11499, and no old record survives,
        // however full the buffer was.
        EXPECT_EQ(add_his_data<Minute>(buffer, used, many), kSlots) << used;
        EXPECT_EQ(at(0), 10000) << used;
        EXPECT_EQ(at(1499), 11499) << used;
    }
}

TEST_F(HisBufferTest, AFilledCountBeyondTheCapacityIsTakenAsFull) {
    fill(kSlots);
    const auto two = numbered(2, 9000);
    // A count of 99999 works as 1500, so two new records push out two old ones and slot 0 holds
    // record 2.
    EXPECT_EQ(add_his_data<Minute>(buffer, 99999, two), kSlots);
    EXPECT_EQ(at(0), 2);
    EXPECT_EQ(at(1497), 1499);
    EXPECT_EQ(at(1498), 9000);
    EXPECT_EQ(at(1499), 9001);
}

TEST(HisBufferBytes, WorksOnRawBytesWithTheSameRule) {
    std::array<uint8_t, 8> bytes{};
    const std::array<uint8_t, 5> first{1, 2, 3, 4, 5};
    const std::array<uint8_t, 5> second{6, 7, 8, 9, 10};
    std::size_t used = add_his_data<uint8_t>(bytes, 0, first);
    // The count returned by one call goes into the next. Here 5 + 5 bytes exceed the 8 slots by
    // two, so 1 and 2 drop out.
    used = add_his_data<uint8_t>(bytes, used, second);
    EXPECT_EQ(used, 8u);
    EXPECT_EQ(bytes, (std::array<uint8_t, 8>{3, 4, 5, 6, 7, 8, 9, 10}));
    // An empty source leaves a full buffer's count as it is.
    EXPECT_EQ(add_his_data<uint8_t>(bytes, used, std::span<const uint8_t>{}), 8u);
}

}  // namespace
}  // namespace nuvela
