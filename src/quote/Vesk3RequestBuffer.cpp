/*
 * Passes requests between threads through a deque guarded by one mutex and a condition variable.
 * Both ways of adding share insert, which trims the queue, adds the request and then wakes the
 * waiters.
 */
#include "quote/Vesk3RequestBuffer.h"

#include "platform/Log.h"
#include "quote/Vesk3Request.h"

namespace nuvela {

void Vesk3RequestBuffer::push(std::shared_ptr<Vesk3Request> request) { insert(std::move(request), false); }

void Vesk3RequestBuffer::requeue(std::shared_ptr<Vesk3Request> request) { insert(std::move(request), true); }

void Vesk3RequestBuffer::insert(std::shared_ptr<Vesk3Request> request, bool asOldest) {
    if (!request) return;
    std::deque<std::shared_ptr<Vesk3Request>> dropped;  // released outside the lock
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Trimming comes before adding, so the new request is not the one dropped, even when it
        // goes to the front. With 65 waiting, one is dropped and the push brings the size back to
        // 65; with 64, none is.
        while (mBuffer.size() > kKeptBeforePush) {
            dropped.push_back(std::move(mBuffer.front()));
            mBuffer.pop_front();
        }
        if (asOldest) mBuffer.push_front(std::move(request));
        else mBuffer.push_back(std::move(request));
    }
    mChanged.notify_all();
    for (std::size_t i = 0; i < dropped.size(); ++i) nlog("warning:request buffer overflow!");
}

std::shared_ptr<Vesk3Request> Vesk3RequestBuffer::pop() {
    std::lock_guard<std::mutex> lock(mMutex);
    if (mBuffer.empty()) return nullptr;
    auto request = std::move(mBuffer.front());
    mBuffer.pop_front();
    return request;
}

std::shared_ptr<Vesk3Request> Vesk3RequestBuffer::popWait(Millis timeout, const std::function<bool()>& stop) {
    std::unique_lock<std::mutex> lock(mMutex);
    // The condition is tested before sleeping and after each wake, so a request already queued
    // returns at once and a spurious wake does not end the wait.
    mChanged.wait_for(lock, timeout, [&] { return !mBuffer.empty() || stop(); });
    // Stop wins over a waiting request, which stays queued for a later pop.
    if (mBuffer.empty() || stop()) return nullptr;
    auto request = std::move(mBuffer.front());
    mBuffer.pop_front();
    return request;
}

void Vesk3RequestBuffer::wakeAll() {
    // Taking the lock orders this wake after a waiter's check of its stop condition, so
    // a stop set before this call is never missed.
    { std::lock_guard<std::mutex> lock(mMutex); }
    mChanged.notify_all();
}

std::size_t Vesk3RequestBuffer::size() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mBuffer.size();
}

}  // namespace nuvela
