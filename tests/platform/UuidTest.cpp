/*
 * Generates ids on four threads at once and checks their form and that none repeats.
 */
#include "platform/Uuid.h"

#include <gtest/gtest.h>

#include <mutex>
#include <regex>
#include <set>
#include <thread>
#include <vector>

namespace nuvela {
namespace {

TEST(UuidTest, VersionFourUpperCaseAndUniqueAcrossThreads) {
    // The third group starts with the version digit 4, the fourth with the variant, 8 to B.
    const std::regex form("^[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}$");
    std::mutex mutex;
    std::set<std::string> seen;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            // Collected without the lock, so that the threads generate concurrently.
            std::vector<std::string> mine;
            for (int i = 0; i < 500; ++i) mine.push_back(makeUuidV4());
            std::lock_guard<std::mutex> lock(mutex);
            seen.insert(mine.begin(), mine.end());
        });
    for (auto& t : threads) t.join();
    // A duplicate would collapse in the set and leave fewer than 4 * 500.
    EXPECT_EQ(seen.size(), 2000u);
    for (const auto& uuid : seen) ASSERT_TRUE(std::regex_match(uuid, form)) << uuid;
}

}  // namespace
}  // namespace nuvela
