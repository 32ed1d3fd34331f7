// The terminal's real start path photographed: the login window once it is up, then,
// after pressing its login button against the running simulator, the main window once it
// has opened. Writes <folder>/login.png and <folder>/main.png and ends the program.
// Run by screenshots.sh under a virtual X server.
#include "shell/LoginView.h"
#include "shell/LoginWindowController.h"
#include "shell/Terminal.h"
#include "shell/kit/APButton.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <functional>

namespace {

QString gFolder;

bool saveWindow(QWidget& window, const QString& name) {
    QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    const QRect frame = window.frameGeometry();
    QPixmap shot = screen ? screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()) : QPixmap();
    if (shot.isNull()) shot = window.grab();
    const QString path = gFolder + "/" + name;
    const bool saved = shot.save(path);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    return saved;
}

QWidget* visibleTopLevel(const QString& objectName) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == objectName && w->isVisible()) return w;
    }
    return nullptr;
}

// Calls `then` once the window named so is visible, then waits `settleMs` more.
void whenVisible(const QString& objectName, int settleMs, std::function<void(QWidget&)> then, int triesLeft = 600) {
    if (visibleTopLevel(objectName)) {
        QTimer::singleShot(settleMs, [objectName, then] {
            if (QWidget* shown = visibleTopLevel(objectName)) then(*shown);
        });
        return;
    }
    if (triesLeft == 0) {
        std::printf("%s never appeared\n", qPrintable(objectName));
        QCoreApplication::exit(1);
        return;
    }
    QTimer::singleShot(50, [=] { whenVisible(objectName, settleMs, then, triesLeft - 1); });
}

}  // namespace

int main(int argc, char** argv) {
    gFolder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    return nuvela::runTerminal(argc, argv, [](QWidget& loginWindow) {
        auto* login = loginWindow.findChild<nuvela::LoginView*>();
        QTimer::singleShot(800, [login, &loginWindow] {
            saveWindow(loginWindow, "login.png");
            // The form is usable once the update check has answered.
            auto* press = new QTimer(&loginWindow);
            QObject::connect(press, &QTimer::timeout, [login, press] {
                if (!login->loginButton()->isEnabled()) return;
                press->stop();
                login->loginButton()->click();
            });
            press->start(50);
            whenVisible(QStringLiteral("MainWindow"), 1500, [](QWidget& main) {
                saveWindow(main, "main.png");
                QCoreApplication::exit(0);
            });
        });
    });
}
