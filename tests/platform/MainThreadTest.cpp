/*
 * Exercises the path from MainThread::post to a MainThreadQueue: once a queue is installed, tasks
 * from whichever thread wait in it until the installing thread calls runPending or runUntil.
 * Without an installed queue, post runs the task directly on the caller. The tests cover ordering,
 * thread identity, waking and timeouts, and the switch between queued and inline running while
 * workers keep posting.
 */
#include "platform/MainThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace nuvela {
namespace {

using namespace std::chrono_literals;

TEST(MainThreadQueueTest, KeepsPostingOrderOfEveryThread) {
    MainThreadQueue queue;
    queue.install();
    constexpr int threads = 4, perThread = 500;
    std::vector<std::vector<int>> seen(threads);  // touched only by tasks, on this thread
    std::vector<std::thread> posters;
    for (int t = 0; t < threads; ++t)
        posters.emplace_back([t, &seen] {
            for (int i = 0; i < perThread; ++i) MainThread::post([t, i, &seen] { seen[t].push_back(i); });
        });

    std::size_t total = 0;
    // The predicate may be called many times, so it recounts from zero. It holds at 4 * 500 = 2000
    // tasks.
    auto allSeen = [&] {
        total = 0;
        for (const auto& s : seen) total += s.size();
        return total == threads * perThread;
    };
    EXPECT_TRUE(queue.runUntil(allSeen, 10s));
    for (auto& p : posters) p.join();
    for (int t = 0; t < threads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(perThread));
        for (int i = 0; i < perThread; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
    }
}

TEST(MainThreadQueueTest, TasksPostedByTasksRunAfterThoseAlreadyQueued) {
    MainThreadQueue queue;
    queue.install();
    std::vector<int> order;
    MainThread::post([&] {
        order.push_back(1);
        MainThread::post([&] { order.push_back(3); });
    });
    MainThread::post([&] { order.push_back(2); });
    EXPECT_EQ(queue.size(), 2u);
    // A drain covers only the tasks queued when it starts. The first call runs 1 and 2 and returns
    // 2, although task 1 has posted a third, which is left for the next call.
    EXPECT_EQ(queue.runPending(), 2u);
    EXPECT_EQ(queue.runPending(), 1u);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(queue.runPending(), 0u);
}

TEST(MainThreadQueueTest, RunsOnTheInstallingThreadOnly) {
    MainThreadQueue queue;
    queue.install();
    EXPECT_TRUE(MainThread::isMainThread());
    // Both flags start at the opposite of the value expected in the end, so a worker or task that
    // never ran fails the test.
    std::atomic<bool> workerIsMain{true};
    std::atomic<bool> taskOnMain{false};
    std::thread worker([&] {
        workerIsMain = MainThread::isMainThread();
        MainThread::post([&] { taskOnMain = MainThread::isMainThread(); });
    });
    // After the join the task has certainly been posted, so the check of taskOnMain below shows
    // that it is waiting in the queue.
    worker.join();
    EXPECT_FALSE(workerIsMain);
    EXPECT_FALSE(taskOnMain) << "task ran before the queue was drained";
    queue.runPending();
    EXPECT_TRUE(taskOnMain);
}

// runUntil sleeps until a task arrives (posted later by a worker) or its predicate holds
// through state a worker changes without posting; without either it gives up at the timeout.
TEST(MainThreadQueueTest, RunUntilWakesForTasksAndFlagsAndTimesOut) {
    MainThreadQueue queue;
    queue.install();

    bool ran = false;
    // This task arrives first, at about 30 ms, and leaves the predicate false, so runUntil must go
    // back to waiting until the second task sets ran.
    std::thread poster([] {
        std::this_thread::sleep_for(30ms);
        MainThread::post([] {});
    });
    // A plain bool is enough for ran, because the task that sets it and the predicate that reads
    // it both run on the test's thread.
    std::thread poster2([&ran] {
        std::this_thread::sleep_for(40ms);
        MainThread::post([&ran] { ran = true; });
    });
    EXPECT_TRUE(queue.runUntil([&] { return ran; }, 10s));
    poster.join();
    poster2.join();

    // Here the worker writes the flag itself and posts nothing, so it must be atomic, and runUntil
    // has to notice the change without being woken by a task.
    std::atomic<bool> flag{false};
    std::thread setter([&] {
        std::this_thread::sleep_for(30ms);
        flag = true;
    });
    EXPECT_TRUE(queue.runUntil([&] { return flag.load(); }, 10s));
    setter.join();

    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(queue.runUntil([] { return false; }, 60ms));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 60ms);
}

TEST(MainThreadTest, WithoutPosterTasksRunAtOnceOnTheCaller) {
    {
        MainThreadQueue queue;
        queue.install();
    }  // the destructor removes its poster
    bool ran = false;
    MainThread::post([&] { ran = true; });
    EXPECT_TRUE(ran);
}

// Workers keep posting while queues come and go: no post may reach a destroyed queue
// (AddressSanitizer reports it) and every task runs exactly once, queued or inline.
TEST(MainThreadTest, PostersRacingWithQueueTeardownLoseNothing) {
    std::atomic<bool> stop{false};
    std::atomic<int> posted{0};
    // Tasks hold their own reference to the counter, so it stays valid however late one of them
    // runs.
    auto ran = std::make_shared<std::atomic<int>>(0);
    std::vector<std::thread> workers;
    for (int w = 0; w < 3; ++w)
        workers.emplace_back([&, ran] {
            while (!stop) {
                MainThread::post([ran] { ++*ran; });
                // Counted after post returns, so the two totals can be compared only once the
                // workers have been joined.
                ++posted;
            }
        });
    for (int round = 0; round < 50; ++round) {
        MainThreadQueue queue;
        queue.install();
        std::this_thread::sleep_for(1ms);
        queue.runPending();
        // From here on posts run inline on the workers, so the second drain is the last one
        // needed. Leaving it out would destroy queued tasks together with the queue and leave ran
        // below posted.
        MainThread::clearPoster();
        queue.runPending();  // whatever was queued before the poster went away
    }
    stop = true;
    for (auto& w : workers) w.join();
    EXPECT_EQ(ran->load(), posted.load());
    EXPECT_GT(posted.load(), 0);
}

}  // namespace
}  // namespace nuvela
