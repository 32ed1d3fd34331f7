/*
 * Makes plain pictures, reads pixels and drives the event loop for widget tests, which settle a
 * window before they judge its look or position.
 */
#include "KitTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTest>

namespace nuvela::test {

QPixmap solidPixmap(const QSize& size, const QColor& color) {
    QPixmap pixmap(size);
    pixmap.fill(color);
    return pixmap;
}

QColor pixelAt(QWidget& widget, const QPoint& point) {
    const QImage image = widget.grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    // The grabbed image is in device pixels: at ratio 2, point (25, 1) is read at (50, 2).
    return image.pixelColor(QPoint(static_cast<int>(point.x() * ratio), static_cast<int>(point.y() * ratio)));
}

bool waitUntil(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        // Checked after the condition, so even a zero timeout tests it once.
        if (timer.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QTest::qSleep(1);
    }
    return true;
}

void showAndSettle(QWidget& window) {
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);
    QCoreApplication::processEvents();
}

}  // namespace nuvela::test
