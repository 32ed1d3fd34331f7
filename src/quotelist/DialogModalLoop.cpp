#include "quotelist/DialogModalLoop.h"

#include "shell/kit/APWindow.h"

#include <QEvent>
#include <QEventLoop>
#include <QWidget>
#include <QWindow>

namespace nuvela {

DialogModalLoop::DialogModalLoop(APWindow* window) : mWindow(window) {
    if (mWindow) mWindow->installEventFilter(this);
}

DialogModalLoop::~DialogModalLoop() {
    if (mWindow) mWindow->removeEventFilter(this);
}

bool DialogModalLoop::eventFilter(QObject* watched, QEvent* event) {
    // A hide the window did not do itself (a minimise by the window manager) is no close.
    if (watched == mWindow && event->type() == QEvent::Hide && !event->spontaneous() && mLoop) mLoop->quit();
    return QObject::eventFilter(watched, event);
}

void DialogModalLoop::run(QWidget* opener) {
    if (!mWindow) return;
    mWindow->setWindowModality(Qt::ApplicationModal);
    if (opener) {
        mWindow->winId();  // creates the native window so that it can have a transient parent
        QWidget* top = opener->window();
        if (mWindow->windowHandle() && top && top->windowHandle()) {
            mWindow->windowHandle()->setTransientParent(top->windowHandle());
        }
    }
    QPointer<QWidget> openerWindow = opener ? opener->window() : nullptr;
    QEventLoop loop;
    mLoop = &loop;
    mWindow->show();
    mWindow->raise();
    mWindow->activateWindow();
    if (mWindow && mWindow->isVisible()) loop.exec(QEventLoop::DialogExec);
    mLoop = nullptr;
    // The closed dialog leaves no window active until the window system picks one: the
    // opener's window takes the keys back (its focus widget with them).
    if (openerWindow && openerWindow->isVisible()) openerWindow->activateWindow();
}

}  // namespace nuvela
