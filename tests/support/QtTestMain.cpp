// The entry of every widget test program: one QApplication for the whole run, on the
// offscreen platform, with this thread marked as the GUI thread and posted work run by
// Qt's loop. Test programs list this file among their sources.
#include "platform/MainThread.h"

#include <QApplication>

#include <gtest/gtest.h>

#if defined(__SANITIZE_THREAD__)
// Qt's own worker pools (image conversion and scaling on paint) and the HTTP library's
// server threads synchronise inside those uninstrumented libraries, which ThreadSanitizer
// does not see: it reports the allocations and copies their threads make as races. Only the
// memory calls made from within those libraries are ignored; every access our own code
// makes is still checked.
extern "C" const char* __tsan_default_suppressions() {
    return "called_from_lib:libQt6Core.so\n"
           "called_from_lib:libQt6Gui.so\n"
           "called_from_lib:libcpp-httplib.so\n";
}
#endif

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    nuvela::MainThread::markCurrentThreadAsMain();
    nuvela::MainThread::setPoster([](nuvela::MainThread::Task task) {
        QMetaObject::invokeMethod(qApp, std::move(task), Qt::QueuedConnection);
    });
    const int result = RUN_ALL_TESTS();
    nuvela::MainThread::clearPoster();
    return result;
}
