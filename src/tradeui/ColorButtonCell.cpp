/*
 * Turns mouse events and highlight requests into a title colour and repaints the button with it.
 * CustomButton forwards its events to the cell, the cell picks a colour through apply, and the
 * change callback leads back to the button, which schedules a paint that reads the colour again.
 * The mClick flag links the handlers: while it is set, leaving the button does not restore the
 * normal colour.
 */
#include "tradeui/ColorButtonCell.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>

namespace nuvela {

void ColorButtonCell::apply(const std::optional<QColor>& colour) {
    if (colour) setTextColor(*colour);
}

void ColorButtonCell::setTextColor(const QColor& colour) {
    mTextColor = colour;
    if (mChanged) mChanged();
}

void ColorButtonCell::mouseEntered() { apply(mHover); }

void ColorButtonCell::mouseExited() {
    if (mClick) return;
    apply(mNormal);
}

void ColorButtonCell::mouseDown() {
    if (!mPush) return;
    apply(mPush);
    mClick = true;
}

void ColorButtonCell::mouseUp() { apply(mHover); }

void ColorButtonCell::setHeightLight(bool on) {
    if (on && mHover) {
        apply(mHover);
        mClick = true;
    } else if (!on && mNormal) {
        apply(mNormal);
        mClick = false;
    }
}

CustomButton::CustomButton(QWidget* parent) : QPushButton(parent) {
    setFlat(true);
    setFocusPolicy(Qt::NoFocus);
    mCell.setChanged([this] { showCellColour(); });
}

void CustomButton::showCellColour() { update(); }

void CustomButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A long price gives up size rather than its first digits.
    QFont fitted = font();
    // A font sized in points reports -1 pixels, so the loop below needs the resolved pixel size to
    // count down from.
    if (fitted.pixelSize() <= 0) fitted.setPixelSize(QFontInfo(fitted).pixelSize());
    const QRect room = rect().adjusted(0, 0, -2, 0);
    // Shrinking ends at 8 pixels, even if the title is still too wide.
    while (fitted.pixelSize() > 8 && QFontMetrics(fitted).horizontalAdvance(text()) > room.width())
        fitted.setPixelSize(fitted.pixelSize() - 1);
    painter.setFont(fitted);
    painter.setPen(mCell.textColor().value_or(palette().color(QPalette::ButtonText)));
    painter.drawText(room, Qt::AlignRight | Qt::AlignVCenter, text());
}

void CustomButton::setHeightLight(bool on) {
    mCell.setHeightLight(on);
    update();
}

void CustomButton::enterEvent(QEnterEvent* event) {
    mCell.mouseEntered();
    QPushButton::enterEvent(event);
}

void CustomButton::leaveEvent(QEvent* event) {
    mCell.mouseExited();
    QPushButton::leaveEvent(event);
}

void CustomButton::mousePressEvent(QMouseEvent* event) {
    mCell.mouseDown();
    QPushButton::mousePressEvent(event);
}

void CustomButton::mouseReleaseEvent(QMouseEvent* event) {
    // The base class emits clicked in here, so connected slots run before the hover colour is
    // applied.
    QPushButton::mouseReleaseEvent(event);
    mCell.mouseUp();
}

}  // namespace nuvela
