/*
 * Sets up a QLabel as static text that cannot be selected, centred vertically and coloured through
 * its palette.
 */
#include "shell/kit/APLabel.h"

#include "shell/kit/APFont.h"

namespace nuvela {

APLabel::APLabel(QWidget* parent) : QLabel(parent) {
    setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    setTextInteractionFlags(Qt::NoTextInteraction);
    // Keeps Qt from guessing the format, so text that looks like markup is shown as typed.
    setTextFormat(Qt::PlainText);
    setFont(APFont::defaultFont());
    setTextColor(Qt::black);
    setTextSide(kLeft);
}

APLabel::APLabel(const QRect& frame, QWidget* parent) : APLabel(parent) { setGeometry(frame); }

// Maps the design's numbers to Qt flags. The value 4 and unknown values fall to the left, and the
// vertical part stays centred in every case.
void APLabel::setTextSide(int alignment) {
    Qt::Alignment horizontal = Qt::AlignLeft;
    switch (alignment) {
        case kRight: horizontal = Qt::AlignRight; break;
        case kCenter: horizontal = Qt::AlignHCenter; break;
        case 3: horizontal = Qt::AlignJustify; break;
        default: break;
    }
    setAlignment(horizontal | Qt::AlignVCenter);
}

void APLabel::setTextColor(const QColor& color) {
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    setPalette(palette);
}

}  // namespace nuvela
