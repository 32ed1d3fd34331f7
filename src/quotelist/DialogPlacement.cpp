/*
 * Places a dialog of a given size on the primary screen by halving the width, and for centred also
 * the height, that the dialog leaves free.
 */
#include "quotelist/DialogPlacement.h"

#include <QGuiApplication>
#include <QScreen>

namespace nuvela::DialogPlacement {

namespace {

QRect screenRect() {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1280, 800);
}

}  // namespace

QRect centred(int width, int height) {
    const QRect screen = screenRect();
    // On a 1280 x 800 screen at the origin, a 400 x 300 dialog lands at (440, 250).
    return QRect(screen.x() + (screen.width() - width) / 2, screen.y() + (screen.height() - height) / 2, width,
                 height);
}

QRect topCentred(int width, int height) {
    const QRect screen = screenRect();
    return QRect(screen.x() + (screen.width() - width) / 2, screen.y(), width, height);
}

}  // namespace nuvela::DialogPlacement
