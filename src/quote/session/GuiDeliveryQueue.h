#pragma once
// Hands the connection front's deliveries (quote events and connection states) to the GUI
// thread in batches. A delivery joins the queue, and one task posted for the queue runs
// the deliveries queued until it runs, in their order. Under a flood of pushes the GUI
// thread takes one posted task per batch instead of one per push, and a batch that runs
// long leaves the rest to a task of its own, so the user's clicks and keys are taken in
// between. Thread-safe; the deliveries run on the GUI thread.
#include "platform/MainThread.h"

#include <chrono>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>

namespace nuvela {

class GuiDeliveryQueue : public std::enable_shared_from_this<GuiDeliveryQueue> {
public:
    // How long one batch may run before the rest waits for the next turn of the loop.
    static constexpr std::chrono::milliseconds kBatchTime{8};

    // Any thread: the delivery runs on the GUI thread after those queued before it.
    void post(MainThread::Task delivery);
    // Deliveries queued and not yet run.
    std::size_t waiting() const;

private:
    void runBatch();

    mutable std::mutex mutex_;
    std::deque<MainThread::Task> queue_;
    bool batchPosted_ = false;
};

}  // namespace nuvela
