/*
 * Draws one pixmap stretched over the whole widget, whatever its proportions, and asks for a
 * repaint when the pixmap is replaced.
 */
#include "shell/kit/APImageView.h"

#include <QPainter>

namespace nuvela {

APImageView::APImageView(QWidget* parent) : QWidget(parent) {}

APImageView::APImageView(const QRect& frame, QWidget* parent) : QWidget(parent) { setGeometry(frame); }

void APImageView::setImage(const QPixmap& image) {
    mImage = image;
    update();
}

void APImageView::paintEvent(QPaintEvent*) {
    // With no picture set nothing is painted.
    if (mImage.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), mImage);
}

}  // namespace nuvela
