// AppendArray: values kept in order across every kind of growth, room taken and touched
// ahead so that the appends that fill it move nothing and fault in no page, address space
// reserved ahead that holds no memory until it is used, sizes that would not count refused,
// and the memory held accounted for.
#include "platform/AppendArray.h"
#include "support/PageFaults.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <new>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace nuvela {
namespace {

struct Record {
    int64_t time = 0;
    int64_t value = 0;
    int32_t flag = 7;  // a default that is not zero: new elements take it
    bool operator==(const Record&) const = default;
};

// One line of /proc/self/maps: an address range and its access ("rw-p", "---p", ...).
struct Mapping {
    uintptr_t start = 0;
    uintptr_t end = 0;
    std::string access;
};

std::optional<Mapping> mappingAt(const void* address) {
    const auto at = reinterpret_cast<uintptr_t>(address);
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        Mapping mapping;
        char dash = 0;
        std::istringstream(line) >> std::hex >> mapping.start >> dash >> mapping.end >> mapping.access;
        if (mapping.start <= at && at < mapping.end) return mapping;
    }
    return std::nullopt;
}

// A figure of /proc/self/status given in kB ("VmData", "VmSize"), in bytes.
int64_t statusBytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field + ":", 0) == 0) return std::stoll(line.substr(field.size() + 1)) * 1024;
    }
    ADD_FAILURE() << "no " << field << " in /proc/self/status";
    return 0;
}

