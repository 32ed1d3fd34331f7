#pragma once
// Reading back what a widget or painter put on screen: does a region hold a pixel of a
// given colour (text is antialiased, so its full-strength pixels are looked for).
#include <QColor>
#include <QImage>
#include <QRect>
#include <QWidget>

namespace nuvela::testing_charts {

// The widget rendered as it would be on screen.
QImage grabbed(QWidget& widget);
// True when a pixel in the region is within `tolerance` of the colour on every channel.
bool hasPixelNear(const QImage& image, const QRect& region, const QColor& color, int tolerance = 12);
// True when every pixel in the region is black.
bool allBlack(const QImage& image, const QRect& region);

}  // namespace nuvela::testing_charts
