#pragma once
// The platform's named colours, with the exact component values the look of the program
// was drawn with: grey is half white (#808080), dark grey a third (#555555), light grey
// two thirds (#AAAAAA), orange and purple half-strength mixes.
#include <QColor>

namespace nuvela {

class CocoaColor {
public:
    static QColor blackColor() { return QColor(0x00, 0x00, 0x00); }
    static QColor whiteColor() { return QColor(0xFF, 0xFF, 0xFF); }
    static QColor redColor() { return QColor(0xFF, 0x00, 0x00); }
    static QColor greenColor() { return QColor(0x00, 0xFF, 0x00); }
    static QColor blueColor() { return QColor(0x00, 0x00, 0xFF); }
    static QColor yellowColor() { return QColor(0xFF, 0xFF, 0x00); }
    static QColor cyanColor() { return QColor(0x00, 0xFF, 0xFF); }
    static QColor orangeColor() { return QColor(0xFF, 0x80, 0x00); }
    static QColor purpleColor() { return QColor(0x80, 0x00, 0x80); }
    static QColor grayColor() { return QColor(0x80, 0x80, 0x80); }
    static QColor darkGrayColor() { return QColor(0x55, 0x55, 0x55); }
    static QColor lightGrayColor() { return QColor(0xAA, 0xAA, 0xAA); }
    static QColor clearColor() { return QColor(0, 0, 0, 0); }
    // Blue lifted for text and thin marks on black, where the named blue is too dark to
    // read (a contrast of 2.4:1 against 7.8:1).
    static QColor blueOnBlackColor() { return QColor(80, 160, 255); }
    // A device RGB colour given as fractions 0..1, rounded to the nearest 8-bit step.
    static QColor deviceRGB(double red, double green, double blue, double alpha = 1.0);
};

}  // namespace nuvela
