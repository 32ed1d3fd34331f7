#pragma once
// The contrast ratio of a colour against black, as readability guidelines define it: text
// and thin marks need at least 4.5:1, bars 3:1.
#include <QColor>

#include <cmath>

namespace nuvela::test {

inline double relativeLuminance(const QColor& color) {
    const auto linear = [](int component) {
        const double v = component / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.red()) + 0.7152 * linear(color.green()) + 0.0722 * linear(color.blue());
}

inline double contrastOnBlack(const QColor& color) { return (relativeLuminance(color) + 0.05) / 0.05; }

}  // namespace nuvela::test
