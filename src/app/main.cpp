// The terminal's entry: the application object, the GUI-thread hook of the core code, the
// login window and the event loop. Quitting ends both quote clients and joins their
// threads before the widgets go away.
#include "platform/MainThread.h"
#include "quote/messages/QuoteMessagePrototypes.h"
#include "quote/session/NetClient.h"
#include "quote/session/SessionPrototypes.h"
#include "shell/LoginWindowController.h"
#include "shell/kit/APWindow.h"

#include <QApplication>

namespace {

void installGuiThreadPoster() {
    nuvela::MainThread::markCurrentThreadAsMain();
    nuvela::MainThread::setPoster([](nuvela::MainThread::Task task) {
        QMetaObject::invokeMethod(qApp, std::move(task), Qt::QueuedConnection);
    });
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("nuvela"));
    installGuiThreadPoster();
    nuvela::registerQuoteMessagePrototypes();
    nuvela::registerSessionPrototypes();

    int result = 0;
    {
        nuvela::LoginWindowController login;
        login.showWindow();
        login.window()->activateWindow();
        result = QApplication::exec();
        // The clients' threads post to the GUI thread: end them while it still exists.
        nuvela::NetClient::getInstance().reset();
    }
    nuvela::MainThread::clearPoster();
    return result;
}
