#pragma once
// Core code (quote, trade, foundation) hands work to the GUI thread through this hook
// without depending on Qt: the application installs a poster built on Qt's event queue
// (GuiThreadPoster); tests without widgets install MainThreadQueue and drain it.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace nuvela {

class MainThread {
public:
    using Task = std::function<void()>;
    using Poster = std::function<void(Task)>;

    // Runs the task on the GUI thread, in posting order. Without an installed
    // poster the task runs at once on the calling thread (and a log line says so once).
    static void post(Task task);
    static void setPoster(Poster poster);
    static void clearPoster();

    // The thread that called markCurrentThreadAsMain() (the GUI thread).
    static void markCurrentThreadAsMain();
    static bool isMainThread();
};

// Debug assertion for every page entry point.
void assertGuiThread();

// A main-thread stand-in for tests: install() routes MainThread::post into a queue
// that the test thread drains; the destructor removes the poster.
class MainThreadQueue {
public:
    MainThreadQueue();
    ~MainThreadQueue();
    MainThreadQueue(const MainThreadQueue&) = delete;
    MainThreadQueue& operator=(const MainThreadQueue&) = delete;

    void install();                     // also marks the calling thread as main
    std::size_t runPending();           // runs what is queued now; returns how many ran
    // Runs tasks as they arrive until pred() holds or the timeout passes; returns pred().
    bool runUntil(const std::function<bool()>& pred, std::chrono::milliseconds timeout);
    std::size_t size() const;

private:
    void enqueue(MainThread::Task task);
    std::deque<MainThread::Task> takeAll();
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<MainThread::Task> tasks_;
    bool installed_ = false;
};

}  // namespace nuvela
