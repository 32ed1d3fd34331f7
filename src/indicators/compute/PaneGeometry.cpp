/*
 * Spreads the plot width evenly over the slots: 1040 px and 96 bars give 10.
 */
#include "indicators/compute/PaneGeometry.h"

namespace nuvela {

float pixelsPerBar(float viewWidth, int32_t barsPerScreen)
{
    if (barsPerScreen <= 0)
        return 0.0f;
    return (viewWidth - kPlotLeft - kPlotRightMargin) / static_cast<float>(barsPerScreen);
}

}  // namespace nuvela
