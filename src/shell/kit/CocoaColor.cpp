/*
 * Converts colour fractions to 8-bit components.
 */
#include "shell/kit/CocoaColor.h"

#include <algorithm>
#include <cmath>

namespace nuvela {

namespace {

// Clamped before scaling: 1.2 gives 255, -0.1 gives 0, and 0.5 gives 127.5, rounded to 128.
int component(double fraction) { return static_cast<int>(std::lround(std::clamp(fraction, 0.0, 1.0) * 255.0)); }

}  // namespace

QColor CocoaColor::deviceRGB(double red, double green, double blue, double alpha) {
    return QColor(component(red), component(green), component(blue), component(alpha));
}

}  // namespace nuvela
