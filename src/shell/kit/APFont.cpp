/*
 * Derives each font from the application's font, replacing size and weight and leaving the family
 * alone.
 */
#include "shell/kit/APFont.h"

#include <QGuiApplication>

#include <algorithm>
#include <cmath>

namespace nuvela {

QFont APFont::defaultFont() { return defaultFont(kSystemFontSize); }

QFont APFont::defaultFont(float size) {
    QFont font = QGuiApplication::font();
    // Rounds to whole pixels, at least 1, since Qt rejects sizes of 0 or less: 12.5 gives 13, 0.3
    // gives 1.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
    font.setBold(false);
    return font;
}

QFont APFont::blackBoldFont() { return blackBoldFont(kSystemFontSize); }

QFont APFont::blackBoldFont(float size) {
    QFont font = defaultFont(size);
    font.setBold(true);
    return font;
}

}  // namespace nuvela
