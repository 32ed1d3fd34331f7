#include "platform/MainThread.h"

#include "platform/Log.h"

#include <atomic>
#include <cassert>
#include <shared_mutex>

namespace nuvela {

namespace {

// Posts hold the lock shared while they hand a task to the poster, so clearPoster()
// (taking it exclusively) returns only when no thread can still reach the old poster,
// and a MainThreadQueue may be destroyed right after it.
struct PosterState {
    std::shared_mutex mutex;
    MainThread::Poster poster;
    std::atomic<bool> warnedInline{false};
    std::atomic<std::thread::id> mainThread{};
};

PosterState& state() {
    static PosterState* s = new PosterState;  // worker threads may post during exit
    return *s;
}

}  // namespace

void MainThread::post(Task task) {
    PosterState& s = state();
    {
        std::shared_lock<std::shared_mutex> lock(s.mutex);
        if (s.poster) {
            s.poster(std::move(task));
            return;
        }
    }
    if (!s.warnedInline.exchange(true)) nlog("MainThread: no poster installed, running tasks inline");
    task();
}

void MainThread::setPoster(Poster poster) {
    PosterState& s = state();
    std::unique_lock<std::shared_mutex> lock(s.mutex);
    s.poster = std::move(poster);
}

void MainThread::clearPoster() { setPoster(nullptr); }

void MainThread::markCurrentThreadAsMain() { state().mainThread.store(std::this_thread::get_id()); }

bool MainThread::isMainThread() { return state().mainThread.load() == std::this_thread::get_id(); }

void assertGuiThread() {
    // Before the application marks its GUI thread there is nothing to check against.
    [[maybe_unused]] const bool marked = state().mainThread.load() != std::thread::id{};
    assert(!marked || MainThread::isMainThread());
}

MainThreadQueue::MainThreadQueue() = default;

MainThreadQueue::~MainThreadQueue() {
    if (installed_) MainThread::clearPoster();
}

void MainThreadQueue::install() {
    MainThread::markCurrentThreadAsMain();
    MainThread::setPoster([this](MainThread::Task task) { enqueue(std::move(task)); });
    installed_ = true;
}

void MainThreadQueue::enqueue(MainThread::Task task) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    cv_.notify_all();
}

std::deque<MainThread::Task> MainThreadQueue::takeAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::deque<MainThread::Task> taken;
    taken.swap(tasks_);
    return taken;
}

std::size_t MainThreadQueue::runPending() {
    // Tasks run outside the lock: they may post further tasks, which wait for the next round.
    std::deque<MainThread::Task> batch = takeAll();
    for (auto& task : batch) task();
    return batch.size();
}

bool MainThreadQueue::runUntil(const std::function<bool()>& pred, std::chrono::milliseconds timeout) {
    // pred may also watch state that changes without a post (a worker's flag), so the wait
    // wakes now and then to look again instead of sleeping through to the timeout.
    constexpr std::chrono::milliseconds recheck{10};
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        runPending();
        if (pred()) return true;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return false;
        std::unique_lock<std::mutex> lock(mutex_);
        cv_.wait_until(lock, std::min(deadline, now + recheck), [this] { return !tasks_.empty(); });
    }
}

std::size_t MainThreadQueue::size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return tasks_.size();
}

}  // namespace nuvela
