/*
 * Collects deliveries under a lock and runs them outside it, a batch at a time. The first post to
 * an idle queue schedules a batch; later posts join it until a batch finds nothing left.
 */
#include "quote/session/GuiDeliveryQueue.h"

namespace nuvela {

void GuiDeliveryQueue::post(MainThread::Task delivery) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(std::move(delivery));
        if (batchPosted_) return;  // the batch on its way takes this one too
        batchPosted_ = true;
    }
    MainThread::post([self = shared_from_this()] { self->runBatch(); });
}

std::size_t GuiDeliveryQueue::waiting() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size();
}

void GuiDeliveryQueue::runBatch() {
    const auto deadline = std::chrono::steady_clock::now() + kBatchTime;
    std::deque<MainThread::Task> batch;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        batch.swap(queue_);
    }
    while (!batch.empty()) {
        MainThread::Task delivery = std::move(batch.front());
        batch.pop_front();
        // Runs without the lock, so a delivery may itself post. The time is checked after it, so
        // each batch runs at least one delivery however slow.
        delivery();
        if (!batch.empty() && std::chrono::steady_clock::now() >= deadline) break;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // What this batch did not reach goes first, before what came in meanwhile.
    if (!batch.empty()) {
        // With C left over and D, E newly queued, the queue becomes C, D, E.
        for (auto& delivery : queue_) batch.push_back(std::move(delivery));
        queue_.swap(batch);
    }
    if (queue_.empty()) {
        batchPosted_ = false;
        return;
    }
    // batchPosted_ stays true here, so posts in between schedule no second batch.
    MainThread::post([self = shared_from_this()] { self->runBatch(); });
}

}  // namespace nuvela
