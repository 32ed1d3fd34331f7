/*
 * Places the login window in the middle of the primary screen and gives its view a callback that
 * replaces it with the main window. The controller owns that main window, so it must outlive the
 * login window it closes.
 */
#include "shell/LoginWindowController.h"

#include "quote/session/NetClient.h"
#include "shell/LoginView.h"
#include "shell/MainWindowController.h"
#include "shell/ViewManager.h"
#include "shell/kit/APWindow.h"

#include <QGuiApplication>
#include <QScreen>

namespace nuvela {

namespace {

QRect centredLoginRect() {
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect full = screen ? screen->geometry() : QRect();
    // Centred on the whole screen, panels included: at 1920 x 1080 from the origin the corner is
    // (603, 353).
    return QRect(full.x() + (full.width() - LoginWindowController::kWidth) / 2,
                 full.y() + (full.height() - LoginWindowController::kHeight) / 2, LoginWindowController::kWidth,
                 LoginWindowController::kHeight);
}

}  // namespace

LoginWindowController::LoginWindowController()
    : APWindowController(std::make_unique<APWindow>(centredLoginRect(), APWindow::kBorderless)) {
    APWindow* w = window();
    w->setObjectName(QStringLiteral("LoginWindow"));
    w->setAttribute(Qt::WA_TranslucentBackground);
    w->setMovableByWindowBackground(true);
    mView = new LoginView(QRect(0, 0, kWidth, kHeight), w);
    mView->setLoggedInHandler([this] { openMainWindow(); });
}

LoginWindowController::~LoginWindowController() = default;

void LoginWindowController::openMainWindow() {
    ++mLoggedInCount;
    if (mMain) return;  // one main window for the life of the program
    mMain = std::make_unique<MainWindowController>();
    NetClient::getInstance().setViewDispatchTarget(&ViewManager::getInstance());
    mMain->showWindow();
    mMain->window()->activateWindow();
    // Closed last, with the main window already shown: by default Qt ends the program when its
    // last visible window closes.
    close();
}

}  // namespace nuvela