// Appends one at a time across the small (reallocated) and the mapped (remapped) stages
// and in bulk, against a std::vector fed the same.
TEST(AppendArrayTest, KeepsEveryValueInOrderAcrossGrowthInEveryStage) {
    struct Case {
        const char* name;
        std::size_t count;
    };
    for (const Case& c : {Case{"small", 100}, Case{"past the mapped size", 200'000}, Case{"long", 1'500'000}}) {
        AppendArray<int32_t> array;
        std::vector<int32_t> expected;
        for (std::size_t i = 0; i < c.count; ++i) {
            const auto value = static_cast<int32_t>(i * 2654435761u);
            array.push_back(value);
            expected.push_back(value);
        }
        const std::vector<int32_t> block(70'000, 5);
        array.append(block.data(), block.size());
        expected.insert(expected.end(), block.begin(), block.end());
        EXPECT_TRUE(array == expected) << c.name;
        EXPECT_EQ(std::vector<int32_t>(array), expected) << c.name;
    }
}

// A history loaded in one go or told in parts (of a chart's part size, of odd sizes, of a
// few bars) leaves room that the live appends after it fill without moving or faulting.
TEST(AppendArrayTest, GrowingTakesRoomAheadThatTheAppendsFillWithoutMovingOrFaulting) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's shadow memory faults in pages of its own";
#endif
    struct Case {
        std::size_t loaded;
        std::size_t part;  // the history is added this many at a time
    };
    constexpr std::size_t kRoom = AppendArray<Record>::kRoom;
    for (const Case c : {Case{1000, 1000}, Case{500'000, 500'000}, Case{500'000, 4096}, Case{500'000, 4095},
                         Case{500'000, 1000}, Case{300'000, 3}, Case{9000, 4097}}) {
        const std::string name = std::to_string(c.loaded) + " in parts of " + std::to_string(c.part);
        const std::vector<Record> part(c.part, Record{1, 2, 3});
        // Each round loads afresh; the pages a loaded machine's kernel moves in one round
        // are not moved in all of them.
        const int64_t faults = fewestFaultsOf(5, [&] {
            AppendArray<Record> array;
            for (std::size_t held = 0; held < c.loaded; held += c.part)
                array.append(part.data(), std::min(c.part, c.loaded - held));
            EXPECT_EQ(array.size(), c.loaded) << name;
            EXPECT_GE(array.capacity(), c.loaded + kRoom) << name;
            const Record* at = array.data();
            const int64_t taken = minorFaultsIn([&] {
                for (std::size_t i = 0; i < kRoom; ++i) array.push_back({int64_t(i), int64_t(i), 1});
            });
            EXPECT_EQ(array.data(), at) << name << ": the appends moved the array";
            EXPECT_EQ(array.size(), c.loaded + kRoom) << name;
            return taken;
        });
        EXPECT_EQ(faults, 0) << name << ": appends touched a page for the first time in every round";
    }
}

// Two long arrays growing side by side, as a chart's columns do: each grows into address
// space it reserved, so it is moved (at a cost in proportion to its size) once a doubling,
// not at each of its hundreds of growths.
TEST(AppendArrayTest, ALongArrayIsMovedOnceADoublingNotAtEveryGrowth) {
    AppendArray<int32_t> columns[2];
    std::set<const int32_t*> places[2];
    constexpr int32_t kBars = 2'000'000;
    for (int32_t bar = 0; bar < kBars; ++bar) {
        for (int k = 0; k < 2; ++k) {
            columns[k].push_back(bar);
            places[k].insert(columns[k].data());
        }
    }
    // 2,000,000 elements of 4 bytes are about six doublings past the size that is mapped;
    // the small stage before it moves as realloc likes.
    for (int k = 0; k < 2; ++k) {
        EXPECT_LE(places[k].size(), 20u) << "column " << k;
        EXPECT_EQ(columns[k][kBars - 1], kBars - 1);
        EXPECT_EQ(columns[k][1234567], 1234567);
    }
}

// Where the process may not take twice a long array's address space (a memory limit, strict
// accounting), the array is still made, and still grows, by what it needs: one made without
// a reserve, and one that had a reserve and grows past it in one step. Each runs in a child
// process, whose limit leaves the parent alone; the child allocates nothing through malloc.
TEST(AppendArrayTest, ALongArrayIsMadeAndGrowsUnderAnAddressSpaceLimitThatLeavesNoRoomToReserve) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer reserves address space of its own";
#endif
    struct Case {
        const char* name;
        std::size_t made;      // elements of 4 bytes
        std::size_t grownTo;   // at least the capacity: it is filled, then one more added
        unsigned headroomMb;   // the limit, above the address space in use
    };
    const Case cases[] = {
        // 64 MB of elements; room for them, not for as much again reserved after them.
        {"made without a reserve", 16u << 20, 0, 96},
        // 32 MB with 32 MB reserved, grown to 80 MB: no room for a new reserve of twice that.
        {"grown past its reserve", 8u << 20, 20u << 20, 100},
    };
    for (const Case& c : cases) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            char text[64] = {};
            const int file = ::open("/proc/self/statm", O_RDONLY);
            const ssize_t read = file >= 0 ? ::read(file, text, sizeof text - 1) : -1;
            if (read <= 0) _exit(2);
            const auto pages = std::strtoull(text, nullptr, 10);
            const auto used = static_cast<rlim_t>(pages * static_cast<unsigned long long>(::sysconf(_SC_PAGESIZE)));
            const rlim_t headroom = rlim_t{c.headroomMb} << 20;
            const rlimit limit{used + headroom, used + headroom};
            if (::setrlimit(RLIMIT_AS, &limit) != 0) _exit(3);
            AppendArray<int32_t> array;
            try {
                array.resize(c.made);
                array[c.made - 1] = 3;
                array.resize(std::max(c.grownTo, array.capacity()));
                array.push_back(7);
            } catch (const std::bad_alloc&) {
                _exit(4);
            }
            _exit(array.back() == 7 && array[c.made - 1] == 3 && array[c.made] == 0 ? 0 : 5);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << c.name;
        EXPECT_EQ(WEXITSTATUS(status), 0) << c.name
                                          << ": 2: no address space figure; 3: no limit set; 4: no memory; 5: wrong values";
    }
}

