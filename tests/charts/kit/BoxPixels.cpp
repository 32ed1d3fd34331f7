// Pixel checks of rendered chart parts.
#include "BoxPixels.h"

#include <cstdlib>

namespace nuvela::testing_charts {

// Converting to RGB32 gives the tests one 32-bit layout to read, whatever format the grab comes
// back in.
QImage grabbed(QWidget& widget) { return widget.grab().toImage().convertToFormat(QImage::Format_RGB32); }

// The region is cut to the image first, so pixelColor is not asked for a point outside it. A
// region that misses the image leaves nothing to scan and gives false.
bool hasPixelNear(const QImage& image, const QRect& region, const QColor& color, int tolerance) {
    const QRect area = region.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - color.red()) <= tolerance && std::abs(c.green() - color.green()) <= tolerance &&
                std::abs(c.blue() - color.blue()) <= tolerance) {
                return true;
            }
        }
    }
    return false;
}

// The mask drops the top byte, which RGB32 fills with 0xFF even for black. A region off the image
// gives true.
bool allBlack(const QImage& image, const QRect& region) {
    const QRect area = region.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if ((image.pixel(x, y) & 0xFFFFFF) != 0) return false;
        }
    }
    return true;
}

}  // namespace nuvela::testing_charts
