/*
 * Draws one tab from two pictures and a title; the setters store the look and ask for a repaint,
 * and paintEvent picks the picture by the selected flag.
 */
#include "shell/kit/TabsViewButton.h"

#include <QPainter>

namespace nuvela {

TabsViewButton::TabsViewButton(int tag, const QString& title, QWidget* parent) : QAbstractButton(parent), mTag(tag) {
    setText(title);
    setFocusPolicy(Qt::NoFocus);
}

void TabsViewButton::setImages(const QPixmap& image, const QPixmap& alternateImage) {
    mImage = image;
    mAlternateImage = alternateImage;
    update();
}

void TabsViewButton::setTitleLook(const QFont& font, const QColor& color) {
    setFont(font);
    mTitleColor = color;
    update();
}

void TabsViewButton::setSelectedTab(bool selected) {
    // TabsView calls this for each button on every layout, so an unchanged state should not cost a
    // repaint.
    if (selected == mSelected) return;
    mSelected = selected;
    update();
}

void TabsViewButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Without a selected picture the normal one serves both states.
    const QPixmap& image = mSelected && !mAlternateImage.isNull() ? mAlternateImage : mImage;
    if (!image.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(rect(), image);
    }
    painter.setFont(font());
    painter.setPen(mTitleColor);
    painter.drawText(rect(), Qt::AlignCenter, text());
}

}  // namespace nuvela
