#include "platform/Timing.h"

#include <mutex>

namespace nuvela {

namespace {

// Leaked on purpose: worker threads may still read the values while statics are destroyed.
struct TimingStore {
    std::mutex mutex;
    Timing values;
};

TimingStore& store() {
    static TimingStore* s = new TimingStore;
    return *s;
}

}  // namespace

Timing Timing::current() {
    TimingStore& s = store();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.values;
}

void Timing::set(const Timing& timing) {
    TimingStore& s = store();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.values = timing;
}

void Timing::reset() { set(Timing{}); }

}  // namespace nuvela
