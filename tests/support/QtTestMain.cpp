// The entry of every widget test program: one QApplication for the whole run, on the
// offscreen platform, with this thread marked as the GUI thread and posted work run by
// Qt's loop. Test programs list this file among their sources.
#include "platform/MainThread.h"

#include <QApplication>

#include <gtest/gtest.h>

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
