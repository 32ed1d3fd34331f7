/*
 * Gives a check box the shared default font and a title colour set through its palette.
 */
#include "shell/kit/APCheckButton.h"

#include "shell/kit/APFont.h"

namespace nuvela {

APCheckButton::APCheckButton(QWidget* parent) : QCheckBox(parent) {
    setFont(APFont::defaultFont());
    setTextColor(Qt::black);
}

APCheckButton::APCheckButton(const QRect& frame, QWidget* parent) : APCheckButton(parent) { setGeometry(frame); }

void APCheckButton::setTextColor(const QColor& color) {
    // Changes a copy of the current palette, so the roles not named here keep their colours.
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::ButtonText, color);
    setPalette(palette);
}

}  // namespace nuvela
