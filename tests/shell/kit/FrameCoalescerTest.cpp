// The refresh of a view under a flood of pushes: asked for many times within a frame, it
// runs once; after a quiet spell it runs as soon as the loop is free; a step that must see
// it first runs it at once.
#include "shell/kit/FrameCoalescer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

namespace nuvela {
namespace {

TEST(FrameCoalescerTest, AFloodOfAsksRefreshesOnceAFrameAndAFlushRunsWhatIsDue) {
    QObject owner;
    int refreshes = 0;
    FrameCoalescer coalescer([&] { ++refreshes; }, &owner);

    // The first ask after a quiet spell: nothing runs inside the ask, and the loop's next turn runs it.
    for (int n = 0; n < 1000; ++n) coalescer.request();
    EXPECT_EQ(refreshes, 0);
    EXPECT_TRUE(coalescer.pending());
    QCoreApplication::processEvents();
    QTest::qWait(1);
    EXPECT_EQ(refreshes, 1);

    // Asks that keep coming for ten frames' time refresh about once a frame, not once an ask.
    QElapsedTimer clock;
    clock.start();
    int asks = 0;
    while (clock.elapsed() < 10 * FrameCoalescer::kFrameMs) {
        coalescer.request();
        ++asks;
        QCoreApplication::processEvents();
    }
    const int duringFlood = refreshes - 1;
    EXPECT_GT(asks, 20 * duringFlood);
    EXPECT_GE(duringFlood, 1);
    EXPECT_LE(duringFlood, 12);

    // A flush runs a due refresh at once and only once; with nothing due it does nothing.
    coalescer.request();
    const int before = refreshes;
    coalescer.flush();
    EXPECT_EQ(refreshes, before + 1);
    EXPECT_FALSE(coalescer.pending());
    coalescer.flush();
    QTest::qWait(2 * FrameCoalescer::kFrameMs);
    EXPECT_EQ(refreshes, before + 1);
}

}  // namespace
}  // namespace nuvela
