// The terminal's real start path photographed: the login window once it is up, then,
// after pressing its login button against the running simulator, the main window once it
// has opened, then the price table once its prices are live, at a moment when a pushed
// cell is enlarged. Writes <folder>/login.png, <folder>/main.png and
// <folder>/price-table.png and ends the program. Run by screenshots.sh under a virtual X
// server.
#include "quotelist/PriceTableModel.h"
#include "quotelist/PriceTableView.h"
#include "shell/LoginView.h"
#include "shell/LoginWindowController.h"
#include "shell/Terminal.h"
#include "shell/ViewManager.h"
#include "shell/kit/APButton.h"
#include "shell/kit/APWindow.h"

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

// Photographs the main window as soon as a cell of the price table is enlarged, once
// quotes have arrived; gives up after about ten seconds and takes it as it is.
void whenPriceTableFlashes(QWidget& main, int triesLeft = 2000) {
    nuvela::PriceTableView* table = nuvela::ViewManager::getInstance().priceTable();
    const bool live = table && table->model().records().recordCount() > 0;
    if ((live && table->model().flash().flashingCount() > 0) || triesLeft == 0) {
        if (triesLeft == 0) std::printf("no enlarged cell seen\n");
        main.repaint();
        saveWindow(main, "price-table.png");
        QCoreApplication::exit(0);
        return;
    }
    QTimer::singleShot(5, [&main, triesLeft] { whenPriceTableFlashes(main, triesLeft - 1); });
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
                whenPriceTableFlashes(main);
            });
        });
    });
}