// The address space reserved after a long array holds no memory until the array grows into
// it: it is inaccessible, so that neither strict commit accounting nor a data limit counts
// it, and only the elements' pages are usable, before and after the array grows in place
// and after it moved to a larger reserve. Nothing of a reserve is left once the array is gone.
TEST(AppendArrayTest, TheAddressSpaceReservedAfterALongArrayHoldsNoMemoryUntilUsed) {
    const int64_t dataBefore = statusBytes("VmData");
    const int64_t spaceBefore = statusBytes("VmSize");
    {
        AppendArray<int64_t> array;
        const auto layoutIsRight = [&](const std::string& when) {
            const uintptr_t begin = reinterpret_cast<uintptr_t>(array.data());
            const uintptr_t end = begin + array.capacity() * sizeof(int64_t);
            const std::optional<Mapping> used = mappingAt(array.data());
            const std::optional<Mapping> reserve = mappingAt(reinterpret_cast<const void*>(end));
            if (!used || !reserve) return ::testing::AssertionFailure() << when << ": not mapped";
            if (used->access.substr(0, 2) != "rw" || used->end != end)
                return ::testing::AssertionFailure() << when << ": the usable mapping is " << used->access << " and ends "
                                                     << (used->end - end) << " bytes after the elements' pages";
            if (reserve->access.substr(0, 3) != "---")
                return ::testing::AssertionFailure() << when << ": the reserve is " << reserve->access;
            return ::testing::AssertionSuccess();
        };
        array.resize(500'000);  // 4 MB: mapped, with as much reserved after it
        EXPECT_TRUE(layoutIsRight("made"));
        const std::size_t made = array.capacity();
        EXPECT_LT(statusBytes("VmData") - dataBefore, static_cast<int64_t>(made * sizeof(int64_t) * 3 / 2))
            << "the reserve counts as data";
        array.back() = 4;
        // Grown in place, then moved, twice: a block that moved still grows in place and
        // moves again.
        for (const char* step : {"first reserve", "second reserve"}) {
            const int64_t* at = array.data();
            const std::size_t capacity = array.capacity();
            array.resize(capacity + 1);
            EXPECT_EQ(array.data(), at) << step << ": grown into its reserve";
            EXPECT_TRUE(layoutIsRight(std::string(step) + ", grown in place"));
            array.resize(3 * capacity);
            EXPECT_TRUE(layoutIsRight(std::string(step) + ", moved to a new reserve"));
        }
        EXPECT_EQ(array[499'999], 4);
        EXPECT_EQ(array[500'000], 0);
    }
    EXPECT_LT(statusBytes("VmSize") - spaceBefore, int64_t{1} << 20) << "a reserve was left mapped";
    EXPECT_LT(statusBytes("VmData") - dataBefore, int64_t{1} << 20);
}

// A count beyond what an array may hold, or one whose elements or bytes would wrap around
// in a size, is refused as a std::vector refuses it, before anything changes.
TEST(AppendArrayTest, ACountBeyondWhatAnArrayMayHoldIsRefusedAndChangesNothing) {
    using Array = AppendArray<int64_t>;
    constexpr std::size_t kMost = Array::max_size();
    constexpr std::size_t kAll = std::numeric_limits<std::size_t>::max();
    static const int64_t value = 5;
    struct Case {
        const char* name;
        std::function<void(Array&)> call;
    };
    const Case cases[] = {
        {"reserve one past the most", [](Array& a) { a.reserve(kMost + 1); }},
        {"reserve whose bytes wrap", [](Array& a) { a.reserve(kAll / sizeof(int64_t) + 2); }},
        {"resize to the largest size", [](Array& a) { a.resize(kAll); }},
        {"room that wraps the size", [](Array& a) { a.makeRoom(kAll - 1); }},
        {"an append that wraps the size", [](Array& a) { a.append(&value, kAll - 1); }},
        {"an insert one past the most", [](Array& a) { a.insert(1, &value, kMost - 2); }},
    };
    for (const Case& c : cases) {
        Array array{1, 2, 3};
        const std::size_t capacity = array.capacity();
        EXPECT_THROW(c.call(array), std::length_error) << c.name;
        EXPECT_TRUE(array == (std::vector<int64_t>{1, 2, 3})) << c.name;
        EXPECT_EQ(array.capacity(), capacity) << c.name;
    }
}

// Byte counts whose whole pages or reserve would wrap around in a size, and one that counts
// but no process can map, are memory that cannot be had, whatever the block held before
// (nothing, a small block, a mapped one). The block is left whole: where it was, as long,
// holding what it held, and it grows again afterwards.
TEST(AppendArrayTest, StorageRefusesByteCountsBeyondAnyMemoryAndKeepsTheBlockWhole) {
    constexpr std::size_t kAll = std::numeric_limits<std::size_t>::max();
    for (const std::size_t held : {std::size_t{0}, std::size_t{1000}, std::size_t{1} << 20}) {
        for (const std::size_t asked : {kAll, kAll - 10, kAll / 2 + 4097, std::size_t{1} << 60}) {
            const std::string name = std::to_string(held) + " held, " + std::to_string(asked) + " asked";
            AppendStorage::Block block;
            AppendStorage::grow(block, 0, held);
            if (held > 0) block.data[held - 1] = std::byte{9};
            const AppendStorage::Block before = block;
            EXPECT_THROW(AppendStorage::grow(block, held, asked), std::bad_alloc) << name;
            EXPECT_EQ(block.data, before.data) << name;
            EXPECT_EQ(block.bytes, before.bytes) << name;
            EXPECT_GE(block.reserved, block.bytes) << name;
            AppendStorage::grow(block, held, 2 * held + 8);
            EXPECT_GE(block.bytes, 2 * held + 8) << name;
            if (held > 0) {
                EXPECT_EQ(block.data[held - 1], std::byte{9}) << name;
            }
            AppendStorage::release(block);
        }
    }
}

TEST(AppendArrayTest, InsertsResizesAndClearsLikeAVector) {
    AppendArray<Record> array{{1, 10, 0}, {2, 20, 0}};
    array.resize(4);
    EXPECT_EQ(array[2], Record{}) << "a new element is value-initialised";
    EXPECT_EQ(array[3].flag, 7);
    const std::vector<Record> older{{-1, 1, 0}, {0, 2, 0}};
    array.insert(0, older.data(), older.size());
    array.insert(3, &array[0], 2);  // from itself
    EXPECT_EQ(std::vector<Record>(array),
              (std::vector<Record>{{-1, 1, 0}, {0, 2, 0}, {1, 10, 0}, {-1, 1, 0}, {0, 2, 0}, {2, 20, 0}, {}, {}}));
    array.push_back(array.front());  // from itself
    EXPECT_EQ(array.back(), (Record{-1, 1, 0}));
    array.resize(2);
    EXPECT_EQ(std::vector<Record>(array), (std::vector<Record>{{-1, 1, 0}, {0, 2, 0}}));
    const std::size_t capacity = array.capacity();
    array.clear();
    EXPECT_TRUE(array.empty());
    EXPECT_EQ(array.capacity(), capacity) << "the memory stays for what follows";
}

// A series rewritten from some bar on shrinks and grows again over memory that still holds
// its old values; growing by one (a live bar) takes its own path and must clear them too.
TEST(AppendArrayTest, GrowingAgainOverOldValuesValueInitialisesInEveryStage) {
    for (const std::size_t held : {std::size_t{3}, std::size_t{200'000}}) {
        AppendArray<Record> array;
        for (std::size_t i = 0; i < held; ++i) array.push_back({int64_t(i) + 1, 5, 1});
        array.resize(held - 2);
        array.resize(held - 1);  // by one
        EXPECT_EQ(array[held - 2], Record{}) << held << " held: the old value came back";
        array.resize(held + 1);  // by two
        EXPECT_EQ(array[held - 1], Record{}) << held;
        EXPECT_EQ(array[held], Record{}) << held;
        EXPECT_EQ(array[held - 3], (Record{int64_t(held) - 2, 5, 1})) << held << " held: a kept value changed";
    }
}

// Asking for the lines at the end is a hint: on an empty array (no memory yet), one filled
// to its capacity (nothing after the end) and one with room it changes nothing. The empty
// case is where arithmetic on the null pointer would show under the sanitizers.
TEST(AppendArrayTest, AskingForTheEndIsSafeAtEveryFillAndChangesNothing) {
    AppendArray<int32_t> empty;
    empty.prefetchEnd();
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(empty.capacity(), 0u);

    AppendArray<int32_t> full;
    full.reserve(1000);
    while (full.size() < full.capacity()) full.push_back(0);
    full.back() = 4;
    full.prefetchEnd();
    EXPECT_EQ(full.size(), full.capacity());
    EXPECT_EQ(full.back(), 4);

    AppendArray<Record> room{{1, 2, 3}};
    room.prefetchEnd();
    EXPECT_TRUE(room == (std::vector<Record>{{1, 2, 3}}));
}

TEST(AppendArrayTest, CopiesAndMovesHoldTheirOwnValues) {
    AppendArray<int32_t> big;
    big.resize(300'000);
    big[299'999] = 9;
    AppendArray<int32_t> copy = big;
    copy[299'999] = 8;
    EXPECT_EQ(big[299'999], 9);
    AppendArray<int32_t> moved = std::move(copy);
    EXPECT_EQ(moved[299'999], 8);
    EXPECT_EQ(moved.size(), 300'000u);
    AppendArray<int32_t> small{1, 2, 3};
    small = moved;
    EXPECT_TRUE(small == moved);
    small = AppendArray<int32_t>{4};
    EXPECT_TRUE(small == std::vector<int32_t>{4});
}

TEST(AppendArrayTest, TheMemoryHeldIsCounted) {
    const int64_t before = AppendStorage::bytesHeld();
    {
        AppendArray<int64_t> array;
        array.resize(1000);
        EXPECT_GE(AppendStorage::bytesHeld() - before, int64_t{1000 * 8});
        array.resize(100'000);
        EXPECT_GE(AppendStorage::bytesHeld() - before, int64_t{100'000 * 8});
        array.resize(1'000'000);
        EXPECT_GE(AppendStorage::bytesHeld() - before, int64_t{1'000'000 * 8});
    }
    EXPECT_EQ(AppendStorage::bytesHeld(), before);
}

}  // namespace
}  // namespace nuvela
