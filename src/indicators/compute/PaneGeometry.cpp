#include "indicators/compute/PaneGeometry.h"

namespace nuvela {

float pixelsPerBar(float viewWidth, int32_t barsPerScreen)
{
    if (barsPerScreen <= 0)
        return 0.0f;
    return (viewWidth - kPlotLeft - kPlotRightMargin) / static_cast<float>(barsPerScreen);
}

int32_t barSlotLeft(float cxPerLine, int32_t barsPerScreen, int32_t end, int32_t index)
{
    const int64_t slot = int64_t{barsPerScreen} - end + index;
    return static_cast<int32_t>(kPlotLeft + cxPerLine * static_cast<float>(slot));
}

}  // namespace nuvela
