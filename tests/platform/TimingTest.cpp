/*
 * Checks that the process-wide Timing values can be replaced as one set, read back and restored to
 * their defaults, also while other threads are reading. Both tests write through set and read
 * through current. The fixture resets after each test, so scaled values do not leak into the next.
 */
#include "platform/Timing.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace nuvela {
namespace {

class TimingTest : public ::testing::Test {
protected:
    void TearDown() override { Timing::reset(); }
};

TEST_F(TimingTest, SetValuesAreSeenUntilReset) {
    Timing scaled;
    scaled.connectTimeout = Millis(50);
    scaled.keepAliveInterval = Millis(20);
    scaled.livenessIntervals = 4;
    scaled.caps.httpBody = 1024;
    Timing::set(scaled);

    const Timing seen = Timing::current();
    EXPECT_EQ(seen.connectTimeout, Millis(50));
    // The product of two fields set above: 20 ms times 4 intervals.
    EXPECT_EQ(seen.livenessTimeout(), Millis(80));
    EXPECT_EQ(seen.caps.httpBody, 1024u);

    Timing::reset();
    EXPECT_EQ(Timing::current().connectTimeout, Millis(5000));
    EXPECT_EQ(Timing::current().exchangeDeadline, Millis(15000));
    EXPECT_EQ(Timing::current().caps.quoteFrameBody, 16u << 20);
}

// Readers always see one whole set of values, never a mix of two.
TEST_F(TimingTest, ReadersNeverSeeHalfWrittenValues) {
    std::atomic<bool> stop{false};
    std::atomic<int> torn{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < 3; ++i) {
        readers.emplace_back([&] {
            while (!stop) {
                const Timing t = Timing::current();
                // The writer keeps the deadline at three times the timeout. The defaults, 5000 and
                // 15000, fit too, so a read before the first set is not counted.
                if (t.connectTimeout.count() * 3 != t.exchangeDeadline.count()) ++torn;
            }
        });
    }
    for (int i = 1; i <= 2000; ++i) {
        Timing t;
        t.connectTimeout = Millis(i);
        t.exchangeDeadline = Millis(3 * i);
        Timing::set(t);
    }
    stop = true;
    for (auto& r : readers) r.join();
    EXPECT_EQ(torn.load(), 0);
}

}  // namespace
}  // namespace nuvela
