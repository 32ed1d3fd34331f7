#pragma once
// Counts the threads of this process (entries of /proc/self/task), so tests can check that
// everything a component started has ended: take a ThreadCounter before, then
// EXPECT_TRUE(counter.waitForBaseline()) after the component is shut down.
#include "platform/Timing.h"

namespace nuvela {

class ThreadCounter {
public:
    ThreadCounter() : baseline_(current()) {}

    static int current();
    // Waits until at most n threads run; true when that happened within the timeout.
    // Exiting threads vanish from /proc asynchronously, so this checks every few ms.
    static bool waitForThreadCount(int n, Millis timeout = Millis(5000));

    int baseline() const { return baseline_; }
    bool waitForBaseline(Millis timeout = Millis(5000)) const {
        return waitForThreadCount(baseline_, timeout);
    }

private:
    int baseline_;
};

}  // namespace nuvela
