// nuvela-gallery: shows the widget kit with Chinese text. With --screenshot <file> it
// waits for the window and a toast to be on screen, saves a picture and quits (see
// screenshot.sh, which runs it under Xvfb).
#include "GalleryWindow.h"

#include "shell/kit/APWindow.h"
#include "shell/kit/Toast.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <cstring>

namespace {

using nuvela::gallery::GalleryWindow;

// The whole screen cropped to the window, so the toast (a window of its own) is in it.
// Platforms that cannot grab the screen get the window with the toast painted over it.
QImage takePicture(const GalleryWindow& gallery, const nuvela::Toast& toast) {
    const QRect frame = gallery.window().frameGeometry();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QPixmap shot = screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
        if (!shot.isNull()) return shot.toImage();
    }
    QImage picture = gallery.window().grab().toImage();
    QPainter painter(&picture);
    painter.setOpacity(toast.window()->windowOpacity());
    painter.drawPixmap(toast.window()->pos() - gallery.window().pos(), toast.window()->grab());
    return picture;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const char* screenshot = nullptr;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--screenshot") == 0) screenshot = argv[i + 1];

    // Placed so that the toast, centred on the screen, lands in the window's free corner.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QPoint position = screen.center() - GalleryWindow::kToastSpot;
    position.setX(
        std::clamp(position.x(), screen.left(), std::max(screen.left(), screen.right() - GalleryWindow::kWidth)));
    position.setY(
        std::clamp(position.y(), screen.top(), std::max(screen.top(), screen.bottom() - GalleryWindow::kHeight)));
    GalleryWindow gallery(position);
    gallery.window().show();
    nuvela::Toast* toast = nuvela::Toast::makeText("已加入自选");

    if (!screenshot) return app.exec();
    QTimer::singleShot(1500, &app, [&] {
        const QImage picture = takePicture(gallery, *toast);
        const bool saved = picture.save(QString::fromLocal8Bit(screenshot), "PNG");
        std::fprintf(saved ? stdout : stderr, "%s %s\n", saved ? "saved" : "cannot write", screenshot);
        app.exit(saved ? 0 : 1);
    });
    return app.exec();
}
