/*
 * Paints a button from up to three pixmaps and keeps the picture in step with the mouse. The mouse
 * handlers record in mPointerInside whether the pointer is over the button, while the base class
 * keeps the pressed state. look() combines the two each time paintEvent asks currentImage() for a
 * picture. No chosen look is stored, so a change of state needs only a repaint.
 */
#include "shell/kit/APButton.h"

#include "shell/kit/APFont.h"

#include <QMouseEvent>
#include <QPainter>

namespace nuvela {

APButton::APButton(QWidget* parent) : QAbstractButton(parent) {
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    setFont(APFont::defaultFont());
}

APButton::APButton(const QRect& frame, QWidget* parent) : APButton(parent) { setGeometry(frame); }

APButton::APButton(const QPoint& point, const QPixmap& image, QWidget* parent) : APButton(parent) {
    setGeometry(QRect(point, image.deviceIndependentSize().toSize()));
    setNormalImage(image);
}

void APButton::setNormalImage(const QPixmap& image) {
    // Copies of one pixmap share a cache key, so setting the picture already in use returns
    // without a repaint. The test compares identity, not pixels.
    if (image.cacheKey() == mNormalImage.cacheKey()) return;
    mNormalImage = image;
    update();
}

void APButton::setMouseEnteredImage(const QPixmap& image) {
    mMouseEnteredImage = image;
    update();
}

void APButton::setMouseDownImage(const QPixmap& image) {
    mMouseDownImage = image;
    update();
}

void APButton::setTitleColor(const QColor& color) {
    mTitleColor = color;
    update();
}

// The press image wins over the hover image. A held button without a press image falls through to
// the hover image, and without that to the normal one.
APButton::Look APButton::look() const {
    if (isDown() && !mMouseDownImage.isNull()) return Look::Down;
    if (mPointerInside && !mMouseEnteredImage.isNull()) return Look::Entered;
    return Look::Normal;
}

const QPixmap& APButton::currentImage() const {
    switch (look()) {
        case Look::Down: return mMouseDownImage;
        case Look::Entered: return mMouseEnteredImage;
        case Look::Normal: break;
    }
    return mNormalImage;
}

QSize APButton::sizeHint() const {
    // The size is in logical pixels: a 64x64 pixmap with a device pixel ratio of 2 asks for 32x32.
    if (!mNormalImage.isNull()) return mNormalImage.deviceIndependentSize().toSize();
    return QAbstractButton::sizeHint();
}

void APButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPixmap& image = currentImage();
    if (!image.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(rect(), image);
    }
    if (!text().isEmpty()) {
        painter.setPen(mTitleColor);
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
}

void APButton::setPointerInside(bool inside) {
    if (inside == mPointerInside) return;
    mPointerInside = inside;
    update();
}

void APButton::enterEvent(QEnterEvent* event) {
    setPointerInside(true);
    QAbstractButton::enterEvent(event);
}

void APButton::leaveEvent(QEvent* event) {
    setPointerInside(false);
    QAbstractButton::leaveEvent(event);
}

void APButton::mousePressEvent(QMouseEvent* event) {
    setPointerInside(rect().contains(event->position().toPoint()));
    QAbstractButton::mousePressEvent(event);
    update();
}

// While the button is held Qt sends no enter or leave, so the pointer is followed here.
void APButton::mouseMoveEvent(QMouseEvent* event) {
    setPointerInside(rect().contains(event->position().toPoint()));
    QAbstractButton::mouseMoveEvent(event);
    update();
}

void APButton::mouseReleaseEvent(QMouseEvent* event) {
    // Recorded before the base class runs, because that call can emit clicked(), and a slot
    // reading look() then gets the current pointer position.
    setPointerInside(rect().contains(event->position().toPoint()));
    QAbstractButton::mouseReleaseEvent(event);
    update();
}

}  // namespace nuvela
