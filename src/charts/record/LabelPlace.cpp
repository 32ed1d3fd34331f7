#include "charts/record/LabelPlace.h"

#include <algorithm>

namespace nuvela {

double LabelPlace::inside(double preferred, double width, double low, double high) {
    if (width >= high - low) return low;
    return std::clamp(preferred, low, high - width);
}

LabelPlace::Title LabelPlace::title(double preferred, double width, const PaneRoom& pane) {
    if (preferred >= pane.columnLeft && preferred + width <= pane.frameLine - kClearance) return {preferred, width};
    const double left = pane.frameLine + kClearance;
    const double room = std::max(0.0, pane.plotRight - kClearance - left);
    return {left, std::min(width, room)};
}

}  // namespace nuvela
