// The front's deliveries to the GUI thread: posted from several threads, they run in the
// order each thread posted them, in batches of one posted task each, and a batch that
// runs long leaves the rest for the next task, first in line.
#include "quote/session/GuiDeliveryQueue.h"

#include "platform/MainThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace nuvela {
namespace {

TEST(GuiDeliveryQueueTest, AFloodRunsInOrderInFewTasksAndALongBatchLeavesTheRestFirstInLine) {
    MainThreadQueue gui;
    gui.install();
    auto queue = std::make_shared<GuiDeliveryQueue>();

    // Two threads post 5,000 deliveries each: each thread's own come out in its order.
    std::vector<std::vector<int>> seen(2);
    std::vector<std::thread> posters;
    for (int thread = 0; thread < 2; ++thread) {
        posters.emplace_back([&, thread] {
            for (int n = 0; n < 5000; ++n) queue->post([&seen, thread, n] { seen[thread].push_back(n); });
        });
    }
    for (auto& poster : posters) poster.join();
    std::size_t tasks = 0;
    while (queue->waiting() > 0 || gui.size() > 0) tasks += gui.runPending();
    for (const auto& own : seen) {
        ASSERT_EQ(own.size(), 5000u);
        for (int n = 0; n < 5000; ++n) ASSERT_EQ(own[static_cast<std::size_t>(n)], n);
    }
    EXPECT_LT(tasks, 100u) << "one posted task a batch, not one a delivery";

    // Deliveries that take long: the first task stops after its time, the rest keep their order
    // ahead of a delivery posted meanwhile.
    std::vector<int> order;
    for (int n = 0; n < 10; ++n) {
        queue->post([&order, n] {
            order.push_back(n);
            std::this_thread::sleep_for(GuiDeliveryQueue::kBatchTime / 3);
        });
    }
    EXPECT_EQ(gui.runPending(), 1u);
    EXPECT_GE(order.size(), 1u);
    EXPECT_LT(order.size(), 10u);
    queue->post([&order] { order.push_back(99); });
    while (queue->waiting() > 0 || gui.size() > 0) gui.runPending();
    const std::vector<int> expected{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 99};
    EXPECT_EQ(order, expected);
}

}  // namespace
}  // namespace nuvela
