#pragma once
// A shared reference that several threads load, store and swap at once. A mutex keeps it
// simple and clean under ThreadSanitizer; every operation is one short critical section.
#include <memory>
#include <mutex>
#include <utility>

namespace nuvela {

template <class T>
class SharedRef {
public:
    SharedRef() = default;
    SharedRef(const SharedRef&) = delete;
    SharedRef& operator=(const SharedRef&) = delete;

    std::shared_ptr<T> load() const {
        std::lock_guard<std::mutex> lock(mMutex);
        return mValue;
    }

    // The old value is released after the lock is dropped: its destructor may take
    // locks of its own.
    void store(std::shared_ptr<T> value) {
        std::shared_ptr<T> old;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            old = std::exchange(mValue, std::move(value));
        }
    }

    // Replaces the value with `desired` only while it is `expected` (by identity).
    bool compareAndSet(const std::shared_ptr<T>& expected, std::shared_ptr<T> desired) {
        std::shared_ptr<T> old;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            if (mValue != expected) return false;
            old = std::exchange(mValue, std::move(desired));
        }
        return true;
    }

    bool holds(const T* value) const {
        std::lock_guard<std::mutex> lock(mMutex);
        return mValue.get() == value;
    }

private:
    mutable std::mutex mMutex;
    std::shared_ptr<T> mValue;
};

}  // namespace nuvela
