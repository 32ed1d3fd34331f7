/*
 * Puts the search view into its own window and runs it as a modal dialog with a nested event loop.
 * runModal() shows the window, lets the view fill itself and blocks in the loop; the window's
 * Close event, seen by eventFilter(), ends it. The result is not returned here, since the view
 * stores it in APData.
 */
#include "quotelist/SearchWindowController.h"

#include "foundation/catalogue/APData.h"
#include "platform/StringsTable.h"
#include "quotelist/SearchView.h"
#include "quotelist/TypeAheadModality.h"
#include "shell/kit/APWindow.h"

#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QWindow>

#include <memory>

namespace nuvela {

namespace {

// On a 1920 x 1080 screen at the origin this gives x = (1920 - 360) / 2 = 780 and y = (1080 - 400)
// / 2 = 340. The screen's own offset is added because it need not start at 0, 0.
QRect centredRect() {
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect full = screen ? screen->geometry() : QRect(0, 0, 1280, 800);
    return QRect(full.x() + (full.width() - SearchWindowController::kWidth) / 2,
                 full.y() + (full.height() - SearchWindowController::kHeight) / 2, SearchWindowController::kWidth,
                 SearchWindowController::kHeight);
}

}  // namespace

SearchWindowController::SearchWindowController()
    : APWindowController(std::make_unique<APWindow>(centredRect(), APWindow::kTitled | APWindow::kClosable)) {
    APWindow* w = window();
    w->setObjectName(QStringLiteral("SearchWindow"));
    w->setWindowTitle(QString::fromStdString(StringsTable::localized("seachViewTitle")));
    mView = new SearchView(QRect(0, 0, kWidth, kHeight), w);
    w->installEventFilter(this);
}

SearchWindowController::~SearchWindowController() {
    // Keeps late window events from reaching this object while it is being destroyed.
    if (APWindow* w = window()) w->removeEventFilter(this);
}

bool SearchWindowController::eventFilter(QObject* watched, QEvent* event) {
    // mLoop is null outside runModal(), so a close at any other time has no loop to end.
    if (watched == window() && event->type() == QEvent::Close && mLoop) mLoop->quit();
    return QObject::eventFilter(watched, event);
}

void SearchWindowController::runModal(QWidget* opener) {
    APWindow* w = window();
    if (opener && opener->window()->windowHandle()) {
        w->winId();  // the native window, so that it can stand over the opener's
        w->windowHandle()->setTransientParent(opener->window()->windowHandle());
    }
    // Modal as any dialog, and the keys typed while it opens reach its input.
    TypeAheadModality modality(*w, *mView->input());
    QEventLoop loop;
    mLoop = &loop;
    w->show();
    w->raise();
    w->activateWindow();
    mView->windowDidBecomeMain();
    // If the window was closed already, quit() came before the loop ran and had no effect; exec()
    // would then wait for a close that never comes.
    if (w->isVisible()) loop.exec();
    // The loop lives on this stack frame, so the pointer must not outlive it.
    mLoop = nullptr;
}

}  // namespace nuvela
