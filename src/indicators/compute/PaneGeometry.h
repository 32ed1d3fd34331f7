#pragma once
// Horizontal placement shared by every pane of the K-line chart and by its cross-hair. The
// plot area runs from x = 60 to 20 px short of the right edge; the visible window is
// right-aligned, so with fewer bars than slots the empty slots are on the left.
#include <cmath>
#include <cstdint>

namespace nuvela {

inline constexpr float kPlotLeft = 60.0f;
inline constexpr float kPlotRightMargin = 20.0f;

// Pixels per bar for a view of the given width (0 when there are no slots).
float pixelsPerBar(float viewWidth, int32_t barsPerScreen);

// Left edge of the slot of bar `index` in a window that ends (exclusively) at bar `end`:
// trunc(60 + cx * (barsPerScreen - end + index)). Every pane and the cross-hair compute
// each bar from this formula, so they agree on every pixel whatever the window.
// Inline: the panes place every visible bar with it on each preparation.
inline int32_t barSlotLeft(float cxPerLine, int32_t barsPerScreen, int32_t end, int32_t index) {
    const int64_t slot = int64_t{barsPerScreen} - end + index;
    return static_cast<int32_t>(kPlotLeft + cxPerLine * static_cast<float>(slot));
}

// std::trunc of a pane coordinate. Within 2^30 a conversion through an integer gives the
// same value (bar a zero's sign) and stays inline; std::trunc is a library call on the
// baseline x86-64, which a preparation makes several times per bar.
inline double truncPixel(double v) {
    return std::abs(v) < 0x1p30 ? static_cast<double>(static_cast<int32_t>(v)) : std::trunc(v);
}

}  // namespace nuvela
