/*
 * Paints a checkable button by hand, first the image for the present checked state and then the
 * title over it. The setters store their values and ask for a repaint, and stacksTitle settles at
 * each paint whether the title fits on one line.
 */
#include "panels/ToggleImageButton.h"

#include <QFontMetrics>
#include <QPainter>

namespace nuvela {

ToggleImageButton::ToggleImageButton(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    // Clicking the button leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
}

void ToggleImageButton::setTitleColor(const QColor& color) {
    if (mTitleColor == color) return;
    mTitleColor = color;
    update();
}

void ToggleImageButton::setImages(const QPixmap& image, const QPixmap& alternateImage) {
    mImage = image;
    mAlternateImage = alternateImage;
    update();
}

bool ToggleImageButton::stacksTitle() const {
    return text().size() > 1 && QFontMetrics(font()).horizontalAdvance(text()) > width() - 2;
}

void ToggleImageButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!currentImage().isNull()) painter.drawPixmap(rect(), currentImage());
    painter.setFont(font());
    painter.setPen(mTitleColor);
    if (!stacksTitle()) {
        painter.drawText(rect(), Qt::AlignCenter, text());
        return;
    }
    const int lineHeight = QFontMetrics(font()).height();
    // Centres the column: three characters of 16 px in a height of 100 start at 26.
    int y = (height() - static_cast<int>(text().size()) * lineHeight) / 2;
    for (const QChar character : text()) {
        painter.drawText(QRect(0, y, width(), lineHeight), Qt::AlignCenter, QString(character));
        y += lineHeight;
    }
}

}  // namespace nuvela
