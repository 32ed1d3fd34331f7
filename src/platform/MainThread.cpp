#include "platform/MainThread.h"

#include "platform/Log.h"

#include <atomic>
#include <cassert>
#include <memory>
#include <utility>

namespace nuvela {

namespace {

// One installed poster and the number of posts still inside it. Replacing the poster
// waits for that number to drop to zero, so a MainThreadQueue may be destroyed right after
// clearPoster() returns; new posts already go to the replacement, so the wait always ends.
struct Installation {
    MainThread::Poster poster;
    int inFlight = 0;
};

struct PosterState {
    std::mutex mutex;
    std::condition_variable idle;
    std::shared_ptr<Installation> current;
    std::atomic<bool> warnedInline{false};
    std::atomic<std::thread::id> mainThread{};
};

PosterState& posterState() {
    static PosterState* s = new PosterState;  // worker threads may post during exit
    return *s;
}

// Counts one post as inside an installation for as long as it lives.
class InFlight {
public:
    InFlight(PosterState& s, std::shared_ptr<Installation> installation)
        : state_(s), installation_(std::move(installation)) {}
    ~InFlight() {
        std::lock_guard<std::mutex> lock(state_.mutex);
        if (--installation_->inFlight == 0) state_.idle.notify_all();
    }
    InFlight(const InFlight&) = delete;
    InFlight& operator=(const InFlight&) = delete;

private:
    PosterState& state_;
    std::shared_ptr<Installation> installation_;
};

}  // namespace

void MainThread::post(Task task) {
    PosterState& s = posterState();
    std::shared_ptr<Installation> installation;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        installation = s.current;
        if (installation) ++installation->inFlight;
    }
    if (installation) {
        InFlight counted(s, installation);
        installation->poster(std::move(task));  // outside the lock: posters may post
        return;
    }
    if (!s.warnedInline.exchange(true)) nlog("MainThread: no poster installed, running tasks inline");
    task();
}

void MainThread::setPoster(Poster poster) {
    PosterState& s = posterState();
    std::shared_ptr<Installation> next;
    if (poster) next = std::make_shared<Installation>(Installation{std::move(poster), 0});
    std::unique_lock<std::mutex> lock(s.mutex);
    std::shared_ptr<Installation> previous = std::exchange(s.current, std::move(next));
    if (previous) s.idle.wait(lock, [&] { return previous->inFlight == 0; });
}

void MainThread::clearPoster() { setPoster(nullptr); }

void MainThread::markCurrentThreadAsMain() { posterState().mainThread.store(std::this_thread::get_id()); }

bool MainThread::isMainThread() { return posterState().mainThread.load() == std::this_thread::get_id(); }

void assertGuiThread() {
    // Before the application marks its GUI thread there is nothing to check against.
    [[maybe_unused]] const bool marked = posterState().mainThread.load() != std::thread::id{};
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
