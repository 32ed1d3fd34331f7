#pragma once
// The texts a widget paints, taken from its painter rather than from pixels: what a trader
// reads on screen, after any shortening a view did to fit a cell ("375850…"). The widget
// and its children are rendered into a recording paint device; each text run drawn is one
// entry, in the order drawn.
#include <QStringList>

class QWidget;

namespace nuvela::test {

class PaintedText {
public:
    static QStringList of(QWidget& widget);
};

}  // namespace nuvela::test
