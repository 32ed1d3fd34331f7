#include "ThreadCounter.h"

#include <filesystem>
#include <thread>

namespace nuvela {

int ThreadCounter::current() {
    std::error_code error;
    int count = 0;
    for (std::filesystem::directory_iterator it("/proc/self/task", error), end; !error && it != end;
         it.increment(error)) {
        ++count;
    }
    return count;
}

bool ThreadCounter::waitForThreadCount(int n, Millis timeout) {
    // A thread leaves /proc some time after join() returns; there is nothing to wait on,
    // so this looks again every few milliseconds.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (current() <= n) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(Millis(2));
    }
}

}  // namespace nuvela
