/*
 * Puts a black window over the primary screen's available area and fills it with one MainView,
 * which a layout without margins stretches to the window's size and which receives the window's
 * key presses until the destructor detaches it.
 */
#include "shell/MainWindowController.h"

#include "shell/MainView.h"
#include "shell/kit/APWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include <memory>

namespace nuvela {

QRect MainWindowController::visibleFrame() {
    QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, a 1280 x 800 rectangle at the origin stands in.
    return screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
}

MainWindowController::MainWindowController()
    : APWindowController(std::make_unique<APWindow>(visibleFrame(), APWindow::kResizable)) {
    APWindow* w = window();
    const QRect visible = visibleFrame();
    w->setObjectName(QStringLiteral("MainWindow"));
    w->setAutoFillBackground(true);
    QPalette palette = w->palette();
    palette.setColor(QPalette::Window, Qt::black);
    w->setPalette(palette);
    w->setDragStripHeight(MainView::kTitleBarHeight);
    w->setMinimumSize(kMinimumWidth, kMinimumHeight);
    w->setMaximumSize(visible.size());
    mMainView = new MainView(QRect(QPoint(0, 0), visible.size()), w);
    auto* layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(mMainView);
    w->setKeyDownDelegate(mMainView);
}

MainWindowController::~MainWindowController() {
    // The view is a child of the window, so the delegate pointer is cleared before the base class
    // continues the teardown.
    if (APWindow* w = window()) w->setKeyDownDelegate(nullptr);
}

}  // namespace nuvela
