#include "shell/kit/GuiThreadPoster.h"

#include "platform/MainThread.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <memory>
#include <utility>

#if defined(__SANITIZE_THREAD__)
#define NUVELA_TSAN_HAND_OFF 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define NUVELA_TSAN_HAND_OFF 1
#endif
#endif

#if defined(NUVELA_TSAN_HAND_OFF)
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#endif

namespace nuvela {

namespace {

#if defined(NUVELA_TSAN_HAND_OFF)
// Stands in for the lock of Qt's event queue (see the header).
char gQueueLock;
void handOffSent() { __tsan_release(&gQueueLock); }
void handOffTaken() { __tsan_acquire(&gQueueLock); }
#else
void handOffSent() {}
void handOffTaken() {}
#endif

class PostedTaskEvent : public QEvent {
public:
    explicit PostedTaskEvent(MainThread::Task task) : QEvent(typeId()), mTask(std::move(task)) {}

    static QEvent::Type typeId() {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }
    void run() { mTask(); }

private:
    MainThread::Task mTask;
};

class PostedTaskReceiver : public QObject {
public:
    bool event(QEvent* event) override {
        handOffTaken();  // before anything of the event is read
        if (event->type() != PostedTaskEvent::typeId()) return QObject::event(event);
        static_cast<PostedTaskEvent*>(event)->run();
        return true;
    }
};

std::unique_ptr<PostedTaskReceiver>& receiver() {
    // Never destroyed at exit, when the application object may be gone: uninstall() ends it.
    static auto* held = new std::unique_ptr<PostedTaskReceiver>();
    return *held;
}

}  // namespace

void GuiThreadPoster::install() {
    MainThread::markCurrentThreadAsMain();
    PostedTaskEvent::typeId();  // registered here, before any worker builds an event
    receiver() = std::make_unique<PostedTaskReceiver>();
    QObject* target = receiver().get();
    MainThread::setPoster([target](MainThread::Task task) {
        auto* event = new PostedTaskEvent(std::move(task));  // Qt's queue owns it from here
        handOffSent();
        QCoreApplication::postEvent(target, event);
    });
}

void GuiThreadPoster::uninstall() {
    MainThread::clearPoster();
    // The tasks still queued are destroyed with the receiver's events, here.
    handOffTaken();
    receiver().reset();
}

}  // namespace nuvela
