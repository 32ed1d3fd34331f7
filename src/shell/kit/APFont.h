#pragma once
// The fonts of the program: the system font family with sizes in pixels, so that a
// layout number means the same on every screen.
#include <QFont>

namespace nuvela {

class APFont {
public:
    static constexpr int kSystemFontSize = 13;

    static QFont defaultFont();  // system font, system size
    static QFont defaultFont(float size);
    static QFont blackBoldFont();
    static QFont blackBoldFont(float size);
};

}  // namespace nuvela
