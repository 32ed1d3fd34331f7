#pragma once
// The tick chart page (view id 3): the tick chart beside the detail-quote panel. It asks
// for the snapshot and the day's deals (history kind 0), and subscribes to the product's
// pushes.
#include "charts/ChartPage.h"

namespace nuvela {

class APLightningView : public ChartPage {
public:
    explicit APLightningView(const QRect& frame, QWidget* parent = nullptr, ChartPageParts parts = {});
};

}  // namespace nuvela
