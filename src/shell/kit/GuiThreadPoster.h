#pragma once
// Runs the tasks posted through MainThread on the GUI thread through Qt's event queue: each
// task travels in an event of its own to a receiver that lives on the GUI thread, so the
// tasks keep their order among all other posted events (a timer, a repaint or a deferred
// delete posted between two tasks runs between them).
//
// Qt's queue orders everything the posting thread did before the post before the task
// runs. Qt is not built with ThreadSanitizer, which therefore cannot see the queue's lock
// and would take every value a task reads for a race with the thread that posted it. So
// the hand-off says it itself: the posting thread releases one address once the event is
// built, and the receiver acquires it before it touches the event, just as the queue's lock
// orders them. Everything a task does beyond that is checked as ever.
namespace nuvela {

class GuiThreadPoster {
public:
    // On the GUI thread, once the application object exists: marks the thread as the GUI
    // thread and routes MainThread::post through Qt's event queue.
    static void install();
    // Removes the poster (posts in flight end first) and its receiver; tasks not run yet
    // are dropped.
    static void uninstall();
};

}  // namespace nuvela
