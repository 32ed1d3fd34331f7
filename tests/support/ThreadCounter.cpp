#include "ThreadCounter.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace nuvela {

namespace {

// Qt's global thread pool starts workers of its own for large image work while a window
// paints, and ends each 30 s after its last job: they belong to no component under test,
// and counting them made a baseline depend on what Qt happened to paint in between.
bool isQtPoolWorker(const std::filesystem::path& task) {
    std::ifstream comm(task / "comm");
    std::string name;
    std::getline(comm, name);
    return name == "Thread (pooled)";
}

}  // namespace

int ThreadCounter::current() {
    std::error_code error;
    int count = 0;
    for (std::filesystem::directory_iterator it("/proc/self/task", error), end; !error && it != end;
         it.increment(error)) {
        if (!isQtPoolWorker(it->path())) ++count;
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
