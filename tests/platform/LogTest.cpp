/*
 * Checks that nlog turns a printf-style call into one complete line for the installed sink, also
 * when several threads log at once. The fixture installs a collecting sink before each test and
 * removes it afterwards, so no sink outlives the vector it writes to.
 */
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace nuvela {
namespace {

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override { clearLogSink(); }
    std::vector<std::string> lines;  // written under the log's own lock
};

TEST_F(LogTest, FormatsOneLinePerCall) {
    nlog("loginError:%d", -4);
    nlog("%s=%s", "key", std::string(300, 'x').c_str());  // longer than any small buffer
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "loginError:-4");
    EXPECT_EQ(lines[1], "key=" + std::string(300, 'x'));
}

TEST_F(LogTest, LinesFromManyThreadsArriveWhole) {
    constexpr int threads = 4, perThread = 200;
    std::vector<std::thread> writers;
    for (int t = 0; t < threads; ++t)
        writers.emplace_back([t] {
            for (int i = 0; i < perThread; ++i) nlog("writer %d line %d", t, i);
        });
    // Joining first is what allows lines to be read below without the log's lock.
    for (auto& w : writers) w.join();

    ASSERT_EQ(lines.size(), static_cast<std::size_t>(threads * perThread));
    std::vector<int> nextLine(threads, 0);
    for (const auto& line : lines) {
        int t = -1, i = -1;
        ASSERT_EQ(std::sscanf(line.c_str(), "writer %d line %d", &t, &i), 2) << line;
        EXPECT_EQ(i, nextLine[t]++) << "lines of one thread out of order";
    }
}

TEST_F(LogTest, ClearedSinkGetsNothing) {
    clearLogSink();
    nlog("not captured");
    EXPECT_TRUE(lines.empty());
}

}  // namespace
}  // namespace nuvela
