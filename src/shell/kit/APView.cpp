/*
 * Paints an optional flat background, shows a message box and scales pixmaps.
 */
#include "shell/kit/APView.h"

#include <QApplication>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>

namespace nuvela {

APView::APView(QWidget* parent) : QWidget(parent) {}

APView::APView(const QRect& frame, QWidget* parent) : QWidget(parent) { setGeometry(frame); }

APView::~APView() = default;

void APView::setBackgroundColor(std::optional<QColor> color) {
    mBackgroundColor = std::move(color);
    // Schedules the repaint that makes the new colour visible, or stops the filling once it is
    // empty.
    update();
}

void APView::paintEvent(QPaintEvent* event) {
    if (!mBackgroundColor) return;
    QPainter painter(this);
    // Only the exposed part is filled, so a small repaint stays cheap.
    painter.fillRect(event->rect(), *mBackgroundColor);
}

void APView::showAlert(const QString& title, const QString& message) {
    QWidget* owner = QApplication::activeWindow() ? QApplication::activeWindow() : window();
    mAlert = std::make_unique<QMessageBox>(QMessageBox::NoIcon, title, message, QMessageBox::NoButton, owner);
    mAlert->addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
    mAlert->setWindowModality(Qt::WindowModal);
    mAlert->open();
}

QPixmap APView::transformImage(const QPixmap& image, const QSize& size) {
    const qreal ratio = image.isNull() ? 1.0 : image.devicePixelRatio();
    // Sized in device pixels: 20x10 at ratio 2 makes a 40x20 pixmap that still draws as 20x10.
    QPixmap result(size * ratio);
    result.setDevicePixelRatio(ratio);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setOpacity(1.0);
    // The target is in logical units, because result carries the ratio, while the source is in the
    // image's own pixels. The proportions are not kept.
    painter.drawPixmap(QRectF(QPointF(0, 0), QSizeF(size)), image, QRectF(image.rect()));
    return result;
}

}  // namespace nuvela
