// AppendArray: values kept in order across every kind of growth, room taken and touched
// ahead so that the appends that fill it move nothing and fault in no page, and the
// memory held accounted for.
#include "platform/AppendArray.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <set>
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

int64_t minorFaults() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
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
        AppendArray<Record> array;
        const std::vector<Record> part(c.part, Record{1, 2, 3});
        for (std::size_t held = 0; held < c.loaded; held += c.part) array.append(part.data(), std::min(c.part, c.loaded - held));
        ASSERT_EQ(array.size(), c.loaded) << name;
        ASSERT_GE(array.capacity(), c.loaded + kRoom) << name;
        const Record* at = array.data();
        const int64_t faults = minorFaults();
        for (std::size_t i = 0; i < kRoom; ++i) array.push_back({int64_t(i), int64_t(i), 1});
        EXPECT_EQ(minorFaults() - faults, 0) << name << ": an append touched a page for the first time";
        EXPECT_EQ(array.data(), at) << name << ": the appends moved the array";
        EXPECT_EQ(array.size(), c.loaded + kRoom) << name;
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
// accounting), the array is still made, and still grows, by what it needs. Run in a child
// process, whose limit leaves the parent alone; the child allocates nothing through malloc.
TEST(AppendArrayTest, ALongArrayIsMadeAndGrowsUnderAnAddressSpaceLimitThatLeavesNoRoomToReserve) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer reserves address space of its own";
#endif
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The address space in use, and a limit 96 MB above it: room for the array's 64 MB,
        // not for as much again reserved after it.
        char text[64] = {};
        const int file = ::open("/proc/self/statm", O_RDONLY);
        const ssize_t read = file >= 0 ? ::read(file, text, sizeof text - 1) : -1;
        if (read <= 0) _exit(2);
        const auto pages = std::strtoull(text, nullptr, 10);
        const auto used = static_cast<rlim_t>(pages * static_cast<unsigned long long>(::sysconf(_SC_PAGESIZE)));
        const rlimit limit{used + (96u << 20), used + (96u << 20)};
        if (::setrlimit(RLIMIT_AS, &limit) != 0) _exit(3);
        constexpr std::size_t kLong = 16u << 20;  // 64 MB of elements
        AppendArray<int32_t> array;
        try {
            array.resize(kLong);
            while (array.size() < array.capacity()) array.push_back(1);
            array.push_back(7);
        } catch (const std::bad_alloc&) {
            _exit(4);
        }
        _exit(array.back() == 7 && array[kLong - 1] == 0 ? 0 : 5);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: no address space figure; 3: no limit set; 4: no memory; 5: wrong values";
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
