// The hash map under the catalogue's code-index lookups: every key keeps both its values,
// through growth, collisions and the one key that marks a free slot.
#include "foundation/catalogue/CodeIndexTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace nuvela {
namespace {

struct Hot {
    uint32_t a = 0;
    uint32_t b = 0;
};
struct Cold {
    uint32_t c = 0;
};
using Table = CodeIndexTable<Hot, Cold>;

// Keys that crowd the same slots of a small table, the extremes and plain ones.
std::vector<uint32_t> sampleKeys() {
    std::vector<uint32_t> keys = {0, 1, UINT32_MAX, UINT32_MAX - 1, 65535, 65536, 0x80000000u};
    for (uint32_t i = 0; i < 3000; ++i) keys.push_back(i * 16 + 7);  // multiples of the small capacities
    return keys;
}

void fill(Table& table, const std::vector<uint32_t>& keys) {
    for (uint32_t key : keys) {
        const auto values = table.at(key);
        *values.hot = Hot{key ^ 0x5555u, key + 1};
        values.cold->c = ~key;
    }
}

TEST(CodeIndexTableTest, EveryKeyKeepsBothItsValuesWithOrWithoutRoomReserved) {
    for (const bool reserved : {false, true}) {
        SCOPED_TRACE(reserved ? "room reserved" : "grown from empty");
        Table table;
        const std::vector<uint32_t> keys = sampleKeys();
        if (reserved) table.reserve(keys.size());
        fill(table, keys);
        EXPECT_EQ(table.size(), keys.size());
        for (uint32_t key : keys) {
            SCOPED_TRACE(key);
            const Hot* hot = table.findHot(key);
            const Cold* cold = table.findCold(key);
            ASSERT_NE(hot, nullptr);
            ASSERT_NE(cold, nullptr);
            EXPECT_EQ(hot->a, key ^ 0x5555u);
            EXPECT_EQ(hot->b, key + 1);
            EXPECT_EQ(cold->c, ~key);
        }
        for (uint32_t absent : {2u, 3u, 65534u, 8u, UINT32_MAX - 2}) {
            EXPECT_EQ(table.findHot(absent), nullptr) << absent;
            EXPECT_EQ(table.findCold(absent), nullptr) << absent;
        }
    }
}

TEST(CodeIndexTableTest, AKeyAddedTwiceIsOneEntryAndReserveDropsThemAll) {
    Table table;
    fill(table, {5, UINT32_MAX});
    table.at(5).hot->a = 42;  // the held entry, not a new one
    table.at(UINT32_MAX).cold->c = 43;
    EXPECT_EQ(table.size(), 2u);
    EXPECT_EQ(table.findHot(5)->a, 42u);
    EXPECT_EQ(table.findCold(UINT32_MAX)->c, 43u);
    table.reserve(2);
    EXPECT_EQ(table.size(), 0u);
    for (uint32_t key : {5u, UINT32_MAX}) {
        EXPECT_EQ(table.findHot(key), nullptr) << key;
        EXPECT_EQ(table.findCold(key), nullptr) << key;
    }
    EXPECT_EQ(table.at(5).hot->a, 0u);  // a key added again starts from fresh values
    EXPECT_EQ(table.at(UINT32_MAX).cold->c, 0u);
}

}  // namespace
}  // namespace nuvela
